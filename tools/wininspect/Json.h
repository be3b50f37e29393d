#pragma once
// The one JSON document an answer is: written front to back as the answer is
// gathered, with no tree of values in between.

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace wininspect {

// Commas are placed by remembering, for every open object or array, whether
// it has had a member yet; a caller only says what comes next.
class Json {
 public:
  Json& BeginObject() { return Open('{'); }
  Json& EndObject() { return Close('}'); }
  Json& BeginArray() { return Open('['); }
  Json& EndArray() { return Close(']'); }

  Json& Key(std::string_view name);

  Json& Value(std::string_view text);
  Json& Value(std::wstring_view text);
  Json& Value(const char* text) { return Value(std::string_view(text)); }
  Json& Value(bool value) { return Raw(value ? "true" : "false"); }
  Json& Value(long long value) { return Raw(std::to_string(value)); }
  Json& Value(unsigned long long value) { return Raw(std::to_string(value)); }
  Json& Value(long value) { return Value(static_cast<long long>(value)); }
  Json& Value(int value) { return Value(static_cast<long long>(value)); }
  Json& Value(unsigned long value) { return Value(static_cast<unsigned long long>(value)); }
  Json& Value(unsigned value) { return Value(static_cast<unsigned long long>(value)); }
  // A window handle, as a plain number.
  Json& Value(HWND window);
  Json& Null() { return Raw("null"); }

  template <typename T>
  Json& Field(std::string_view name, const T& value) {
    Key(name);
    return Value(value);
  }
  Json& NullField(std::string_view name) { return Key(name).Null(); }
  // [left, top, right, bottom]
  Json& RectField(std::string_view name, const RECT& rect);
  Json& PairField(std::string_view name, long first, long second);

  const std::string& Text() const { return out_; }

 private:
  Json& Open(char bracket);
  Json& Close(char bracket);
  Json& Raw(std::string_view text);
  void Separate();
  void Quote(std::string_view text);

  std::string out_;
  std::vector<bool> hasMember_;
  bool afterKey_ = false;
};

// {"error": message}: the answer to a command that failed.
std::string ErrorLine(std::string_view message);

}  // namespace wininspect

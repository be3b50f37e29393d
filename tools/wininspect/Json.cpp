// Writing the answers' JSON. Text arrives as UTF-8 and leaves as UTF-8:
// only the characters JSON does not allow raw are escaped, so that a test
// compares captions in any script with what it expects, byte for byte.

#include "Json.h"

#include "Text.h"

namespace wininspect {

Json& Json::Key(std::string_view name) {
  Separate();
  Quote(name);
  out_ += ':';
  afterKey_ = true;
  return *this;
}

Json& Json::Value(std::string_view text) {
  Separate();
  Quote(text);
  return *this;
}

Json& Json::Value(std::wstring_view text) { return Value(std::string_view(ToUtf8(text))); }

Json& Json::Value(HWND window) { return Value(HandleNumber(window)); }

Json& Json::RectField(std::string_view name, const RECT& rect) {
  Key(name).BeginArray().Value(rect.left).Value(rect.top).Value(rect.right).Value(rect.bottom);
  return EndArray();
}

Json& Json::PairField(std::string_view name, long first, long second) {
  return Key(name).BeginArray().Value(first).Value(second).EndArray();
}

Json& Json::Open(char bracket) {
  Separate();
  out_ += bracket;
  hasMember_.push_back(false);
  return *this;
}

Json& Json::Close(char bracket) {
  out_ += bracket;
  hasMember_.pop_back();
  return *this;
}

Json& Json::Raw(std::string_view text) {
  Separate();
  out_ += text;
  return *this;
}

// A value right after its key needs no comma; any other member does, unless
// it is the first of its object or array.
void Json::Separate() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!hasMember_.empty()) {
    if (hasMember_.back()) out_ += ',';
    hasMember_.back() = true;
  }
}

void Json::Quote(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  out_ += '"';
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out_ += "\\\""; break;
      case '\\': out_ += "\\\\"; break;
      case '\n': out_ += "\\n"; break;
      case '\r': out_ += "\\r"; break;
      case '\t': out_ += "\\t"; break;
      case '\b': out_ += "\\b"; break;
      case '\f': out_ += "\\f"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          out_ += "\\u00";
          out_ += kHex[c >> 4];
          out_ += kHex[c & 15];
        } else {
          out_ += ch;  // UTF-8 bytes pass through unchanged
        }
    }
  }
  out_ += '"';
}

std::string ErrorLine(std::string_view message) {
  Json json;
  json.BeginObject().Field("error", message).EndObject();
  return json.Text();
}

}  // namespace wininspect

/*
 * Turns the UTF-8 text of a layout into a list of blocks, each with its properties, one line at a
 * time. ParseLayout splits and decodes the lines and keeps the rules that span them, such as
 * unique names and which block a property belongs to. A LineReader made for each line handles the
 * syntax with one cursor that only moves forward. The first problem throws ELayoutError, so a
 * caller never gets half a document. Component types and property names are not looked up here,
 * only read.
 */
#include "LayoutDocument.h"

#include <cwctype>
#include <set>

#include "Exceptions.h"
#include "Text.h"

namespace forms {
namespace {

bool IsNameStart(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_'; }
// The dot may follow the first character, so a dotted name such as Font.Size is read as one name.
bool IsNameChar(wchar_t c) { return IsNameStart(c) || (c >= L'0' && c <= L'9') || c == L'.'; }
// A carriage return counts as blank because lines are split at the line feed alone; without it,
// files with CRLF endings would fail after every value.
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r'; }
int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

// Reads one line, left to right; every problem is reported with the line's number.
class LineReader {
 public:
  // The layout name and the text are not copied: both must outlive the reader.
  LineReader(const std::wstring& layout, int number, std::wstring_view text)
      : layout_(layout), number_(number), text_(text) {}

  [[noreturn]] void Fail(const std::wstring& problem) const { throw ELayoutError(layout_, number_, problem); }

  void SkipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  }
  bool AtEnd() {
    SkipBlanks();
    return pos_ >= text_.size();
  }
  bool Accept(wchar_t c) {
    SkipBlanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  void Expect(wchar_t c, const wchar_t* what) {
    if (!Accept(c)) Fail(std::wstring(L"expected ") + what);
  }
  // The zero returned at the end of the line cannot be mistaken for a character, since ParseLayout
  // rejects lines that hold one.
  wchar_t Peek() {
    SkipBlanks();
    return pos_ < text_.size() ? text_[pos_] : L'\0';
  }

  std::wstring Name(const wchar_t* what) {
    SkipBlanks();
    const size_t start = pos_;
    if (pos_ >= text_.size() || !IsNameStart(text_[pos_])) Fail(std::wstring(L"expected ") + what);
    while (pos_ < text_.size() && IsNameChar(text_[pos_])) ++pos_;
    return std::wstring(text_.substr(start, pos_ - start));
  }

  // The first character alone decides the kind, and the value must then fill the rest of the line.
  // A comment after a value is therefore an error, as in Width = 10 ; note.
  LayoutValue Value() {
    LayoutValue value;
    const wchar_t c = Peek();
    if (c == L'"') {
      value.kind = LayoutValue::Kind::Text;
      value.text = Text();
    } else if (c == L'-' || c == L'+' || (c >= L'0' && c <= L'9')) {
      value.kind = LayoutValue::Kind::Integer;
      value.integer = Integer();
    } else if (c == L'#') {
      value.kind = LayoutValue::Kind::Rgb;
      value.integer = Rgb();
    } else if (c == L'[') {
      value.kind = LayoutValue::Kind::Set;
      ++pos_;
      // An empty set is allowed, but each comma must be followed by a name, so [a, ] fails.
      if (!Accept(L']')) {
        do {
          value.items.push_back(Name(L"a name in the set"));
        } while (Accept(L','));
        Expect(L']', L"] to close the set");
      }
    } else if (IsNameStart(c)) {
      value.kind = LayoutValue::Kind::Name;
      value.text = Name(L"a value");
    } else if (c == L'\0') {
      Fail(L"the value is missing");
    } else {
      Fail(std::wstring(L"malformed value starting with '") + c + L"'");
    }
    if (!AtEnd()) Fail(L"unexpected text after the value");
    return value;
  }

 private:
  long long Integer() {
    const size_t start = pos_;
    bool negative = false;
    if (text_[pos_] == L'-' || text_[pos_] == L'+') negative = text_[pos_++] == L'-';
    if (pos_ >= text_.size() || text_[pos_] < L'0' || text_[pos_] > L'9') Fail(L"malformed number");
    long long magnitude = 0;
    while (pos_ < text_.size() && text_[pos_] >= L'0' && text_[pos_] <= L'9') {
      magnitude = magnitude * 10 + (text_[pos_++] - L'0');
      // Checked after each digit, so a long run of digits stops here before it can overflow. The
      // sign is not applied yet: the limit is 2147483648, which lets -2147483648 be read.
      if (magnitude > 0x7FFFFFFFLL + 1) Fail(L"the number " + std::wstring(text_.substr(start)) + L" is out of range");
    }
    // Rejects 12px, and also 1.5, because the dot is a name character.
    if (pos_ < text_.size() && IsNameChar(text_[pos_])) Fail(L"malformed number");
    return negative ? -magnitude : magnitude;
  }

  // Red ends up in the high byte: #FF8000 gives 0xFF8000. A Win32 COLORREF has red in the low
  // byte, so the value is not one as it stands.
  long long Rgb() {
    ++pos_;  // '#'
    long long rgb = 0;
    int digits = 0;
    while (pos_ < text_.size() && HexDigit(text_[pos_]) >= 0) {
      rgb = rgb * 16 + HexDigit(text_[pos_++]);
      ++digits;
    }
    if (digits != 6) Fail(L"malformed colour: expected #RRGGBB");
    return rgb;
  }

  std::wstring Text() {
    ++pos_;  // opening quote
    std::wstring result;
    while (true) {
      if (pos_ >= text_.size()) Fail(L"the text has no closing quote");
      const wchar_t c = text_[pos_++];
      if (c == L'"') return result;
      if (c != L'\\') {
        result += c;
        continue;
      }
      if (pos_ >= text_.size()) Fail(L"the text has no closing quote");
      const wchar_t escape = text_[pos_++];
      switch (escape) {
        case L'"': result += L'"'; break;
        case L'\\': result += L'\\'; break;
        case L'n': result += L'\n'; break;
        case L't': result += L'\t'; break;
        case L'u': AppendCodePoint(result, Hex(4)); break;
        case L'U': AppendCodePoint(result, Hex(8)); break;
        default: Fail(std::wstring(L"unknown escape \\") + escape + L" in the text");
      }
    }
  }

  unsigned long Hex(int count) {
    unsigned long value = 0;
    for (int i = 0; i < count; ++i) {
      const int digit = pos_ < text_.size() ? HexDigit(text_[pos_]) : -1;
      if (digit < 0) Fail(L"malformed escape: expected " + NumberText(count) + L" hexadecimal digits");
      value = value * 16 + static_cast<unsigned long>(digit);
      ++pos_;
    }
    return value;
  }

  void AppendCodePoint(std::wstring& out, unsigned long cp) {
    // Surrogates are refused even when written as a pair, so a character above U+FFFF has to use
    // the eight-digit escape.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) Fail(L"the escape is not a Unicode character");
    if (cp < 0x10000) {
      out += static_cast<wchar_t>(cp);
    } else {
      // Splits the character into a UTF-16 pair: U+1F600 leaves 0xF600, whose upper bits give
      // 0xD83D and lower ten bits 0xDE00.
      cp -= 0x10000;
      out += static_cast<wchar_t>(0xD800 + (cp >> 10));
      out += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
    }
  }

  const std::wstring& layout_;
  int number_;
  std::wstring_view text_;
  size_t pos_ = 0;
};

}  // namespace

LayoutDocument ParseLayout(const std::wstring& layoutName, std::string_view utf8) {
  if (utf8.size() >= 3 && utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  LayoutDocument document;
  document.name = layoutName;
  std::set<std::wstring, NameLess> names;

  int number = 0;
  size_t start = 0;
  // The comparison includes the size itself, so text that ends in a line feed yields one last
  // empty line, which is skipped. On the last line the search finds nothing, end becomes the size,
  // and start moves past it to end the loop.
  while (start <= utf8.size()) {
    const size_t end = std::min(utf8.find('\n', start), utf8.size());
    ++number;
    std::wstring line;
    try {
      // Decoding line by line lets an error carry its line number. Splitting the bytes first
      // cannot cut a character, as UTF-8 uses the line feed byte for nothing else.
      line = Utf8ToWide(utf8.substr(start, end - start));
    } catch (const Exception&) {
      throw ELayoutError(layoutName, number, L"the line is not valid UTF-8");
    }
    // No text of a window can hold one (it would end there); a layout that
    // wants one has made a mistake.
    if (line.find(L'\0') != std::wstring::npos) {
      throw ELayoutError(layoutName, number, L"the line holds a NUL character (U+0000)");
    }
    start = end + 1;

    LineReader reader(layoutName, number, line);
    if (reader.AtEnd()) continue;
    const wchar_t first = reader.Peek();
    // Only a line's first character can start a comment; after an equals sign, # starts a colour.
    if (first == L'#' || first == L';') continue;

    if (reader.Accept(L'[')) {
      LayoutBlock block;
      block.line = number;
      block.name = reader.Name(L"a component name after [");
      reader.Expect(L':', L": between the component's name and its type");
      block.type = reader.Name(L"a component type");
      // Two forms are accepted: [Name: Type] for the form itself and [Name: Type in Parent] for
      // the blocks after it. The word in must be lower case.
      if (!reader.Accept(L']')) {
        const std::wstring word = reader.Name(L"] or 'in' and the parent's name");
        if (word != L"in") reader.Fail(L"expected ] or 'in' and the parent's name");
        block.parent = reader.Name(L"the parent's name after 'in'");
        reader.Expect(L']', L"] to close the header");
      }
      if (!reader.AtEnd()) reader.Fail(L"unexpected text after the header");

      if (document.blocks.empty() && !block.parent.empty()) {
        reader.Fail(L"the first block is the form itself and has no parent");
      }
      if (!document.blocks.empty() && block.parent.empty()) {
        reader.Fail(L"component " + block.name + L" needs a parent: [" + block.name + L": " + block.type + L" in ...]");
      }
      if (!names.insert(block.name).second) reader.Fail(L"duplicate component name " + block.name);
      if (!block.parent.empty() && !names.contains(block.parent)) {
        reader.Fail(L"unknown parent " + block.parent + L" (a parent comes before its children)");
      }
      document.blocks.push_back(std::move(block));
      continue;
    }

    LayoutProperty property;
    property.line = number;
    property.name = reader.Name(L"a property name or a [component] header");
    reader.Expect(L'=', L"= after the property name");
    property.value = reader.Value();
    // Tested after the whole line is read, so a syntax error in a misplaced property is reported
    // first. A property belongs to the latest header above it.
    if (document.blocks.empty()) reader.Fail(L"property " + property.name + L" comes before any [component] header");
    document.blocks.back().properties.push_back(std::move(property));
  }
  if (document.blocks.empty()) throw ELayoutError(layoutName, 0, L"the layout describes no form");
  return document;
}

}  // namespace forms

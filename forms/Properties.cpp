/*
 * Decides which properties a component class accepts and converts layout values to the types
 * setters want. A class's table is built on first request by running the describe functions along
 * its parent chain, and is then kept. The Read functions check a value's kind before using its
 * contents and throw ELayoutValueError without a line number, which whoever calls the setter has
 * to add.
 */
#include "Text.h"
#include "Properties.h"

#include <memory>
#include <vector>

#include "ProcessWide.h"

namespace forms {

// Null means the class has no such property. The pointer leads into the map and stays good as long
// as the table does.
const PropertySetter* PropertyTable::Find(std::wstring_view name) const {
  const auto it = setters_.find(name);
  return it == setters_.end() ? nullptr : &it->second;
}

const PropertyTable& PropertyTable::For(const ClassInfo& type) {
  static ProcessWide<std::map<const ClassInfo*, std::unique_ptr<PropertyTable>>> tables;
  // A new class gets a null entry here, filled just below; the reference survives later
  // insertions, since map nodes do not move.
  auto& table = (*tables)[&type];
  if (!table) {
    table = std::make_unique<PropertyTable>();
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = &type; c; c = c->parent) chain.push_back(c);
    // Walks from the root class down to the class itself. Add replaces an existing entry, so when
    // a base and a derived class both add Caption, the derived setter wins.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      if ((*it)->describe) (*it)->describe(*table);
    }
  }
  return *table;
}

namespace {

const wchar_t* KindName(LayoutValue::Kind kind) {
  switch (kind) {
    case LayoutValue::Kind::Integer: return L"a number";
    case LayoutValue::Kind::Text: return L"a text";
    case LayoutValue::Kind::Name: return L"a name";
    case LayoutValue::Kind::Set: return L"a set";
    case LayoutValue::Kind::Rgb: return L"a colour";
  }
  // Reached only by a value outside the enumeration.
  return L"a value";
}

[[noreturn]] void WrongKind(const LayoutValue& value, const wchar_t* expected) {
  throw ELayoutValueError(std::wstring(L"malformed value: expected ") + expected + L", found " + KindName(value.kind));
}

struct NamedColor {
  const wchar_t* name;
  TColor color;
};

constexpr NamedColor kColors[] = {
    {L"clBtnFace", clBtnFace},
    {L"clBtnText", clBtnText},
    {L"clWindow", clWindow},
    {L"clWindowText", clWindowText},
    {L"clHighlight", clHighlight},
    {L"clHighlightText", clHighlightText},
    {L"clGrayText", clGrayText},
    {L"clBtnShadow", clBtnShadow},
    {L"clBtnHighlight", clBtnHighlight},
    {L"cl3DDkShadow", cl3DDkShadow},
    {L"cl3DLight", cl3DLight},
    {L"clBlack", clBlack},
    {L"clMaroon", clMaroon},
    {L"clGreen", clGreen},
    {L"clOlive", clOlive},
    {L"clNavy", clNavy},
    {L"clPurple", clPurple},
    {L"clTeal", clTeal},
    {L"clGray", clGray},
    {L"clSilver", clSilver},
    {L"clRed", clRed},
    {L"clLime", clLime},
    {L"clYellow", clYellow},
    {L"clBlue", clBlue},
    {L"clFuchsia", clFuchsia},
    {L"clAqua", clAqua},
    {L"clWhite", clWhite},
    {L"clNone", clNone},
};

}  // namespace

int ReadInt(const LayoutValue& value, int min, int max) {
  if (value.kind != LayoutValue::Kind::Integer) WrongKind(value, L"a number");
  // Both bounds are allowed. The comparison is made in long long, before the cast, so 4294967297
  // is refused under any int limits instead of wrapping to 1.
  if (value.integer < min || value.integer > max) {
    throw ELayoutValueError(L"the value " + NumberText(value.integer) + L" is out of range (" + NumberText(min) +
                            L" to " + NumberText(max) + L")");
  }
  return static_cast<int>(value.integer);
}

std::wstring ReadText(const LayoutValue& value) {
  if (value.kind != LayoutValue::Kind::Text) WrongKind(value, L"a text in double quotes");
  return value.text;
}

std::wstring ReadName(const LayoutValue& value) {
  if (value.kind != LayoutValue::Kind::Name) WrongKind(value, L"a name");
  return value.text;
}

// Only a bare name will do: 1 or a quoted "True" is refused by ReadName.
bool ReadBool(const LayoutValue& value) { return ReadEnum<bool>(value, {{L"True", true}, {L"False", false}}); }

TColor ReadColor(const LayoutValue& value) {
  if (value.kind == LayoutValue::Kind::Rgb) {
    const auto rgb = static_cast<unsigned long>(value.integer);
    // The layout has red in the high byte and COLORREF has it in the low one. #FF8000 splits into
    // 255, 128 and 0, and RGB packs them as 0x0080FF.
    return static_cast<TColor>(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
  }
  if (value.kind != LayoutValue::Kind::Name) WrongKind(value, L"a colour name or #RRGGBB");
  for (const auto& named : kColors) {
    if (SameName(value.text, named.name)) return named.color;
  }
  throw ELayoutValueError(L"unknown colour " + value.text);
}

TFontStyles ReadFontStyles(const LayoutValue& value) {
  if (value.kind != LayoutValue::Kind::Set) WrongKind(value, L"a set such as [fsBold, fsItalic]");
  TFontStyles styles = 0;
  for (const std::wstring& item : value.items) {
    // Each item is dressed up as a Name value so that ReadEnum can match it and list the allowed
    // names on error. An empty set gives 0, and a repeated style changes nothing.
    LayoutValue name;
    name.kind = LayoutValue::Kind::Name;
    name.text = item;
    styles |= static_cast<unsigned>(ReadEnum<TFontStyle>(name, {{L"fsBold", TFontStyle::fsBold},
                                                                {L"fsItalic", TFontStyle::fsItalic},
                                                                {L"fsUnderline", TFontStyle::fsUnderline},
                                                                {L"fsStrikeOut", TFontStyle::fsStrikeOut}}));
  }
  return styles;
}

COLORREF ColorToRgb(TColor color) {
  // For a system colour the low byte is the index GetSysColor takes. clNone is kept out of that
  // lookup and, like plain colours, only loses its top byte.
  if ((color & clSysColor) == clSysColor && color != clNone) return GetSysColor(color & 0xFF);
  return static_cast<COLORREF>(color) & 0x00FFFFFF;
}

}  // namespace forms

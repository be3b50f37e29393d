#pragma once
// A window layout as text, and the parser that reads it.
//
// A layout is a UTF-8 text file with one block per component. The first
// block is the form itself; every further block names the control that holds
// it, which must come earlier in the file:
//
//   # The main window.
//   [Form_main: TForm_main]
//   Caption = "Form_main"
//   ClientWidth = 959
//
//   [Button1: TButton in Form_main]
//   Left = 72
//   Caption = "Button1"
//   OnClick = Button1Click
//
// Values are whole numbers (-11), texts in double quotes ("导航", with the
// escapes \" \\ \n \t \uXXXX and \U00XXXXXX), names (clRed, alBottom, True,
// a handler, another component), sets of names ([fsBold, fsItalic]) and
// colours as #RRGGBB. Lines starting with # or ; are comments.

#include <string>
#include <string_view>
#include <vector>

namespace forms {

struct LayoutValue {
  enum class Kind { Integer, Text, Name, Set, Rgb };
  Kind kind = Kind::Integer;
  long long integer = 0;            // Integer; Rgb as 0xRRGGBB
  std::wstring text;                // Text, Name
  std::vector<std::wstring> items;  // Set
};

struct LayoutProperty {
  std::wstring name;
  LayoutValue value;
  int line = 0;
};

struct LayoutBlock {
  std::wstring name;
  std::wstring type;
  std::wstring parent;  // empty for the form itself
  int line = 0;
  std::vector<LayoutProperty> properties;
};

struct LayoutDocument {
  std::wstring name;  // the layout's name, for messages
  std::vector<LayoutBlock> blocks;
};

// Reads a layout. Throws ELayoutError naming the layout, the line and the
// problem: malformed lines and values, duplicate component names, parents
// that are not declared before their children.
LayoutDocument ParseLayout(const std::wstring& layoutName, std::string_view utf8);

}  // namespace forms

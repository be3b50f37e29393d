/*
 * Plays the part of an assistive client for the tests. Element starts from the row's element,
 * lists its children by first-child and next-sibling navigation, and picks a tab by position or a
 * button by its automation id. The active tab's close button is looked for beneath that tab
 * instead. Properties travel as VARIANTs that become a Value, which can be compared and printed
 * after the VARIANT has been cleared.
 */
#include "AssistiveClients.h"

#include <gtest/gtest.h>

#include "tabs/PageControl.h"

namespace tabs_test {

using namespace tabs;

// The text is copied by its stored length, so the Value outlives the VARIANT. Types not listed
// here become the empty Value.
Value ValueOf(const VARIANT& v) {
  switch (v.vt) {
    case VT_I4: return v.lVal;
    case VT_BOOL: return v.boolVal != VARIANT_FALSE;
    case VT_BSTR: return std::wstring(v.bstrVal, SysStringLen(v.bstrVal));
    default: return std::monostate{};
  }
}

std::string Describe(const Value& value) {
  struct {
    std::string operator()(std::monostate) const { return "(empty)"; }
    std::string operator()(long n) const { return std::to_string(n); }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(const std::wstring& text) const { return testing::PrintToString(text); }
  } describe;
  return std::visit(describe, value);
}

Value Property(IRawElementProviderSimple* element, PROPERTYID property) {
  VARIANT value;
  VariantInit(&value);
  // Records a failure without ending the test, and the caller then gets whatever the VARIANT
  // holds, normally the empty Value.
  EXPECT_EQ(element->GetPropertyValue(property, &value), S_OK) << "property " << property;
  Value result = ValueOf(value);
  VariantClear(&value);
  return result;
}

IRawElementProviderSimple* RowElement(TTabStrip& strip) {
  IRawElementProviderSimple* row = strip.AutomationElement();
  EXPECT_NE(row, nullptr);
  return row;
}

std::vector<Ref<IRawElementProviderFragment>> Children(IRawElementProviderSimple* parent) {
  std::vector<Ref<IRawElementProviderFragment>> children;
  const Ref<IRawElementProviderFragment> fragment = As<IRawElementProviderFragment>(parent);
  Ref<IRawElementProviderFragment> child;
  EXPECT_EQ(fragment->Navigate(NavigateDirection_FirstChild, child.Out()), S_OK);
  while (child) {
    Ref<IRawElementProviderFragment> next;
    EXPECT_EQ(child->Navigate(NavigateDirection_NextSibling, next.Out()), S_OK);
    // The child is moved into the list only after it has been asked for its sibling, since it is
    // null from then on.
    children.push_back(std::move(child));
    child = std::move(next);
  }
  return children;
}

const wchar_t* ButtonId(RowPart part) {
  switch (part) {
    case RowPart::ActiveClose: return L"ActiveTabCloseButton";
    case RowPart::RowClose: return L"CloseButton";
    case RowPart::ScrollLeft: return L"ScrollLeftButton";
    case RowPart::ScrollRight: return L"ScrollRightButton";
    case RowPart::PageList: return L"PageListButton";
    default: return L"";
  }
}

Ref<IRawElementProviderSimple> Element(TTabStrip& strip, Target target) {
  IRawElementProviderSimple* row = RowElement(strip);
  if (target.part == RowPart::Row) {
    // The row's pointer is only borrowed, and Ref releases what it holds, so it needs a reference
    // of its own.
    row->AddRef();
    return Ref<IRawElementProviderSimple>(row);
  }
  auto children = Children(row);
  const int tabs = strip.Control().PageCount();
  if (target.part == RowPart::Tab)
    return As<IRawElementProviderSimple>(children.at(static_cast<size_t>(target.tab)).Get());
  if (target.part == RowPart::ActiveClose) {
    // This button hangs below the active tab, as its first child, and not among the row's
    // children.
    const auto& tab = children.at(static_cast<size_t>(strip.Control().ActivePageIndex()));
    Ref<IRawElementProviderFragment> close;
    EXPECT_EQ(tab->Navigate(NavigateDirection_FirstChild, close.Out()), S_OK);
    return As<IRawElementProviderSimple>(close.Get());
  }
  // The buttons come after the tabs: with three pages the search starts at index 3.
  for (size_t i = static_cast<size_t>(tabs); i < children.size(); ++i) {
    const Ref<IRawElementProviderSimple> button = As<IRawElementProviderSimple>(children[i].Get());
    if (Property(button.Get(), UIA_AutomationIdPropertyId) == Value(std::wstring(ButtonId(target.part)))) {
      return As<IRawElementProviderSimple>(button.Get());
    }
  }
  ADD_FAILURE() << "no such button in the tree";
  return {};
}

VARIANT ChildId(long id) {
  VARIANT child;
  VariantInit(&child);
  child.vt = VT_I4;
  child.lVal = id;
  return child;
}

}  // namespace tabs_test

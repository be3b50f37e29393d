// The UI Automation interfaces that the tab row implements and the inspector
// calls, which this toolchain's headers lack and the project declares itself
// (tabs/UiaInterfaces.h, tools/wininspect/UiaClient.h), against an
// independent declaration of the same interfaces, Wine's: the same id, and
// every method at the same place in the table of functions. A method out of
// order would call the wrong function on a user's machine; here it fails.
// The element interfaces that the toolchain does declare are checked alike.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CheckedInterfaces.h"
#include "DeclarationTable.h"
#include "tabs/UiaInterfaces.h"
#include "tools/wininspect/UiaClient.h"

namespace declarations {
namespace {

using tabs::uia::IExpandCollapseProvider;
using tabs::uia::IInvokeProvider;
using tabs::uia::IScrollItemProvider;
using tabs::uia::IScrollProvider;
using tabs::uia::ISelectionItemProvider;
using tabs::uia::ISelectionProvider;
using wininspect::uia::IUIAutomation;
using wininspect::uia::IUIAutomationElement;
using wininspect::uia::IUIAutomationEventHandler;
using wininspect::uia::IUIAutomationFocusChangedEventHandler;
using wininspect::uia::IUIAutomationPropertyChangedEventHandler;
using wininspect::uia::IUIAutomationStructureChangedEventHandler;
using wininspect::uia::IUIAutomationTreeWalker;

DECLARATIONS_TABLE(CHECKED_INTERFACES)

const DeclaredInterface* Independent(const char* name) {
  int count = 0;
  const DeclaredInterface* all = WineInterfaces(count);
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(name, all[i].name) == 0) return &all[i];
  }
  return nullptr;
}

// A method's parameters as text: "(p8>i4, s24)" is a pointer to a 4-byte
// integer, then a 24-byte structure by value.
std::string Parameters(const DeclaredMethod& method) {
  std::string text = "(";
  for (int p = 0; p < method.parameters; ++p) {
    const DeclaredParameter& parameter = method.parameter[p];
    if (p > 0) text += ", ";
    text += parameter.kind + std::to_string(parameter.size);
    if (parameter.kind == 'p') {
      text += '>';
      text += parameter.pointee;
      if (parameter.pointeeSize > 0) text += std::to_string(parameter.pointeeSize);
    }
  }
  return text + ")";
}

std::string Hex(const unsigned char (&iid)[16]) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (const unsigned char byte : iid) {
    text += digits[byte >> 4];
    text += digits[byte & 15];
  }
  return text;
}

TEST(Declarations, EveryInterfaceMatchesAnIndependentDeclaration) {
  int count = 0;
  const DeclaredInterface* ours = Table(count);
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(ours[i].name);
    const DeclaredInterface* independent = Independent(ours[i].name);
    ASSERT_NE(independent, nullptr);
    EXPECT_EQ(Hex(ours[i].iid), Hex(independent->iid)) << "the interface id";
    ASSERT_EQ(ours[i].count, independent->count);
    for (int m = 0; m < ours[i].count; ++m) {
      const char* name = ours[i].methods[m].name;
      // Each method is where the list puts it, after IUnknown's three, in
      // both declarations: the list is their common order.
      EXPECT_EQ(ours[i].methods[m].slot, 3 + m) << name << " in the project's declaration";
      EXPECT_EQ(independent->methods[m].slot, 3 + m) << name << " in the independent declaration";
      // A method declared without parameters is there for its place alone
      // (the project never calls it); every other one takes what the
      // independent declaration says it takes, or a call passes the wrong
      // values.
      if (ours[i].methods[m].parameters > 0 || independent->methods[m].parameters == 0) {
        EXPECT_EQ(Parameters(ours[i].methods[m]), Parameters(independent->methods[m])) << name << "'s parameters";
      }
    }
  }
}

}  // namespace
}  // namespace declarations

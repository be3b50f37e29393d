// The independent table (DeclarationTable.h): the interfaces of
// CheckedInterfaces.h as Wine's headers declare them. This file is compiled
// against those headers alone (see CMakeLists.txt), never against the
// toolchain's or the project's.

#include <windows.h>

#include <ole2.h>
#include <uiautomation.h>

#include "CheckedInterfaces.h"
#include "DeclarationTable.h"

namespace declarations {
namespace {

DECLARATIONS_TABLE(CHECKED_INTERFACES)

}  // namespace

const DeclaredInterface* WineInterfaces(int& count) { return Table(count); }

}  // namespace declarations

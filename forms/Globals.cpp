// The screen and application objects. Neither is ever destroyed (see
// ProcessWide.h): the program ends its application itself, through
// TApplication::Shutdown, before its entry point returns.

#include "Application.h"
#include "ProcessWide.h"
#include "Screen.h"

namespace forms {
namespace {
ProcessWide<TScreen> screenObject;
ProcessWide<TApplication> applicationObject;
}  // namespace

constinit TScreen* const Screen = screenObject.Address();
constinit TApplication* const Application = applicationObject.Address();

}  // namespace forms

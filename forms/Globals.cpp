// The screen and application objects. Both live in this one file so that
// their order is fixed: the application (which destroys the forms) goes
// before the screen (which the forms leave as they go).

#include "Application.h"
#include "Screen.h"

namespace forms {
namespace {
TScreen screenObject;
TApplication applicationObject;
}  // namespace

TScreen* const Screen = &screenObject;
TApplication* const Application = &applicationObject;

}  // namespace forms

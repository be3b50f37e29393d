// The tab pack's classes are registered once for the layouts of these tests.

#include "tabs/Register.h"

namespace {
const bool registered = [] {
  tabs::RegisterTabComponents();
  return true;
}();
}  // namespace

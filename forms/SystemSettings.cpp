/*
 * Reports high contrast from a process-wide override when one is set, otherwise by asking Windows
 * afresh on each call.
 */
#include "SystemSettings.h"

#include <windows.h>

namespace forms {
namespace {

// -1: ask the system; 0 or 1: what a test said.
int highContrastOverride = -1;

}  // namespace

bool HighContrast() noexcept {
  if (highContrastOverride >= 0) return highContrastOverride != 0;
  HIGHCONTRASTW settings{};
  settings.cbSize = sizeof settings;
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof settings, &settings, 0) &&
         (settings.dwFlags & HCF_HIGHCONTRASTON);
}

HighContrastOverride::HighContrastOverride(bool on) noexcept : previous_(highContrastOverride) {
  highContrastOverride = on ? 1 : 0;
}

// Restoring the saved value lets overrides nest, provided they end in reverse order of creation.
HighContrastOverride::~HighContrastOverride() { highContrastOverride = previous_; }

}  // namespace forms

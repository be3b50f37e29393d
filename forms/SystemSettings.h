#pragma once
// The user's settings that change how controls paint, read through one
// place so that a test can set them.

namespace forms {

// True while the user has high contrast on.
bool HighContrast() noexcept;

// While one lives, HighContrast() answers `on`, whatever the system says.
// For tests: not every system lets a program switch high contrast on.
class HighContrastOverride {
 public:
  explicit HighContrastOverride(bool on) noexcept;
  HighContrastOverride(const HighContrastOverride&) = delete;
  HighContrastOverride& operator=(const HighContrastOverride&) = delete;
  ~HighContrastOverride();

 private:
  int previous_;
};

}  // namespace forms

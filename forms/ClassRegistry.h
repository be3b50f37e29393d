#pragma once
// The component classes that layouts may name. The library's own controls
// are always known; a component pack registers its classes once at start-up.

#include <string_view>

#include "Component.h"

namespace forms {

void RegisterComponentClass(const ClassInfo& type);
// The registered class of that name, or null.
const ClassInfo* FindComponentClass(std::wstring_view name);

}  // namespace forms

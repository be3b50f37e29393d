#pragma once
// Builds a form from its layout: the layout text is a resource of type
// LAYOUT named after the form's class.

#include <string>
#include <string_view>

#include "LayoutDocument.h"

namespace forms {

class TForm;

// The layout text carried by the executable; throws EResNotFound with
// "Resource <class name> not found" when there is none.
std::string LayoutResourceText(std::wstring_view className);

// Builds the components a layout describes into the form, binds the form's
// published fields and handlers, sets every property, and checks that every
// published field received its component. Throws ELayoutError naming the
// layout, the line and the problem.
void ApplyLayout(TForm& form, const LayoutDocument& layout);

// Both of the above, for the form's own class.
void LoadFormLayout(TForm& form);

}  // namespace forms

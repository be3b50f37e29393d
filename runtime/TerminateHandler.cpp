// What happens if an exception ever escapes everything (every place where
// the program's code is called from outside catches them, so this is a last
// resort): the process ends at once. Defining this replaces the C++ runtime's
// verbose handler, which would print the exception's demangled type and
// bring a whole demangler into the executable for it.

#include <cstdlib>

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

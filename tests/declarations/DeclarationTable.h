#pragma once
// A table of COM interface declarations as a compiler laid them out: each
// interface's id and the place of each method in its table of functions.
// Two tables are made, one from the declarations this project writes
// itself and one from an independent declaration of the same interfaces
// (Wine's), and compared. This header includes nothing: the file that makes
// the independent table is compiled against that declaration's headers
// alone.

namespace declarations {

struct DeclaredMethod {
  const char* name;
  int slot;  // its place in the interface's table of functions, after IUnknown's three
};

struct DeclaredInterface {
  const char* name;
  unsigned char iid[16];
  const DeclaredMethod* methods;
  int count;
};

// The table of the independent declarations (WineDeclarations.cpp).
const DeclaredInterface* WineInterfaces(int& count);

namespace {  // each file gets its own copy: the two files see different types by the same names

// The place of a virtual method in its table, read from a pointer to it. In
// the C++ ABI that GCC follows on Windows too, such a pointer holds one
// plus the method's offset in the table.
template <class T, class M>
int Slot(M T::*method) {
  struct {
    __UINTPTR_TYPE__ pointer;
    __PTRDIFF_TYPE__ adjustment;
  } raw;
  static_assert(sizeof raw == sizeof method, "a pointer to a member function is a pointer and an adjustment");
  __builtin_memcpy(&raw, &method, sizeof raw);
  return static_cast<int>((raw.pointer - 1) / sizeof(void*));
}

// An interface id (a GUID, whichever headers declared it) as its bytes.
template <class Guid>
void CopyIid(const Guid& iid, unsigned char (&out)[16]) {
  static_assert(sizeof iid == 16, "an interface id is sixteen bytes");
  __builtin_memcpy(out, &iid, 16);
}

}  // namespace
}  // namespace declarations

// The table of CheckedInterfaces.h as the declarations this file sees lay
// it out: the interface names of the list must name them here. Defines
// `Table(int& count)` in the namespace where it is used.
#define DECLARATIONS_TABLE_BEGIN(name) static const ::declarations::DeclaredMethod name##Methods[] = {
#define DECLARATIONS_TABLE_METHOD(name, method) {#method, ::declarations::Slot(&name::method)},
#define DECLARATIONS_TABLE_END(name) \
  }                                  \
  ;
#define DECLARATIONS_TABLE_ENTRY(name)                                                               \
  [] {                                                                                               \
    ::declarations::DeclaredInterface declared{                                                      \
        #name, {}, name##Methods, static_cast<int>(sizeof name##Methods / sizeof name##Methods[0])}; \
    ::declarations::CopyIid(__uuidof(name), declared.iid);                                           \
    return declared;                                                                                 \
  }(),
#define DECLARATIONS_TABLE_NOTHING(...)
#define DECLARATIONS_TABLE(list)                                                                 \
  const ::declarations::DeclaredInterface* Table(int& count) {                                   \
    list(DECLARATIONS_TABLE_BEGIN, DECLARATIONS_TABLE_METHOD,                                    \
         DECLARATIONS_TABLE_END) static const ::declarations::DeclaredInterface interfaces[] = { \
        list(DECLARATIONS_TABLE_ENTRY, DECLARATIONS_TABLE_NOTHING, DECLARATIONS_TABLE_NOTHING)}; \
    count = static_cast<int>(sizeof interfaces / sizeof interfaces[0]);                          \
    return interfaces;                                                                           \
  }

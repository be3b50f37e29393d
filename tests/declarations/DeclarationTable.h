#pragma once
// A table of COM interface declarations as a compiler laid them out: each
// interface's id, the place of each method in its table of functions, and
// what the calling convention makes of each method's parameters. Two tables
// are made, one from the declarations this project writes itself and one
// from an independent declaration of the same interfaces (Wine's), and
// compared. This header includes nothing: the file that makes the
// independent table is compiled against that declaration's headers alone.

namespace declarations {

// What the calling convention makes of a parameter: an integer or an
// enumeration ('i'), a floating-point number ('f'), a pointer ('p') or a
// structure passed by value ('s'), and its size. For a pointer, what it
// points to where that is a number or another pointer, whose size the callee
// relies on; any other pointee is '-'.
struct DeclaredParameter {
  char kind;
  unsigned char size;
  char pointee;
  unsigned char pointeeSize;
};

inline constexpr int kMostParameters = 12;

struct DeclaredMethod {
  const char* name;
  int slot;  // its place in the interface's table of functions, after IUnknown's three
  int parameters;
  DeclaredParameter parameter[kMostParameters];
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

// A parameter's kind (see DeclaredParameter), told apart without the
// standard library, which one side compiles without. `scalar` says whether
// its size is known wherever it is named, as a structure's may not be.
template <char K, bool Scalar>
struct KindIs {
  static constexpr char kind = K;
  static constexpr bool scalar = Scalar;
};
template <class P>
struct Kind : KindIs<__is_class(P) || __is_union(P) ? 's' : 'i', !__is_class(P) && !__is_union(P)> {};
template <class P>
struct Kind<const P> : Kind<P> {};
template <class P>
struct Kind<P*> : KindIs<'p', true> {};
template <>
struct Kind<void> : KindIs<'-', false> {};
template <>
struct Kind<float> : KindIs<'f', true> {};
template <>
struct Kind<double> : KindIs<'f', true> {};

// What a pointer points to, where its size is known.
template <class P, bool scalar = Kind<P>::scalar>
struct Target {
  static constexpr char kind = '-';
  static constexpr unsigned char size = 0;
};
template <class P>
struct Target<P, true> {
  static constexpr char kind = Kind<P>::kind;
  static constexpr unsigned char size = sizeof(P);
};
template <class P>
struct Pointee {
  static constexpr char kind = 0;
  static constexpr unsigned char size = 0;
};
template <class P>
struct Pointee<P*> : Target<P> {};
template <class P>
struct Pointee<P* const> : Target<P> {};

template <class P>
constexpr DeclaredParameter Parameter() {
  return {Kind<P>::kind, static_cast<unsigned char>(sizeof(P)), Pointee<P>::kind, Pointee<P>::size};
}

// The name, place and parameters of a method, from a pointer to it.
template <class T, class R, class... P>
DeclaredMethod Method(const char* name, R (T::*method)(P...)) {
  static_assert(sizeof...(P) <= kMostParameters, "room for every parameter");
  return {name, Slot(method), static_cast<int>(sizeof...(P)), {Parameter<P>()...}};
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
#define DECLARATIONS_TABLE_METHOD(name, method) ::declarations::Method(#method, &name::method),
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

#pragma once
// The few pieces of OLE Automation (oleaut32) that the objects handed to
// screen readers answer with: strings the caller frees with SysFreeString,
// arrays it frees with SafeArrayDestroy, and VARIANTs holding either. The
// DLL is loaded the first time one is made (see SystemLibrary.h), not with
// the program.

#include <windows.h>

#include <oaidl.h>

#include <string_view>

namespace forms {

// A BSTR copy of `text` in *out; E_OUTOFMEMORY (and null) when none could be made.
HRESULT AllocBstr(std::wstring_view text, BSTR* out) noexcept;
// The whole text of a BSTR, embedded nulls included (SysStringLen); empty for null.
std::wstring_view BstrText(BSTR string) noexcept;

// A one-dimensional array of `count` elements of `type`, from index 0; null
// when it cannot be made.
SAFEARRAY* NewSafeArray(VARTYPE type, ULONG count) noexcept;
// Puts one element into such an array: for VT_I4 a pointer to the LONG, for
// VT_UNKNOWN the interface itself (which the array then holds a reference to).
HRESULT PutSafeArrayElement(SAFEARRAY* array, LONG index, void* element) noexcept;
void DestroySafeArray(SAFEARRAY* array) noexcept;

// VARIANTs as answers: the variant is set whole, whatever it held (it is
// the caller's empty out-parameter).
void SetEmpty(VARIANT* variant) noexcept;
void SetInt(VARIANT* variant, long value) noexcept;
void SetBool(VARIANT* variant, bool value) noexcept;
void SetDouble(VARIANT* variant, double value) noexcept;
// A string in a VARIANT; E_OUTOFMEMORY when it cannot be made (the variant is empty then).
HRESULT SetText(VARIANT* variant, std::wstring_view text) noexcept;
// Frees what a VARIANT holds (VariantClear), leaving it empty.
void ClearVariant(VARIANT* variant) noexcept;
// A copy of a VARIANT, strings and all, in *to (whatever it held is freed).
HRESULT CopyVariant(VARIANT* to, const VARIANT& from) noexcept;

// A VARIANT of one's own, empty at first, freed when it goes.
class ScopedVariant {
 public:
  ScopedVariant() noexcept { SetEmpty(&variant_); }
  ScopedVariant(const ScopedVariant&) = delete;
  ScopedVariant& operator=(const ScopedVariant&) = delete;
  ~ScopedVariant() { ClearVariant(&variant_); }
  VARIANT* Get() noexcept { return &variant_; }

 private:
  VARIANT variant_;
};

}  // namespace forms

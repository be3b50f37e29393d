/*
 * Makes, reads and frees BSTRs, arrays and VARIANTs through oleaut32 functions looked up by name.
 * A wrapper that needs one keeps the pointer in a local static, null included, so a failed lookup
 * is not retried and shows as a null, an empty view or a failure code. The Set functions overwrite
 * a VARIANT without freeing it; ClearVariant and CopyVariant free first.
 */
#include "OleAutomation.h"

#include "SystemLibrary.h"

namespace forms {
namespace {

// Function must spell out the export's exact signature and calling convention; the lookup by name
// cannot check it.
template <class Function>
Function Automation(const char* name) noexcept {
  return SystemFunction<Function>(L"oleaut32.dll", name);
}

}  // namespace

HRESULT AllocBstr(std::wstring_view text, BSTR* out) noexcept {
  if (!out) return E_POINTER;
  using Fn = BSTR(WINAPI*)(const OLECHAR*, UINT);
  static const auto allocate = Automation<Fn>("SysAllocStringLen");
  // The caller frees the string with SysFreeString: it must come from oleaut32.
  *out = allocate ? allocate(text.data(), static_cast<UINT>(text.size())) : nullptr;
  // An empty text still yields a non-null BSTR, so null here means failure.
  return *out ? S_OK : E_OUTOFMEMORY;
}

std::wstring_view BstrText(BSTR string) noexcept {
  using Fn = UINT(WINAPI*)(BSTR);
  static const auto length = Automation<Fn>("SysStringLen");
  // The view points into the BSTR and must not outlive it.
  return string && length ? std::wstring_view(string, length(string)) : std::wstring_view();
}

SAFEARRAY* NewSafeArray(VARTYPE type, ULONG count) noexcept {
  using Fn = SAFEARRAY*(WINAPI*)(VARTYPE, LONG, ULONG);
  static const auto create = Automation<Fn>("SafeArrayCreateVector");
  return create ? create(type, 0, count) : nullptr;
}

HRESULT PutSafeArrayElement(SAFEARRAY* array, LONG index, void* element) noexcept {
  using Fn = HRESULT(WINAPI*)(SAFEARRAY*, LONG*, void*);
  static const auto put = Automation<Fn>("SafeArrayPutElement");
  return put ? put(array, &index, element) : E_FAIL;
}

void DestroySafeArray(SAFEARRAY* array) noexcept {
  using Fn = HRESULT(WINAPI*)(SAFEARRAY*);
  static const auto destroy = Automation<Fn>("SafeArrayDestroy");
  if (array && destroy) destroy(array);
}

void SetEmpty(VARIANT* variant) noexcept { variant->vt = VT_EMPTY; }

void SetInt(VARIANT* variant, long value) noexcept {
  variant->vt = VT_I4;
  variant->lVal = value;
}

void SetBool(VARIANT* variant, bool value) noexcept {
  variant->vt = VT_BOOL;
  // VARIANT_TRUE is -1, not 1, so a plain bool must not be stored here.
  variant->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void SetDouble(VARIANT* variant, double value) noexcept {
  variant->vt = VT_R8;
  variant->dblVal = value;
}

HRESULT SetText(VARIANT* variant, std::wstring_view text) noexcept {
  // Emptied first, so that a failed allocation leaves no stale type behind; VT_BSTR is set only
  // once the string exists.
  SetEmpty(variant);
  BSTR string = nullptr;
  const HRESULT result = AllocBstr(text, &string);
  if (FAILED(result)) return result;
  variant->vt = VT_BSTR;
  variant->bstrVal = string;
  return S_OK;
}

void ClearVariant(VARIANT* variant) noexcept {
  using Fn = HRESULT(WINAPI*)(VARIANT*);
  // Nothing that needs freeing can be in a variant unless oleaut32 made it.
  if (variant->vt == VT_EMPTY) return;
  static const auto clear = Automation<Fn>("VariantClear");
  if (clear) clear(variant);
  variant->vt = VT_EMPTY;
}

HRESULT CopyVariant(VARIANT* to, const VARIANT& from) noexcept {
  using Fn = HRESULT(WINAPI*)(VARIANT*, const VARIANT*);
  static const auto copy = Automation<Fn>("VariantCopy");
  // The two must be different variants: clearing the target would otherwise empty the source
  // before it is copied.
  ClearVariant(to);
  return copy ? copy(to, &from) : E_FAIL;
}

}  // namespace forms

#pragma once
// Owners of the COM values the inspector's commands receive: a string, a
// variant and an interface pointer, each freed on every path.

#include <windows.h>

#include <oleauto.h>

#include <string_view>

namespace wininspect {

class Bstr {
 public:
  Bstr() = default;
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  ~Bstr() { SysFreeString(bstr_); }
  BSTR* Out() { return &bstr_; }
  bool Empty() const { return bstr_ == nullptr; }
  std::wstring_view View() const { return {bstr_, SysStringLen(bstr_)}; }

 private:
  BSTR bstr_ = nullptr;
};

class Variant {
 public:
  Variant() { VariantInit(&variant_); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  ~Variant() { VariantClear(&variant_); }
  VARIANT* Out() { return &variant_; }
  const VARIANT& Get() const { return variant_; }

 private:
  VARIANT variant_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  // Takes over the reference a new object starts with.
  explicit Ref(T* pointer) : pointer_(pointer) {}
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() {
    if (pointer_) pointer_->Release();
  }
  T* operator->() const { return pointer_; }
  T* Get() const { return pointer_; }
  T** Out() { return &pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

 private:
  T* pointer_ = nullptr;
};

}  // namespace wininspect

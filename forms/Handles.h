#pragma once
// Move-only owners of Win32 handles. Each releases its handle on every path;
// none can be copied, so nothing is freed twice. The live counts let tests
// check that thousands of open/close cycles leave no GDI object behind.

#include <windows.h>

#include <atomic>
#include <utility>

namespace forms {

// Counts the GDI objects (fonts, brushes, pens, bitmaps, memory DCs) that the
// library's owners hold right now.
class GdiCounter {
 public:
  static long Live() noexcept { return live_.load(); }
  static void Created() noexcept { ++live_; }
  static void Released() noexcept { --live_; }

 private:
  static inline std::atomic<long> live_{0};
};

template <class Handle>
class GdiObject {
 public:
  GdiObject() noexcept = default;
  explicit GdiObject(Handle handle) noexcept : handle_(handle) {
    if (handle_) GdiCounter::Created();
  }
  GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  ~GdiObject() { Reset(); }

  Handle Get() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return handle_ != nullptr; }
  void Reset() noexcept {
    if (handle_) {
      DeleteObject(handle_);
      GdiCounter::Released();
      handle_ = nullptr;
    }
  }

 private:
  Handle handle_ = nullptr;
};

using FontHandle = GdiObject<HFONT>;
using BrushHandle = GdiObject<HBRUSH>;
using PenHandle = GdiObject<HPEN>;
using BitmapHandle = GdiObject<HBITMAP>;

// Selects an object into a DC for the scope, and puts the previous one back.
class SelectScope {
 public:
  SelectScope(HDC dc, HGDIOBJ object) noexcept : dc_(dc), previous_(SelectObject(dc, object)) {}
  SelectScope(const SelectScope&) = delete;
  SelectScope& operator=(const SelectScope&) = delete;
  ~SelectScope() { SelectObject(dc_, previous_); }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// BeginPaint/EndPaint.
class PaintScope {
 public:
  explicit PaintScope(HWND window) noexcept : window_(window) { dc_ = BeginPaint(window_, &paint_); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  ~PaintScope() { EndPaint(window_, &paint_); }
  HDC Dc() const noexcept { return dc_; }
  // The part of the window to paint again.
  const RECT& Dirty() const noexcept { return paint_.rcPaint; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

// GetDC/ReleaseDC.
class WindowDc {
 public:
  explicit WindowDc(HWND window) noexcept : window_(window), dc_(GetDC(window)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  HDC Get() const noexcept { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// An off-screen bitmap of a given size with a DC selected onto it: painting
// goes here first and reaches the screen in one copy, so nothing flickers.
class BackBuffer {
 public:
  // With `keep`, the bitmap outlives the buffer and is used again next time
  // while the size stays the same (painting often, this saves an allocation).
  BackBuffer(HDC target, int width, int height, BitmapHandle* keep = nullptr) noexcept;
  BackBuffer(const BackBuffer&) = delete;
  BackBuffer& operator=(const BackBuffer&) = delete;
  ~BackBuffer();
  // Where to paint: the buffer, or the target itself when no buffer could be made.
  HDC Dc() const noexcept { return bitmap_ ? dc_ : target_; }
  // Copies the whole buffer to the target DC at (0, 0).
  void Present() const noexcept;
  // Copies one part of it, to the same place.
  void Present(const RECT& part) const noexcept;

 private:
  HDC target_;
  int width_;
  int height_;
  HDC dc_;
  BitmapHandle own_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

// A DC of its own that draws on nothing, for measuring text: CreateCompatibleDC/DeleteDC.
class MemoryDc {
 public:
  MemoryDc() noexcept : dc_(CreateCompatibleDC(nullptr)) {
    if (dc_) GdiCounter::Created();
  }
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;
  ~MemoryDc() {
    if (dc_) {
      DeleteDC(dc_);
      GdiCounter::Released();
    }
  }
  HDC Get() const noexcept { return dc_; }

 private:
  HDC dc_;
};

class IconHandle {
 public:
  IconHandle() noexcept = default;
  explicit IconHandle(HICON icon) noexcept : icon_(icon) {}
  IconHandle(IconHandle&& other) noexcept : icon_(std::exchange(other.icon_, nullptr)) {}
  IconHandle& operator=(IconHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      icon_ = std::exchange(other.icon_, nullptr);
    }
    return *this;
  }
  IconHandle(const IconHandle&) = delete;
  IconHandle& operator=(const IconHandle&) = delete;
  ~IconHandle() { Reset(); }
  HICON Get() const noexcept { return icon_; }
  void Reset() noexcept {
    if (icon_) DestroyIcon(std::exchange(icon_, nullptr));
  }

 private:
  HICON icon_ = nullptr;
};

}  // namespace forms

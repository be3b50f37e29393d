/*
 * Builds the memory DC and bitmap of a back buffer, copies the picture to the target on request,
 * and takes it all apart again. Without a bitmap the copies do nothing.
 */
#include "Handles.h"

namespace forms {

namespace {

bool SizeIs(HBITMAP bitmap, int width, int height) {
  BITMAP info{};
  return GetObjectW(bitmap, sizeof info, &info) && info.bmWidth == width && info.bmHeight == height;
}

}  // namespace

BackBuffer::BackBuffer(HDC target, int width, int height, BitmapHandle* keep) noexcept
    : target_(target),
      width_(width > 0 ? width : 1),
      height_(height > 0 ? height : 1),
      dc_(CreateCompatibleDC(target)) {
  if (!dc_) return;
  GdiCounter::Created();
  // A kept bitmap is used again only at exactly the same size: one of 200 by 100 is replaced when
  // 200 by 101 is asked for.
  BitmapHandle& holder = keep ? *keep : own_;
  if (!holder || !SizeIs(holder.Get(), width_, height_)) {
    holder = BitmapHandle(CreateCompatibleBitmap(target, width_, height_));
  }
  bitmap_ = holder.Get();
  if (bitmap_) previous_ = SelectObject(dc_, bitmap_);
}

BackBuffer::~BackBuffer() {
  if (dc_) {
    // GDI does not delete a bitmap that is still selected into a DC.
    if (previous_) SelectObject(dc_, previous_);
    DeleteDC(dc_);
    GdiCounter::Released();
  }
}

void BackBuffer::Present() const noexcept {
  if (dc_ && bitmap_) BitBlt(target_, 0, 0, width_, height_, dc_, 0, 0, SRCCOPY);
}

void BackBuffer::Present(const RECT& part) const noexcept {
  if (dc_ && bitmap_) {
    BitBlt(target_, part.left, part.top, part.right - part.left, part.bottom - part.top, dc_, part.left, part.top,
           SRCCOPY);
  }
}

}  // namespace forms

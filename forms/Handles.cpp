#include "Handles.h"

namespace forms {

BackBuffer::BackBuffer(HDC target, int width, int height) noexcept
    : target_(target), width_(width > 0 ? width : 1), height_(height > 0 ? height : 1), dc_(CreateCompatibleDC(target)) {
  if (dc_) {
    GdiCounter::Created();
    bitmap_ = BitmapHandle(CreateCompatibleBitmap(target, width_, height_));
    if (bitmap_) previous_ = SelectObject(dc_, bitmap_.Get());
  }
}

BackBuffer::~BackBuffer() {
  if (dc_) {
    if (previous_) SelectObject(dc_, previous_);
    DeleteDC(dc_);
    GdiCounter::Released();
  }
}

void BackBuffer::Present() const noexcept {
  if (dc_ && bitmap_) BitBlt(target_, 0, 0, width_, height_, dc_, 0, 0, SRCCOPY);
}

}  // namespace forms

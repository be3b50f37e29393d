/*
 * Keeps a font's settings and turns them into a GDI font on demand. A setter that really changes
 * something drops the held handle and calls the callback; the next Handle() builds a LOGFONTW and
 * asks SharedFont for it. The cache there holds weak references, so a GDI font lives only as long
 * as somebody holds it.
 */
#include "Font.h"

#include <cwchar>
#include <map>
#include <tuple>

#include "ProcessWide.h"

namespace forms {

TFont::TFont() = default;

TFont::TFont(std::function<void()> changed) : changed_(std::move(changed)) {}

TFont::TFont(const TFont& other)
    : name_(other.name_), height_(other.height_), color_(other.color_), style_(other.style_), handle_(other.handle_) {}

void TFont::SetName(std::wstring name) {
  if (name == name_) return;
  name_ = std::move(name);
  Changed();
}

void TFont::SetHeight(int height) {
  if (height == height_) return;
  height_ = height;
  Changed();
}

void TFont::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Changed();
}

void TFont::SetStyle(TFontStyles style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

void TFont::Assign(const TFont& other) {
  if (*this == other) return;
  name_ = other.name_;
  height_ = other.height_;
  color_ = other.color_;
  style_ = other.style_;
  Changed();
}

bool TFont::operator==(const TFont& other) const {
  return name_ == other.name_ && height_ == other.height_ && color_ == other.color_ && style_ == other.style_;
}

void TFont::Changed() {
  // Dropped before the callback, so a handler that calls Handle() gets a font for the new
  // settings.
  handle_.reset();
  if (changed_) changed_();
}

LOGFONTW TFont::LogFont() const {
  LOGFONTW font{};
  font.lfHeight = height_;
  font.lfWeight = HasStyle(style_, TFontStyle::fsBold) ? FW_BOLD : FW_NORMAL;
  font.lfItalic = HasStyle(style_, TFontStyle::fsItalic);
  font.lfUnderline = HasStyle(style_, TFontStyle::fsUnderline);
  font.lfStrikeOut = HasStyle(style_, TFontStyle::fsStrikeOut);
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfOutPrecision = OUT_DEFAULT_PRECIS;
  font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  font.lfQuality = DEFAULT_QUALITY;
  font.lfPitchAndFamily = DEFAULT_PITCH;
  // The struct starts zeroed and at most 31 characters are copied, so a longer name is cut but
  // stays terminated.
  wcsncpy(font.lfFaceName, name_.c_str(), LF_FACESIZE - 1);
  return font;
}

HFONT TFont::Handle() const {
  if (!handle_) handle_ = SharedFont(LogFont());
  return handle_->Get();
}

namespace {

using FontKey = std::tuple<std::wstring, LONG, LONG, BYTE, BYTE, BYTE>;

// LogFont gives the remaining fields the same values every time, so these six tell its fonts
// apart.
FontKey KeyOf(const LOGFONTW& font) {
  return {font.lfFaceName, font.lfHeight, font.lfWeight, font.lfItalic, font.lfUnderline, font.lfStrikeOut};
}

}  // namespace

std::shared_ptr<const FontHandle> SharedFont(const LOGFONTW& font) {
  // The user-interface thread is the only one that makes fonts.
  static ProcessWide<std::map<FontKey, std::weak_ptr<const FontHandle>>> fonts;
  auto& cache = *fonts;
  const FontKey key = KeyOf(font);
  if (auto it = cache.find(key); it != cache.end()) {
    if (auto shared = it->second.lock()) return shared;
  }
  // Expired entries go only on a miss with 65 or more entries; live ones stay, so the map can
  // outgrow 64.
  if (cache.size() > 64) std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
  auto created = std::make_shared<const FontHandle>(CreateFontIndirectW(&font));
  // Assignment, because an expired entry may still sit under this key and an insert would leave it
  // there.
  cache[key] = created;
  return created;
}

}  // namespace forms

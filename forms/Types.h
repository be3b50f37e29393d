#pragma once
// Value types shared by the whole library: colours, alignment, modal
// results, cursors, window states and the event signatures.

#include <windows.h>

#include <cstdint>
#include <functional>

namespace forms {

class TObject;

// A colour: either an RGB value (0x00BBGGRR, as COLORREF) or a system colour,
// marked by the top byte and holding the COLOR_* index. System colours follow
// the user's theme.
using TColor = std::int32_t;
inline constexpr TColor clSysColor = static_cast<TColor>(0xFF000000);
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clBtnFace = clSysColor | COLOR_BTNFACE;
inline constexpr TColor clBtnText = clSysColor | COLOR_BTNTEXT;
inline constexpr TColor clWindow = clSysColor | COLOR_WINDOW;
inline constexpr TColor clWindowText = clSysColor | COLOR_WINDOWTEXT;
inline constexpr TColor clHighlight = clSysColor | COLOR_HIGHLIGHT;
inline constexpr TColor clHighlightText = clSysColor | COLOR_HIGHLIGHTTEXT;
inline constexpr TColor clGrayText = clSysColor | COLOR_GRAYTEXT;
inline constexpr TColor clBtnShadow = clSysColor | COLOR_BTNSHADOW;
inline constexpr TColor clBtnHighlight = clSysColor | COLOR_BTNHIGHLIGHT;
inline constexpr TColor cl3DDkShadow = clSysColor | COLOR_3DDKSHADOW;
inline constexpr TColor cl3DLight = clSysColor | COLOR_3DLIGHT;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

// The RGB value a colour stands for right now.
COLORREF ColorToRgb(TColor color);

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

struct TMargins {
  int Left = 3;
  int Top = 3;
  int Right = 3;
  int Bottom = 3;
};

// Modal results. A button with a non-zero result closes a modal form with it.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrClose = 8;

// Application-wide cursors.
using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeAll = -22;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crHourGlass = -11;

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

// Where a form opens.
enum class TPosition {
  poDesigned,        // at its layout's Left and Top
  poDefaultPosOnly,  // where the system puts new windows
  poScreenCenter,
  poMainFormCenter,  // centred over the application's main window
};

enum class TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };

enum class TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;
inline constexpr TFontStyles operator|(TFontStyle a, TFontStyle b) {
  return static_cast<unsigned>(a) | static_cast<unsigned>(b);
}
inline constexpr bool HasStyle(TFontStyles styles, TFontStyle style) {
  return (styles & static_cast<unsigned>(style)) != 0;
}

// Event signatures. The sender comes first.
using TNotifyEvent = std::function<void(TObject* Sender)>;
// Asks whether something may close; the handler sets the flag (preset to false).
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& AllowClose)>;

}  // namespace forms

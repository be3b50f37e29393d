#include "PlainProgram.h"

#include <commctrl.h>

namespace bench {
namespace {

int Scale(int value, int dpi) { return MulDiv(value, dpi, 96); }

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

LRESULT CALLBACK PlainProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CLOSE && !(GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) PostQuitMessage(0);
  return DefWindowProcW(window, msg, wParam, lParam);
}

const wchar_t* PlainClass(HINSTANCE instance) {
  static const wchar_t* name = [instance] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The program's icon, as tabdock's main window shows it.
    wc.hIcon = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                             GetSystemMetrics(SM_CYICON), LR_SHARED));
    wc.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = L"bench.Plain";
    RegisterClassExW(&wc);
    return L"bench.Plain";
  }();
  return name;
}

HWND Child(const wchar_t* cls, const wchar_t* text, DWORD style, DWORD exStyle, const RECT& place, HWND parent,
           HFONT font) {
  HWND window = CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                                place.right - place.left, place.bottom - place.top, parent, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return window;
}

// A design rectangle (at 96 DPI) at the program's density.
RECT Scaled(int x, int y, int w, int h, int dpi) {
  return {Scale(x, dpi), Scale(y, dpi), Scale(x + w, dpi), Scale(y + h, dpi)};
}

// The three child windows, as their layouts place them.
struct Kind {
  const wchar_t* caption;
  int editWidth;
  int buttonLeft;
};
constexpr Kind kKinds[] = {{L"窗口一", 121, 344}, {L"窗口二", 121, 336}, {L"窗口三", 183, 384}};

}  // namespace

PlainProgram::PlainProgram(HINSTANCE instance) : dpi_(ScreenDpi()) {
  const int dpi = dpi_;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  font_ = CreateFontW(-Scale(11, dpi), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
  tabFont_ = CreateFontW(-Scale(16, dpi), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Sans Serif");
  RECT frame{0, 0, Scale(959, dpi), Scale(602, dpi)};
  AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE);
  main_ = CreateWindowExW(WS_EX_APPWINDOW | WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT, PlainClass(instance), L"Form_main",
                          WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                          frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
  Child(L"BUTTON", L"Button1", WS_TABSTOP, 0, Scaled(72, 48, 75, 25, dpi), main_, font_);
  Child(L"BUTTON", L"Button2", WS_TABSTOP, 0, Scaled(208, 48, 75, 25, dpi), main_, font_);
  Child(L"BUTTON", L"Button3", WS_TABSTOP, 0, Scaled(328, 48, 75, 25, dpi), main_, font_);
  tabs_ = Child(WC_TABCONTROLW, L"", WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT,
                Scaled(3, 112, 953, 487, dpi), main_, tabFont_);
  RECT area;
  GetClientRect(tabs_, &area);
  SendMessageW(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  HWND navigation = CreateWindowExW(WS_EX_CONTROLPARENT, PlainClass(instance), L"导航",
                                    WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, area.left, area.top,
                                    area.right - area.left, area.bottom - area.top, tabs_, nullptr, instance, nullptr);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<wchar_t*>(L"导航");
  SendMessageW(tabs_, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  open_.push_back({-1, navigation, nullptr});
  shown_ = navigation;
  ShowWindow(main_, SW_SHOWNORMAL);
  UpdateWindow(main_);
}

PlainProgram::~PlainProgram() {
  DestroyWindow(main_);
  DeleteObject(font_);
  DeleteObject(tabFont_);
}

int PlainProgram::TabCount() const { return static_cast<int>(SendMessageW(tabs_, TCM_GETITEMCOUNT, 0, 0)); }

int PlainProgram::Selected() const { return static_cast<int>(SendMessageW(tabs_, TCM_GETCURSEL, 0, 0)); }

HWND PlainProgram::Page(int index) const {
  return index >= 0 && index < static_cast<int>(open_.size()) ? open_[static_cast<size_t>(index)].page : nullptr;
}

HWND PlainProgram::MakePage(int kind) {
  const Kind& k = kKinds[kind];
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  RECT area;
  GetClientRect(tabs_, &area);
  SendMessageW(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  HWND page = CreateWindowExW(WS_EX_CONTROLPARENT, PlainClass(instance), k.caption,
                              WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, area.left, area.top, width, height, tabs_,
                              nullptr, instance, nullptr);
  HWND form = CreateWindowExW(WS_EX_CONTROLPARENT, PlainClass(instance), k.caption,
                              WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, width, height, page,
                              nullptr, instance, nullptr);
  Child(L"STATIC", k.caption, SS_LEFT, 0, Scaled(128, 136, 36, 13, dpi_), form, font_);
  HWND edit = Child(L"EDIT", k.caption, WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                    Scaled(170, 133, k.editWidth, 21, dpi_), form, font_);
  SendMessageW(edit, EM_LIMITTEXT, 0, 0);
  Child(L"BUTTON", L"Button1", WS_TABSTOP | BS_PUSHBUTTON, 0, Scaled(k.buttonLeft, 131, 75, 25, dpi_), form, font_);
  return page;
}

void PlainProgram::Show(int kind) {
  const HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  int index = -1;
  for (size_t i = 0; i < open_.size(); ++i) {
    if (open_[i].kind == kind) index = static_cast<int>(i);
  }
  if (index < 0) {
    HWND page = MakePage(kind);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(kKinds[kind].caption);
    index = static_cast<int>(SendMessageW(tabs_, TCM_INSERTITEMW, open_.size(), reinterpret_cast<LPARAM>(&item)));
    open_.push_back({kind, page, nullptr});
  }
  Select(index);
  SetCursor(previous);
}

// Selects a tab: its page shows, the page that was shown hides and
// remembers where the focus was, and the focus goes into the new page.
void PlainProgram::Select(int index) {
  Tab& next = open_[static_cast<size_t>(index)];
  if (next.page != shown_) {
    const HWND focus = GetFocus();
    for (Tab& old : open_) {
      if (old.page == shown_ && focus && IsChild(old.page, focus)) old.lastFocus = focus;
    }
    SendMessageW(tabs_, TCM_SETCURSEL, index, 0);
    ShowWindow(next.page, SW_SHOW);
    if (shown_) ShowWindow(shown_, SW_HIDE);
    shown_ = next.page;
  }
  HWND target = next.lastFocus ? next.lastFocus : GetNextDlgTabItem(next.page, nullptr, FALSE);
  if (!target || !IsChild(next.page, target)) target = tabs_;
  SetFocus(target);
}

void PlainProgram::CloseSelected() {
  const int index = Selected();
  if (index <= 0) return;
  const HWND page = open_[static_cast<size_t>(index)].page;
  SendMessageW(tabs_, TCM_DELETEITEM, index, 0);
  open_.erase(open_.begin() + index);
  if (shown_ == page) shown_ = nullptr;
  DestroyWindow(page);
  Select(index - 1);
}

void PlainProgram::CloseAll() {
  while (open_.size() > 1) {
    Select(static_cast<int>(open_.size()) - 1);
    CloseSelected();
  }
}

void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace bench

/*
 * Builds a main window with a system tab control and keeps one page window for each tab. The
 * vector open_ runs parallel to the control's items, so every insertion or deletion must be made
 * in both, at the same index. Show and CloseSelected change the tabs and then leave the switch of
 * page and focus to Select, which keeps shown_ on the visible page. A resize reaches LayOut
 * through MainProc and raises layout_; pages not on show are sized when Select next shows them.
 * The message functions at the end serve any loop on this thread.
 */
#include "PlainProgram.h"

#include <commctrl.h>

#include <iterator>

namespace bench {
namespace {

// MulDiv rounds to the nearest whole number: 25 at 144 DPI is 37.5 and becomes 38.
int Scale(int value, int dpi) { return MulDiv(value, dpi, 96); }

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// Registers the window class on the first call and returns its name on each. Later calls do not
// run the initializer, so their instance and procedure are ignored; the callers here all pass
// MainProc.
const wchar_t* PlainClass(HINSTANCE instance, WNDPROC procedure) {
  static const wchar_t* name = [instance, procedure] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = procedure;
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
  // The control uses the font without owning it, so the font must outlive the window.
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return window;
}

// A design rectangle (at 96 DPI) at the program's density.
RECT Scaled(int x, int y, int w, int h, int dpi) {
  // The edges are scaled, not the size, so rectangles that touch in the design still touch. At 144
  // DPI a top of 131 and a height of 25 give 197 to 234, which is 37 pixels, where scaling the
  // height alone would give 38.
  return {Scale(x, dpi), Scale(y, dpi), Scale(x + w, dpi), Scale(y + h, dpi)};
}

// The three child windows, as their layouts place them.
struct Kind {
  const wchar_t* caption;
  int editWidth;
  int buttonLeft;
};
// Indexed by the `kind` that Show takes, so the order here decides which window 0, 1 and 2 open.
constexpr Kind kKinds[] = {{L"窗口一", 121, 344}, {L"窗口二", 121, 336}, {L"窗口三", 183, 384}};

}  // namespace

PlainProgram::PlainProgram(HINSTANCE instance) : dpi_(ScreenDpi()) {
  const int dpi = dpi_;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  // A negative height asks for the height of the characters, without the internal leading a
  // positive one would include.
  font_ = CreateFontW(-Scale(11, dpi), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
  tabFont_ = CreateFontW(-Scale(16, dpi), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Sans Serif");
  // The design size is that of the client area; the frame and title bar are added around it.
  RECT frame{0, 0, Scale(959, dpi), Scale(602, dpi)};
  AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE);
  main_ = CreateWindowExW(WS_EX_APPWINDOW | WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT, PlainClass(instance, MainProc),
                          L"Form_main", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                          frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
  Child(L"BUTTON", L"Button1", WS_TABSTOP, 0, Scaled(72, 48, 75, 25, dpi), main_, font_);
  Child(L"BUTTON", L"Button2", WS_TABSTOP, 0, Scaled(208, 48, 75, 25, dpi), main_, font_);
  Child(L"BUTTON", L"Button3", WS_TABSTOP, 0, Scaled(328, 48, 75, 25, dpi), main_, font_);
  tabsPlace_ = Scaled(3, 112, 953, 487, dpi);
  tabs_ = Child(WC_TABCONTROLW, L"", WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, tabsPlace_,
                main_, tabFont_);
  // MainProc finds the program through this pointer and skips LayOut while it is null. It is set
  // once tabs_ exists, because LayOut moves that control.
  SetWindowLongPtrW(main_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  RECT area;
  GetClientRect(tabs_, &area);
  SendMessageW(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  HWND navigation = CreateWindowExW(WS_EX_CONTROLPARENT, PlainClass(instance, MainProc), L"导航",
                                    WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, area.left, area.top,
                                    area.right - area.left, area.bottom - area.top, tabs_, nullptr, instance, nullptr);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<wchar_t*>(L"导航");
  SendMessageW(tabs_, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  open_.push_back({-1, navigation, nullptr, layout_});
  // The navigation page is created visible and its tab is the first, so shown_ is set by hand
  // instead of through Select.
  shown_ = navigation;
  ShowWindow(main_, SW_SHOWNORMAL);
  UpdateWindow(main_);
}

PlainProgram::~PlainProgram() {
  // Destroying the main window takes the tab control, pages and fields with it. The fonts go
  // afterwards, since the controls use them until then.
  DestroyWindow(main_);
  DeleteObject(font_);
  DeleteObject(tabFont_);
}

int PlainProgram::TabCount() const { return static_cast<int>(SendMessageW(tabs_, TCM_GETITEMCOUNT, 0, 0)); }

int PlainProgram::Selected() const { return static_cast<int>(SendMessageW(tabs_, TCM_GETCURSEL, 0, 0)); }

HWND PlainProgram::Page(int index) const {
  return index >= 0 && index < static_cast<int>(open_.size()) ? open_[static_cast<size_t>(index)].page : nullptr;
}

RECT PlainProgram::PageArea() const {
  RECT area;
  GetClientRect(tabs_, &area);
  SendMessageW(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  return area;
}

// Creates an empty page at the current page area, as a child of the tab control. Without
// WS_VISIBLE in `visible` it stays hidden until Select shows it.
HWND PlainProgram::MakePageWindow(const wchar_t* caption, DWORD visible) {
  const RECT area = PageArea();
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  return CreateWindowExW(WS_EX_CONTROLPARENT, PlainClass(instance, MainProc), caption,
                         WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | visible, area.left, area.top,
                         area.right - area.left, area.bottom - area.top, tabs_, nullptr, instance, nullptr);
}

// Builds a hidden page that holds one form filling it, with the label, field and button on the
// form. Size relies on the form being the page's first child. WS_EX_CONTROLPARENT on both page and
// form lets the search for a tab stop go down to the controls.
HWND PlainProgram::MakePage(int kind) {
  const Kind& k = kKinds[kind];
  HWND page = MakePageWindow(k.caption, 0);
  RECT size;
  GetClientRect(page, &size);
  HWND form = CreateWindowExW(WS_EX_CONTROLPARENT, PlainClass(GetModuleHandleW(nullptr), MainProc), k.caption,
                              WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, size.right, size.bottom,
                              page, nullptr, GetModuleHandleW(nullptr), nullptr);
  Child(L"STATIC", k.caption, SS_LEFT, 0, Scaled(128, 136, 36, 13, dpi_), form, font_);
  HWND edit = Child(L"EDIT", k.caption, WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                    Scaled(170, 133, k.editWidth, 21, dpi_), form, font_);
  // Zero does not forbid typing: it raises the field's limit to the largest the control allows.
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
    // The tab goes in at the end, where push_back puts its entry, so both get the same index. With
    // the navigation tab alone that index is 1.
    index = static_cast<int>(SendMessageW(tabs_, TCM_INSERTITEMW, open_.size(), reinterpret_cast<LPARAM>(&item)));
    open_.push_back({kind, page, nullptr, layout_});
  }
  Select(index);
  SetCursor(previous);
}

// Switches to a tab that must exist in open_. When its page is already on show, only the focus is
// set again.
void PlainProgram::Select(int index) {
  Tab& next = open_[static_cast<size_t>(index)];
  if (next.page != shown_) {
    // Read before any page is hidden, because hiding the old page can move the focus away from the
    // control to be remembered.
    const HWND focus = GetFocus();
    const int selected = Selected();
    if (selected >= 0) {
      Tab& old = open_[static_cast<size_t>(selected)];
      // After CloseSelected shown_ is null, so no tab passes for the one being left and no focus
      // is recorded for it.
      if (old.page == shown_ && focus && IsChild(old.page, focus)) old.lastFocus = focus;
    }
    // TCM_SETCURSEL sends the parent no selection notification, so the pages have to be switched
    // here.
    SendMessageW(tabs_, TCM_SETCURSEL, index, 0);
    // A resize while the page was hidden left its sizedFor behind layout_; sizing it before it
    // shows avoids a view at the old size.
    if (next.sizedFor != layout_) Size(next);
    // Shown before the old page is hidden, so that the page area is not bare in between.
    ShowWindow(next.page, SW_SHOW);
    if (shown_) ShowWindow(shown_, SW_HIDE);
    shown_ = next.page;
  }
  // A page without a remembered focus starts at its first control with WS_TABSTOP, which on a page
  // of a kind is the field.
  HWND target = next.lastFocus ? next.lastFocus : GetNextDlgTabItem(next.page, nullptr, FALSE);
  // The navigation page has no controls, so the focus falls back to the tab control. The same
  // happens when the window found is not inside the page.
  if (!target || !IsChild(next.page, target)) target = tabs_;
  SetFocus(target);
}

void PlainProgram::CloseSelected() {
  const int index = Selected();
  // Index 0 is the navigation tab and -1 means that no tab is selected; neither is closed. From 1
  // up, index - 1 is a valid tab to select afterwards.
  if (index <= 0) return;
  const HWND page = open_[static_cast<size_t>(index)].page;
  SendMessageW(tabs_, TCM_DELETEITEM, index, 0);
  open_.erase(open_.begin() + index);
  // Cleared before the page is destroyed, so that Select does not try to hide a window that is
  // gone.
  if (shown_ == page) shown_ = nullptr;
  DestroyWindow(page);
  Select(index - 1);
}

void PlainProgram::AddTab(const std::wstring& caption) {
  HWND page = MakePageWindow(caption.c_str(), 0);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<wchar_t*>(caption.c_str());
  SendMessageW(tabs_, TCM_INSERTITEMW, open_.size(), reinterpret_cast<LPARAM>(&item));
  // Kind -2 matches no kind that Show looks for, and it tells Size that the page holds no form.
  open_.push_back({-2, page, nullptr, layout_});
}

void PlainProgram::CloseTab(int index) {
  // The selected tab is refused because its page is the one in shown_, and nothing here picks a
  // successor. Closing a tab before the selected one moves later entries down by one in both the
  // control and open_.
  if (index <= 0 || index >= static_cast<int>(open_.size()) || index == Selected()) return;
  const HWND page = open_[static_cast<size_t>(index)].page;
  SendMessageW(tabs_, TCM_DELETEITEM, index, 0);
  open_.erase(open_.begin() + index);
  DestroyWindow(page);
}

// Changes the text of the tab alone; the page window keeps the caption it was created with.
void PlainProgram::Rename(int index, const std::wstring& caption) {
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<wchar_t*>(caption.c_str());
  SendMessageW(tabs_, TCM_SETITEMW, index, reinterpret_cast<LPARAM>(&item));
}

std::wstring PlainProgram::Caption(int index) const {
  wchar_t text[256] = L"";
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = static_cast<int>(std::size(text));
  SendMessageW(tabs_, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item));
  // The control may point pszText at its own text instead of filling the buffer, so the result is
  // read through the item. The buffer holds 255 characters and the terminator.
  return item.pszText;
}

RECT PlainProgram::TabRect(int index) const {
  RECT rect{};
  SendMessageW(tabs_, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
  return rect;
}

// The tab control creates this child for its arrows when the tabs do not fit in the row, so null
// means that there is nothing to scroll.
HWND PlainProgram::UpDown() const { return FindWindowExW(tabs_, nullptr, UPDOWN_CLASSW, nullptr); }

int PlainProgram::FirstVisible() const {
  const HWND arrows = UpDown();
  // The arrows' position is the index of the first tab shown. LOWORD drops the high word, where
  // UDM_GETPOS reports an error.
  return arrows ? LOWORD(SendMessageW(arrows, UDM_GETPOS, 0, 0)) : 0;
}

// What the arrows do when one is clicked: the tab control scrolls by a tab.
void PlainProgram::ScrollByOne(bool forward) {
  const HWND arrows = UpDown();
  if (!arrows) return;
  const int first = LOWORD(SendMessageW(arrows, UDM_GETPOS, 0, 0));
  if (!forward && first == 0) return;
  // Sends what the arrows send on a click, with the new position in the high word: from first tab
  // 4, forward asks for 5 and back for 3.
  SendMessageW(tabs_, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, forward ? first + 1 : first - 1),
               reinterpret_cast<LPARAM>(arrows));
}

int PlainProgram::LastFirstVisible() const {
  const HWND arrows = UpDown();
  if (!arrows || !IsWindowVisible(arrows)) return 0;
  int last = 0;
  SendMessageW(arrows, UDM_GETRANGE32, 0, reinterpret_cast<LPARAM>(&last));
  return last;
}

int PlainProgram::TabUnderPointer() const {
  TCHITTESTINFO hit{};
  GetCursorPos(&hit.pt);
  ScreenToClient(tabs_, &hit.pt);
  return static_cast<int>(SendMessageW(tabs_, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
}

void PlainProgram::LayOut() {
  RECT client;
  GetClientRect(main_, &client);
  const int margin = Scale(3, dpi_);
  const int height = tabsPlace_.bottom - tabsPlace_.top;
  // The control keeps its height and stays at the bottom, and its width follows the window. At 96
  // DPI a client area of 959 by 602 gives 3, 112, 956, 599, the place set in the constructor, so
  // the first WM_SIZE at that size changes nothing.
  const RECT place{margin, client.bottom - margin - height, client.right - margin, client.bottom - margin};
  if (EqualRect(&place, &tabsPlace_)) return;
  tabsPlace_ = place;
  // Makes the sizedFor of every page out of date at once; Size brings a page up to date again.
  ++layout_;
  SetWindowPos(tabs_, nullptr, place.left, place.top, place.right - place.left, height, SWP_NOZORDER | SWP_NOACTIVATE);
  // Only the page on show is sized now; the others are as they are shown.
  const int selected = Selected();
  if (selected < 0) return;
  Size(open_[static_cast<size_t>(selected)]);
}

// A page fills the tab control's page area, and a window of a kind its page.
void PlainProgram::Size(Tab& tab) {
  const RECT area = PageArea();
  SetWindowPos(tab.page, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  // Only pages of a kind hold a form; the navigation page (-1) and added pages (-2) have no child
  // to size.
  if (tab.kind >= 0) {
    SetWindowPos(GetWindow(tab.page, GW_CHILD), nullptr, 0, 0, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  tab.sizedFor = layout_;
}

LRESULT CALLBACK PlainProgram::MainProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Pages and forms share this procedure with the main window, so WS_CHILD is tested to keep their
  // own WM_SIZE from starting a layout.
  if ((msg == WM_CLOSE || msg == WM_SIZE) && !(GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) {
    if (msg == WM_CLOSE) PostQuitMessage(0);
    auto* program = reinterpret_cast<PlainProgram*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (msg == WM_SIZE && program) program->LayOut();
  }
  return DefWindowProcW(window, msg, wParam, lParam);
}

void PlainProgram::CloseAll() {
  while (open_.size() > 1) {
    // CloseSelected works on the selected tab, so the last one is selected first. Each pass
    // removes one entry, down to the navigation tab at index 0.
    Select(static_cast<int>(open_.size()) - 1);
    CloseSelected();
  }
}

void HandleMessage(MSG& msg) {
  // The keys go to the dialog manager of their top-level window first, so
  // that Tab moves between the controls of the main window and of the page
  // on show, as in any window of controls. No other message needs it, and
  // none pays for it.
  if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
    const HWND window = GetAncestor(msg.hwnd, GA_ROOT);
    // A nonzero result means the dialog manager has already dealt with the key; dispatching it
    // again would handle it twice.
    if (window && IsDialogMessageW(window, &msg)) return;
  }
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) HandleMessage(msg);
}

}  // namespace bench

#pragma once
// A page control: an ordered list of pages with a row of tabs above them.
// Only the active page is shown. The tabs can carry close buttons, and every
// close asks OnClose first.

#include <unordered_map>
#include <vector>

#include "forms/WinControl.h"

namespace forms {
class TForm;
class TFormClass;
}  // namespace forms

namespace tabs {

class TRzTabSheet;
class TTabStrip;

// Where the keyboard's focus goes when a page comes forward.
enum class PageFocus {
  // Into the page, to the control that had it last there (see MoveFocusInto).
  FollowsPage,
  // To the row of tabs, on the page's tab.
  OnTabs,
};

struct TTabTextColors {
  forms::TColor Selected = forms::clBtnText;
  forms::TColor Unselected = forms::clBtnText;
};

class TRzPageControl : public forms::TWinControl {
 public:
  FORMS_CLASS_INFO
  static void DescribeProperties(forms::PropertyTable& table);

  explicit TRzPageControl(forms::TComponent* owner);
  ~TRzPageControl() override;

  // Makes a new page, owned by this control, and appends it as the last
  // page: empty, with an empty caption, not active. (A page a layout builds
  // belongs to the layout's form, and joins the control its block names as
  // its parent.)
  TRzTabSheet& AddPage();
  // Docks a form into a new last page, which becomes active: `open`, a form
  // open elsewhere (taken from its owner; the page owns it from then on), or
  // else a new form of `formClass` built in the page. The form fills the
  // page without a frame, and the tab shows its caption. Should anything
  // fail, the control is left as it was (an open form back with its owner,
  // floating) and the error goes on to the caller.
  forms::TForm& DockNewPage(const forms::TFormClass& formClass, forms::TForm* open = nullptr);

  // What a page tells its control: its caption or colour changed.
  void PageRenamed(const TRzTabSheet& page);
  void PageRecoloured();

  int PageCount() const noexcept { return static_cast<int>(pages_.size()); }
  // The page at a place; throws for a place beyond the pages.
  TRzTabSheet* Pages(int index) const;
  // The same, for a place known to be one of the pages.
  TRzTabSheet* PageAt(int index) const noexcept { return pages_[static_cast<size_t>(index)]; }
  int IndexOfPage(const TRzTabSheet* page) const noexcept;

  // The active page, the one shown; but while OnClose is asked about a page
  // in the background, that page (see BackgroundCloseQuery).
  TRzTabSheet* ActivePage() const noexcept { return closing_ ? closing_ : active_; }
  // The page on screen, whatever OnClose is asked about.
  TRzTabSheet* ShownPage() const noexcept { return active_; }
  void SetActivePage(TRzTabSheet* page);
  // The active page's position, or -1. Setting an index outside
  // 0 .. PageCount()-1 leaves no page active.
  int ActivePageIndex() const noexcept { return IndexOfPage(ActivePage()); }
  void SetActivePageIndex(int index);
  // Makes a page of this control the active one, the focus going as asked.
  void ActivatePage(TRzTabSheet& page, PageFocus focus);

  // Closes the active page if OnClose allows it (AllowClose starts false):
  // the page is destroyed with everything it owns, and the page before it
  // becomes active (the first page when it was the first). Does nothing when
  // no page is active. True when the page went.
  bool CloseActivePage();
  // Closes a page of this control if OnClose allows it. The active page goes
  // as with CloseActivePage; any other page goes from the background, and
  // the active page stays active with the focus where it was.
  //
  // OnClose answers for the active page, and handlers decide by it (see
  // BackgroundCloseQuery). True when the page went.
  bool ClosePage(TRzTabSheet& page);
  // Closes these pages of this control one by one, in this order, each as
  // ClosePage closes it (a page OnClose refuses stays); pages gone meanwhile
  // are passed over. The active page, if it is among them, goes last: the
  // pages before it go from the background, and only one page comes forward
  // at the end, the one that would have come had they all gone in order.
  void ClosePages(const std::vector<TRzTabSheet*>& pages);
  // Whether OnClose would let the page go now. It is asked as ClosePage asks
  // it, about a page in the background too, and nothing closes.
  bool CanClosePage(TRzTabSheet& page);

  bool ShowCloseButton() const noexcept { return showCloseButton_; }
  void SetShowCloseButton(bool value);
  bool ShowCloseButtonOnActiveTab() const noexcept { return showCloseButtonOnActiveTab_; }
  void SetShowCloseButtonOnActiveTab(bool value);
  bool BoldCurrentTab() const noexcept { return boldCurrentTab_; }
  void SetBoldCurrentTab(bool value);
  const TTabTextColors& TextColors() const noexcept { return textColors_; }
  void SetTextColors(const TTabTextColors& colors);
  bool UseColoredTabs() const noexcept { return useColoredTabs_; }
  void SetUseColoredTabs(bool value);
  bool ShowFocusRect() const noexcept { return showFocusRect_; }
  void SetShowFocusRect(bool value);
  // The tab row's height, in device pixels.
  int FixedDimension() const noexcept { return fixedDimension_; }
  void SetFixedDimension(int height);

  // The row of tabs (for tests and screen readers).
  TTabStrip& Strip() const noexcept { return *strip_; }
  // Where pages go, in client coordinates.
  RECT PageArea() const;

  forms::TCloseQueryEvent OnClose;
  forms::TNotifyEvent OnChange;

  bool DialogKey(const forms::KeyPress& key) override;
  // The row and the page on screen are regions of their own.
  void AddFocusRegions(std::vector<forms::TWinControl*>& regions) override;
  void ScaleForDpi(int newDpi) override;
  void Loaded() override;

 protected:
  void CreateParams(forms::WindowParams& params) override;
  void WndProc(forms::Message& message) override;
  void AlignControls() override;
  void FontChanged() override;
  void Teardown() noexcept override {
    OnClose = nullptr;
    OnChange = nullptr;
  }
  // The one way in for a page, whoever owns it: it becomes the last page,
  // hidden, in the place pages go, before its window is made.
  void ChildJoined(forms::TWinControl& child) override;
  // The one way out: when it was active, the page before becomes active and
  // takes the focus if the focus is inside the control. The page's windows
  // are still there: had they gone, the focus would have gone with them.
  void ChildLeaving(forms::TWinControl& child) noexcept override;

 private:
  // While one lives, OnClose is being asked about a page in the background,
  // and ActivePage() reports that page. OnClose answers for the active page,
  // and handlers decide by it (a rule such as "every page but the first may
  // close" reads ActivePageIndex): so that they decide about the page that
  // would close, it is the one reported.
  // Nothing else changes: the page is not shown, the focus does not move and
  // OnChange does not fire. Nowhere else does ActivePage() differ from the
  // page on screen.
  class BackgroundCloseQuery;
  // True when `window` is this control's window or inside it.
  bool Holds(HWND window) const;
  // Asks OnClose about a page; true when it lets the page go.
  bool AskClose(TRzTabSheet& page);
  void Activate(TRzTabSheet* next, PageFocus focus);
  void WmPaint();
  // `focus`: the window that had the focus before the page came forward.
  void MoveFocusInto(TRzTabSheet* page, HWND focus, bool focusWasInside);

  std::vector<TRzTabSheet*> pages_;
  // Each page's place in pages_, so that finding it, as every question about
  // the active page does, takes no search.
  std::unordered_map<const TRzTabSheet*, int> places_;
  TRzTabSheet* active_ = nullptr;
  // The page in the background that OnClose is being asked about, or null.
  TRzTabSheet* closing_ = nullptr;
  forms::Owned<TTabStrip> strip_;
  bool showCloseButton_ = false;
  bool showCloseButtonOnActiveTab_ = false;
  bool boldCurrentTab_ = false;
  TTabTextColors textColors_;
  bool useColoredTabs_ = false;
  bool showFocusRect_ = true;
  int fixedDimension_;
};

}  // namespace tabs

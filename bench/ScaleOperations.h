#pragma once
// The operations of the scale benchmark: what a page control does with n
// pages, the same on either side, at any n. Each starts from a row of n
// pages (the navigation page first) in a known state, which Prepare sets up
// without being timed or counted.

#include <memory>
#include <string>

#include "Side.h"

struct IAccessible;

namespace bench {

enum class ScaleOperation {
  AddAtEnd,
  AddAndCloseAll,
  SelectNeighbour,
  SelectFar,
  CloseActiveLast,
  CloseActiveMiddle,
  CloseBackground,
  Rename,
  Resize,
  MouseMove,
  HoverAcross,
  PaintRow,
  ScrollByOne,
  // A key pressed in the text field of window one's page, which is the last
  // of the n pages and the active one: Tab, and a character.
  TabKey,
  TypeCharacter,
  ReadAll,
};
constexpr ScaleOperation kScaleOperations[] = {
    ScaleOperation::AddAtEnd,        ScaleOperation::AddAndCloseAll,  ScaleOperation::SelectNeighbour,
    ScaleOperation::SelectFar,       ScaleOperation::CloseActiveLast, ScaleOperation::CloseActiveMiddle,
    ScaleOperation::CloseBackground, ScaleOperation::Rename,          ScaleOperation::Resize,
    ScaleOperation::MouseMove,       ScaleOperation::HoverAcross,     ScaleOperation::PaintRow,
    ScaleOperation::ScrollByOne,     ScaleOperation::TabKey,          ScaleOperation::TypeCharacter,
    ScaleOperation::ReadAll};
const char* Describe(ScaleOperation operation);
// A short name, for markers.
const char* KeyOf(ScaleOperation operation);
// Whether the plain peer runs it too (it has no screen reader's object).
bool BothSides(ScaleOperation operation);
// Whether one run does n times the work of the others (adding n pages and
// closing them, reading every tab): such runs are fewer.
bool WholeRow(ScaleOperation operation);

enum class Captions { Alike, Distinct, Long };
constexpr Captions kCaptions[] = {Captions::Alike, Captions::Distinct, Captions::Long};
const char* Describe(Captions captions);
const char* KeyOf(Captions captions);

// The caption of the `serial`th page made.
std::wstring CaptionOf(Captions captions, int serial);

// Where a run starts from, on one side: n pages of one kind of caption.
struct ScaleCase {
  Captions captions;
  int pages;
};

// What an operation keeps between runs: the captions' count, which way the
// last run went, the points it moves the mouse between, and what the side
// showed before the run where the run is to change it.
struct ScaleState {
  int runs = 0;
  POINT screen[2]{};                    // where the mouse goes, on the screen
  int tabAt[2]{};                       // and the tab at each point
  SIZE window{};                        // the main window's size before resizing
  int rowWidth = 0;                     // and the row's
  RECT row{};                           // the row of tabs, in its window
  COLORREF unpainted = 0;               // what the row shows where nothing painted it
  int firstVisible = 0;                 // the first tab shown before scrolling
  int lastFirstVisible = 0;             // and the last tab that can come first
  std::shared_ptr<IAccessible> reader;  // the row's screen-reader object
  int answered = 0;                     // the screen-reader calls the last run had answered
  HWND field = nullptr;                 // the active page's text field
  HWND button = nullptr;                // and the button after it
  std::wstring text;                    // the field's text before typing
};

// Sets the side to `pages` pages of these captions, `active` the active one,
// adding pages at the end and closing them from the end.
void Settle(Side& side, const ScaleCase& scale, int pages, int active);

// Sets the side to `pages` pages of these captions and the operation's start.
void Prepare(Side& side, ScaleOperation operation, const ScaleCase& scale, ScaleState& state);

// Runs the operation once (without handling the messages it leaves) and
// says what it must have done: the number of pages and the active page, and
// what else the operation is there to change, as the side must show it
// afterwards.
struct ScaleOutcome {
  int pages;
  int active;
  std::wstring text{};    // the renamed tab's caption; the field's text after typing
  SIZE window{};          // the main window's size after resizing
  int rowWidth = 0;       // and the row's, laid out again to fit
  POINT pointer{};        // where the pointer is after moving
  int tab = -1;           // and the tab it is over
  int firstVisible = -1;  // the first tab shown after scrolling
  int answered = 0;       // the screen-reader calls answered
  HWND focus = nullptr;   // the control with the focus after Tab
};
ScaleOutcome Run(Side& side, ScaleOperation operation, const ScaleCase& scale, ScaleState& state);
// Stops the benchmark when the side does not show what the run must have
// done, read from the side after the run.
void Check(Side& side, ScaleOperation operation, const ScaleCase& scale, const ScaleState& state,
           const ScaleOutcome& expected);

// How many screen-reader calls one reading of the row makes.
int ReaderCalls(const ScaleCase& scale);

}  // namespace bench

#include "Side.h"

#include <cstdio>

#include "Operations.h"

namespace bench {

void Activate(Side& side) {
  SetForegroundWindow(side.MainWindow());
  side.Pump();
  // After other programs have come and gone, Wine can leave the window that
  // was in front there, though it says the request succeeded: the request
  // is made again until the window is in front.
  for (int attempt = 0; GetForegroundWindow() != side.MainWindow(); ++attempt) {
    if (attempt == 50) Abort("%s: the main window does not come to the front", side.Name());
    Sleep(10);
    SetForegroundWindow(side.MainWindow());
    side.Pump();
  }
  RedrawWindow(side.MainWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  side.Pump();
}

}  // namespace bench

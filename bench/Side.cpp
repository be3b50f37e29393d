#include "Side.h"

namespace bench {

void Activate(Side& side) {
  SetForegroundWindow(side.MainWindow());
  side.Pump();
  RedrawWindow(side.MainWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  side.Pump();
}

}  // namespace bench

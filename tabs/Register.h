#pragma once

namespace tabs {

// Makes the pack's classes known to layouts. Call once at start-up.
void RegisterTabComponents();

}  // namespace tabs

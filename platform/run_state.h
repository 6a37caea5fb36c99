#pragma once

namespace platform {

// Static state the game keeps for one run of the app (static slots, per-run
// sets). Each piece registers its reset once; every new App calls them all,
// so tests in one process never see each other's state.
class OnNewRun {
 public:
  explicit OnNewRun(void (*reset)());
  static void resetAll();
};

}  // namespace platform

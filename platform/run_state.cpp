#include "platform/run_state.h"

#include <vector>

namespace platform {

static std::vector<void (*)()>& resets() {
  static std::vector<void (*)()> r;
  return r;
}

OnNewRun::OnNewRun(void (*reset)()) {
  resets().push_back(reset);
}

void OnNewRun::resetAll() {
  for (auto* r : resets()) r();
}

}  // namespace platform

/*
 * Keeps one process-wide list of reset callbacks, filled by OnNewRun's constructors and run in
 * registration order by resetAll.
 */
#include "platform/run_state.h"

#include <vector>

namespace platform {

namespace {

struct Reset {
  void (*plain)();
  void (*withContext)(void*);
  void* context;
};

std::vector<Reset>& resets() {
  // Built on first use, so static OnNewRun objects in other source files can register whatever the
  // initialisation order.
  static std::vector<Reset> r;
  return r;
}

}  // namespace

OnNewRun::OnNewRun(void (*reset)()) {
  resets().push_back({reset, nullptr, nullptr});
}

OnNewRun::OnNewRun(void (*reset)(void*), void* context) {
  resets().push_back({nullptr, reset, context});
}

void OnNewRun::resetAll() {
  for (const Reset& r : resets()) {
    if (r.plain)
      r.plain();
    else
      r.withContext(r.context);
  }
}

}  // namespace platform

#pragma once

#include <string>
#include <vector>

#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/run_state.h"

namespace Quillbrook {

// Fills its bar over `delay`, then opens the next scene. On the launch screen
// (build index 1) it asks for the app-open ad; elsewhere it carries the
// interstitial, medium rectangle and top banners of a scene change.
class loadingscreen : public platform::Component {
 public:
  static inline platform::Slot<loadingscreen> instance;

  platform::Ref<platform::Text> loadingBar;
  float delay = 0;
  float onLaunchDealy = 0;
  platform::Ref<platform::Image> loadingFill;
  platform::Ref<platform::Image> BG;
  std::vector<std::string> BGs;  // sprite names, shown in turn across loads
  bool OnetimeShowAppOpen = false;
  // Whether every screen ends in "GamePlay" (a remote switch). Set by the
  // remote holder as it wakes; without one none does. It outlives runs.
  static inline bool (*sceneSwitch)() = nullptr;

  void awake() override;
  void start() override;

 private:
  platform::Routine Progress();
};

}  // namespace Quillbrook

#pragma once

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/run_state.h"

namespace Zorvat::RudezaGame {

// The gameplay scene's hub; dies with its scene.
class LevelManager : public platform::Component {
 public:
  static inline platform::Ref<LevelManager> instance;

  bool PopupOn = false;
  platform::Ref<platform::Object> GameObjectivePanel;
  platform::Ref<platform::Object> Cutscene;
};

inline const platform::OnNewRun kLevelManagerRun{[] { LevelManager::instance.reset(); }};

}  // namespace Zorvat::RudezaGame

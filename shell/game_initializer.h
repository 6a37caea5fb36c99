#pragma once

#include "platform/object.h"

// Start-up timer of the entry scene: moves on to the launch loading screen
// when nothing has done so first.
class GameInitializer : public platform::Component {
 public:
  int NextSceneIndex = 1;

  // Set by whichever path first asks for the launch loading screen (this
  // timer or the update check), so the entry scene is left once.
  static bool EntrySceneLeft;

  void start() override;
  void LoadScene();
};

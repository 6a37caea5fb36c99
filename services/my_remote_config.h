#pragma once

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/run_state.h"

// The remote-switch holder; readers test that it exists first.
class MyRemoteConfig : public platform::Component {
 public:
  static inline platform::Ref<MyRemoteConfig> Instance;

  // Forces every loading screen to end in "GamePlay".
  bool SceneSwitch = false;
  // An ad when the player gets into a car that is not owned.
  bool CarEnterAdSwitch = false;
  // An interstitial when the player gets out of a car.
  bool CarExitAdSwitch = false;
  // An interstitial when a mission call is accepted, and when one is declined.
  bool MissionPassAdSwitch = false;
  bool MissionDeclineAdSwitch = false;
  // Mission calls off.
  bool HideMissionPopupSwitch = false;
};

inline const platform::OnNewRun kMyRemoteConfigRun{[] { MyRemoteConfig::Instance.reset(); }};

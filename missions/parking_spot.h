#pragma once

#include <cstdint>

#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"

// A marked box in the world: the player's car that stays in it, outside
// missions and popups, is paid through the mission system's parking popup;
// the spot then hides and comes back 60 s after that popup closed.
class ParkingSpot : public platform::Component {
 public:
  float Timer = 0;      // game seconds the current stay has lasted
  float StayTimer = 5;  // seconds of stay that park
  bool Parked = false;  // paid, waiting for the respawn
  float ResetTimer = 0;
  bool StartReseting = false;
  platform::Ref<platform::BoxCollider> Trigger;  // taken at start
  platform::Ref<platform::Object> ParkUi;
  platform::Ref<platform::Image> Fill;     // the stay's gauge
  platform::Ref<platform::Renderer> Mesh;  // taken at start
  bool inSpot = false;                     // a stay is being counted
  bool onetime = false;                    // the gauge was reset for this stay

  void start() override;
  void update() override;
  void onTriggerStay(platform::Collider& other) override;
  void onTriggerExit(platform::Collider& other) override;

  void MissionCompleted();
  platform::Routine _winDelay();
  // The shared popup's handlers, wired to this spot by _winDelay.
  void CloseResultPanel();
  void ParkingNothanksPress();
  void ParkingTwoXButton();
  void RewardTwoXSuccess();  // acts only on this spot's open popup, once

 private:
  void SwitchSpot(bool on);
  // The popup's serial when this spot opened it: a late 2x reward finds the
  // popup closed or answering another spot.
  std::uint64_t popup_ = 0;
  bool noPopup_ = false;  // the scene has no popup to pay through
};

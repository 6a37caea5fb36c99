#pragma once

#include <vector>

#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/run_state.h"
#include "platform/tween.h"

class TouchInputButton;

namespace Zorvat::RudezaGame {

class DummyCar;

// The gameplay scene's hub: its shared references and state, the device-tiered
// start-up, the fuel drain, the NOS button and the speed gauge. Dies with its
// scene.
class LevelManager : public platform::Component {
 public:
  static inline platform::Slot<LevelManager> instance;
  // Gauge levels at which the low-fuel and low-health blinking starts.
  static constexpr float kLowFuel = 0.1f;
  static constexpr float kLowDamage = 0.2f;

  // Hub and scene set-up.
  platform::Ref<platform::Object> Env;         // the static world; switched on at wake-up
  platform::Ref<platform::Object> trafic;      // the traffic spawner's holder
  platform::Ref<platform::Object> _carCamera;  // the car camera rig, on while driving
  platform::Ref<platform::Object> PauseScreen;
  bool PopupOn = false;  // a refill or mission popup is open: no fuel drain, no hits
  platform::Ref<platform::Object> VehicleUIComponents;  // the driving HUD, shown in a car
  platform::Ref<platform::Object> GameObjectivePanel;
  platform::Ref<platform::VehicleCamera> car_camera;
  platform::Ref<platform::Object> carController;     // the touch driving controls
  platform::VehicleSettings* CarSettings = nullptr;  // the run's settings asset
  // On the walking character; its far clip follows the tier.
  platform::Ref<platform::Camera> WalkCamera;
  platform::Ref<platform::Camera> DriveCamera;
  platform::Ref<platform::TrafficSpawner> Spawner;

  // Walking character.
  platform::Ref<platform::Object> Corvin;
  platform::Ref<platform::Object> corvinCamera;
  platform::Ref<platform::Object> corvinUi;  // the on-foot controls
  platform::Ref<platform::Object> Dog;  // the dog in the world; hidden when a pet is swapped in

  // Cars.
  int CarNumber1 = 0;                                    // the first of the two random parked cars
  platform::Ref<platform::VehicleController> activeCar;  // the car being driven, else empty
  std::vector<platform::Template> cars;                  // drivable, by car id
  std::vector<platform::Template> dummyCars;             // parked, by car id
  std::vector<platform::Template> FreedummyCars;  // the cars a collection mission may put out
  std::vector<platform::Ref<platform::Object>>
      dummyCarMarker;                // 0: the chosen car; 1 and 2: the random ones
  platform::Ref<DummyCar> dummyCar;  // the parked car in reach
  // The parked car the driven one came from; keeps its gauges.
  platform::Ref<DummyCar> drivenDummyCar;
  bool CarEnter = false;  // the player is in a car
  // The driven car's engine, registered as it starts.
  platform::Ref<platform::VehicleEngine> CarEngine;

  // Buttons and driving HUD.
  platform::Ref<platform::Object> GetinBtn;
  platform::Ref<platform::Image> GetinCarPng;  // pictures the get-in button takes
  platform::Ref<platform::Object> SwitchCarBtn;
  platform::Ref<platform::Image> carSwitchPng;
  platform::Ref<platform::Object> GetOutBtn;
  platform::Ref<platform::Image> GetOutCarPng;
  platform::Ref<platform::Image> SpeedFill;
  platform::Ref<platform::Button> CarResetBtn;
  bool AllowReset = false;                     // set: a reset is blocked
  int ResetCounter = 0;                        // resets since the last interstitial
  platform::Ref<platform::Object> CarRampPng;  // the ramp button's picture, in a car
  platform::Ref<platform::Object> JumpButton;
  std::vector<platform::Ref<TouchInputButton>> DriveBtns;  // released together when inputs stop

  // Fuel and damage.
  platform::Ref<platform::Image> FuelBar;
  platform::Ref<platform::Object> FuelWarning;
  bool onetimefuelwarning = false;               // the empty-tank popup has opened for this tank
  platform::Ref<platform::Object> ContinueFuel;  // shown when the refill animation ends
  platform::Ref<platform::Image> FuelFillPng;
  platform::Ref<platform::Animator> lowFuelAnim;
  bool onetimeFuelAnimPlay = false;  // the low-fuel blinking has started
  platform::Ref<platform::Image> DamageBar;
  platform::Ref<platform::Object> DamageWarning;
  bool onetimeDamagewarning = false;  // the wrecked-car popup has opened for this car
  platform::Ref<platform::Object> ContinueDamage;
  platform::Ref<platform::Image> DamageFillPng;
  platform::Ref<platform::Animator> lowDamageAnim;
  bool onetimeDamageAnimPlay = false;              // the low-health blinking has started
  platform::Ref<platform::Image> LowDamagePngCar;  // the low-health picture, in a car
  platform::Ref<platform::Object> AdPannel;        // the frame of both refill popups
  platform::Ref<platform::Object> AdPopupFuel;
  platform::Ref<platform::Object> AdPopupDamage;
  platform::Ref<platform::Object> AdNotready;  // shown when no rewarded ad is ready
  bool rewardBool = false;                     // the open refill popup is the fuel one
  bool onetimeRewardAd = false;                // a rewarded refill is on its way

  // NOS and effects.
  // Reward effects; MoneyParticle is the car's in a car.
  platform::Ref<platform::Object> MoneyAnim;
  platform::Ref<platform::Object> MoneyParticle;
  platform::Ref<platform::Object> MoneyParticleCar;
  platform::Ref<platform::Object> nosParticles;  // the NOS flames in use: the car's once in a car
  platform::Ref<platform::Object> nosParticlesCar;
  platform::Ref<platform::Image> NosFill;
  bool onetimeNosReset = false;  // NOS is burning; watched until it runs out
  int NosCounter = 2;            // NOS charges left before the ad offer
  platform::Ref<platform::Text> CarNosCounterText;
  platform::Ref<platform::Object> CarNosAdText;  // "Watch Ad for NOS", once the charges are gone

  // Speed camera reward.
  // The speed camera's reading, shown as it flashes.
  platform::Ref<platform::Object> speedCheckObject;
  platform::Ref<platform::Text> speedCheckText;
  platform::Ref<platform::Object> SpeedPanel;
  platform::Ref<platform::Text> CurrentSpeed;
  bool CorrectSpeed = false;  // the last speed camera caught the car fast enough
  platform::Ref<platform::Text> SpeedRewardText;
  int SpeedRewardAmount = 0;
  platform::Ref<platform::Object> SpeedTwoXButton;
  platform::Ref<platform::Object> SpeedNothanksButton;
  platform::Ref<platform::Object> SpeedContinueButton;
  platform::Ref<platform::Object> SpeedRewardTakenText;
  platform::Ref<platform::Image> SpeedRewardTwoXTimerFill;

  // Wasted sequence and intro cutscene.
  platform::Ref<platform::Object> WastedPanelPlayer;
  platform::Ref<platform::Object> WastedPanelCar;
  platform::Ref<platform::Object> WastedPanel;  // the player or car one, whichever applies now
  platform::Ref<platform::Object> WastedCameraPlayer;
  platform::Ref<platform::Object> WastedCameraCar;
  platform::Ref<platform::Object> WastedCamera;  // likewise, the camera the wasted filters go on
  platform::Ref<platform::Object> BlackScreen;  // covers the cuts of the cutscene and mission moves
  platform::Ref<platform::Object> Cutscene;     // the intro cutscene, skippable for a rewarded ad

  // Missions, stunt jumps and the ramp.
  platform::Ref<platform::Object> CarJumpSpawnPos;  // where a stunt-jump mission puts the car
  bool OnetimeJump = false;                         // a stunt jump is running
  platform::Tween DistanceTween;                    // the car camera's
  platform::Tween HeightTween;
  platform::Ref<platform::Object> InstantiatedRamp;  // the ramp placed with the ramp button
  platform::Ref<platform::Object> RampButton;
  bool AllowRampButton = false;  // set: the ramp button waits for NOS to end
  int RampAdCounter = 2;         // ramps left before the ad offer
  platform::Ref<platform::Text> RampCounterText;
  platform::Ref<platform::Object> RampCounterAD;
  platform::Ref<platform::Object> RampRemaining;

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  void DisableInputs();
  void NosOff();
  void NosInput();
  void NosFromAD();
  void AddCoins();
  void SpawnDummyVehicles();

  // Refill popups, car reset, wasted sequence and intro cutscene.
  void OpenAdpopup(bool reward);
  void ShowAD();
  void Success();
  void NoPress();
  void playsound();
  void FuelSuccess();
  void DamageSuccess();
  void Failed();
  void CarReset();
  platform::Routine _ResetDelay();
  void WastedFunction();
  void CutsceneStart();
  void SkipCutscene();
  void CutsceneEnd();

  // The driven car's engine and drag, as the popups and the engine buttons
  // leave them; nothing on foot.
  void RestartEngine();
  void StopEngine();

 private:
  void DrainFuel();
  void WatchNos();
  void ShowSpeed();
  void SetResetButtons(bool interactable);
  platform::Routine _Wasted();
  platform::Routine _CutsceneStart();
  platform::Routine _CutsceneEnd();
};

}  // namespace Zorvat::RudezaGame

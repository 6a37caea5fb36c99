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
  platform::Ref<platform::Object> Env;
  platform::Ref<platform::Object> trafic;
  platform::Ref<platform::Object> _carCamera;
  platform::Ref<platform::Object> PauseScreen;
  bool PopupOn = false;
  platform::Ref<platform::Object> VehicleUIComponents;
  platform::Ref<platform::Object> GameObjectivePanel;
  platform::Ref<platform::VehicleCamera> car_camera;
  platform::Ref<platform::Object> carController;
  platform::VehicleSettings* CarSettings = nullptr;  // the run's settings asset
  platform::Ref<platform::Camera> WalkCamera;
  platform::Ref<platform::Camera> DriveCamera;
  platform::Ref<platform::TrafficSpawner> Spawner;

  // Walking character.
  platform::Ref<platform::Object> Corvin;
  platform::Ref<platform::Object> corvinCamera;
  platform::Ref<platform::Object> corvinUi;
  platform::Ref<platform::Object> Dog;

  // Cars.
  int CarNumber1 = 0;
  platform::Ref<platform::VehicleController> activeCar;
  std::vector<platform::Template> cars;       // drivable, by car id
  std::vector<platform::Template> dummyCars;  // parked, by car id
  std::vector<platform::Template> FreedummyCars;
  std::vector<platform::Ref<platform::Object>> dummyCarMarker;
  platform::Ref<DummyCar> dummyCar;  // the parked car in reach
  platform::Ref<DummyCar> drivenDummyCar;
  bool CarEnter = false;
  platform::Ref<platform::VehicleEngine> CarEngine;

  // Buttons and driving HUD.
  platform::Ref<platform::Object> GetinBtn;
  platform::Ref<platform::Image> GetinCarPng;
  platform::Ref<platform::Object> SwitchCarBtn;
  platform::Ref<platform::Image> carSwitchPng;
  platform::Ref<platform::Object> GetOutBtn;
  platform::Ref<platform::Image> GetOutCarPng;
  platform::Ref<platform::Image> SpeedFill;
  platform::Ref<platform::Button> CarResetBtn;
  bool AllowReset = false;  // set: a reset is blocked
  int ResetCounter = 0;
  platform::Ref<platform::Object> CarRampPng;
  platform::Ref<platform::Object> JumpButton;
  std::vector<platform::Ref<TouchInputButton>> DriveBtns;

  // Fuel and damage.
  platform::Ref<platform::Image> FuelBar;
  platform::Ref<platform::Object> FuelWarning;
  bool onetimefuelwarning = false;
  platform::Ref<platform::Object> ContinueFuel;
  platform::Ref<platform::Image> FuelFillPng;
  platform::Ref<platform::Animator> lowFuelAnim;
  bool onetimeFuelAnimPlay = false;
  platform::Ref<platform::Image> DamageBar;
  platform::Ref<platform::Object> DamageWarning;
  bool onetimeDamagewarning = false;
  platform::Ref<platform::Object> ContinueDamage;
  platform::Ref<platform::Image> DamageFillPng;
  platform::Ref<platform::Animator> lowDamageAnim;
  bool onetimeDamageAnimPlay = false;
  platform::Ref<platform::Image> LowDamagePngCar;
  platform::Ref<platform::Object> AdPannel;
  platform::Ref<platform::Object> AdPopupFuel;
  platform::Ref<platform::Object> AdPopupDamage;
  platform::Ref<platform::Object> AdNotready;
  bool rewardBool = false;
  bool onetimeRewardAd = false;

  // NOS and effects.
  platform::Ref<platform::Object> MoneyAnim;
  platform::Ref<platform::Object> MoneyParticle;
  platform::Ref<platform::Object> MoneyParticleCar;
  platform::Ref<platform::Object> nosParticles;
  platform::Ref<platform::Object> nosParticlesCar;
  platform::Ref<platform::Image> NosFill;
  bool onetimeNosReset = false;
  int NosCounter = 2;
  platform::Ref<platform::Text> CarNosCounterText;
  platform::Ref<platform::Object> CarNosAdText;

  // Speed camera reward.
  platform::Ref<platform::Object> speedCheckObject;
  platform::Ref<platform::Text> speedCheckText;
  platform::Ref<platform::Object> SpeedPanel;
  platform::Ref<platform::Text> CurrentSpeed;
  bool CorrectSpeed = false;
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
  platform::Ref<platform::Object> WastedPanel;
  platform::Ref<platform::Object> WastedCameraPlayer;
  platform::Ref<platform::Object> WastedCameraCar;
  platform::Ref<platform::Object> WastedCamera;
  platform::Ref<platform::Object> BlackScreen;
  platform::Ref<platform::Object> Cutscene;

  // Missions, stunt jumps and the ramp.
  platform::Ref<platform::Object> CarJumpSpawnPos;
  bool OnetimeJump = false;
  platform::Tween DistanceTween;  // the car camera's
  platform::Tween HeightTween;
  platform::Ref<platform::Object> InstantiatedRamp;
  platform::Ref<platform::Object> RampButton;
  bool AllowRampButton = false;  // set: the ramp button waits for NOS to end
  int RampAdCounter = 2;
  platform::Ref<platform::Text> RampCounterText;
  platform::Ref<platform::Object> RampCounterAD;
  platform::Ref<platform::Object> RampRemaining;

  void awake() override;
  void start() override;
  void update() override;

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

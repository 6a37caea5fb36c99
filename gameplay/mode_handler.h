#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "gameplay/cam_data.h"
#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/run_state.h"

class dogController;
class PathDrawer;

namespace Zorvat::RudezaGame {

class DummyCar;

// The player's mode in the gameplay scene: on foot, or driving a car that
// stands in for a parked one.
class ModeHandler : public platform::Component {
 public:
  static inline platform::Slot<ModeHandler> Instance;
  // The walking music and ambience have been started in this visit.
  static bool OnetimePlayerAmbience;
  // Decimal ids of the cars whose entry rewarded ad has paid, for this run.
  static std::set<std::string> unlockedCarIds;

  bool carEnter = false;   // touched a parked car while driving
  bool UserInCar = false;  // the player is driving
  // Highlights of the pause menu's graphics choices and control schemes.
  std::vector<platform::Ref<platform::Object>> GraphicsPressBtns;
  std::vector<platform::Ref<platform::Object>> ControlsPressBtns;
  platform::VehicleSettings* CarSettings = nullptr;  // the run's settings asset
  int GraphicId = 0;                                 // the highlighted choices
  int ControlId = 0;
  platform::Ref<platform::Animator> DropdownAnim;
  platform::Ref<platform::Object> DropDownBtn;
  platform::Ref<platform::Object> DropUpBtn;
  bool allowGraphicDropDown = false;
  platform::Ref<platform::Animator> VolumeDropdownAnim;
  platform::Ref<platform::Object> VolumeDropDownBtn;
  platform::Ref<platform::Object> VolumeDropUpBtn;
  bool allowVolumeDropDown = false;
  platform::Ref<platform::Object> GraphicDropDownPNG;
  platform::Ref<platform::Object> VolumeDropDownPNG;
  platform::Ref<platform::Object> HomeButton;
  platform::Ref<platform::VehicleCamera> vehicleCam;  // the car camera the camera button moves
  std::vector<CamData> CarCams;                       // by car id

 private:
  bool changecam = false;          // the far camera is in use
  bool allowCameraChange = false;  // set: a camera move is running

 public:
  platform::Ref<platform::Object> MobilePannel;
  platform::Ref<platform::Object> MainMenuMobile;
  platform::Ref<platform::Object> CarPurchaseMobile;
  int CarSpawnID = 0;
  platform::Ref<platform::Object> CarSpawnPos;
  platform::Ref<platform::Object> AdPopupMobile;
  platform::Ref<platform::Object> RewardPannelMobile;
  platform::Ref<platform::Object> SpawnCar;
  platform::Ref<platform::Object> RaycastPoint;
  platform::Ref<platform::Object> SpawnText;
  int CarID = 0;  // id of the car being driven
  platform::Ref<platform::Object> RadioBG;
  std::vector<platform::Ref<platform::Object>> Tracks;
  platform::Ref<platform::Object> OffText;
  platform::Ref<platform::Object> RedRadio;
  platform::Ref<platform::Object> RedLeft;
  platform::Ref<platform::Object> RedRight;
  int RadioCounter = 0;
  float jumpForce = 0;
  platform::Ref<platform::TrafficSpawner> Spawner;  // follows the walking or the car camera
  platform::Ref<platform::Object> DestructionParticles;
  std::vector<platform::Template> DestroyedVehilces;
  bool interstitialBool = false;                   // unlocked parked cars show the ad label
  platform::Ref<platform::Object> CarEnterAdText;  // labels on the get-in button
  platform::Ref<platform::Object> CarEnterVipText;
  platform::Ref<platform::Object> TwoXbtn;
  float TwoXtimer = 0;
  platform::Ref<platform::Image> TwoXFillbar;
  platform::Ref<dogController> Animal;                   // the companion now following the player
  std::vector<platform::Ref<platform::Object>> Animals;  // the pets, by pet id
  // The idle animals in the world, by pet id.
  std::vector<platform::Ref<platform::Object>> DummyAnimals;
  int AnimalID = 0;  // the pet offered by the idle animal in reach
  platform::Ref<platform::Object> AnimalShiftBtn;
  platform::Ref<PathDrawer> Path;  // the route line; starts at the walker or the car

 private:
  bool oneTimeRewardedAd = false;
  bool onetimeRampSpwanBool = false;
  bool oneTimeDog = false;  // a pet has been swapped in once
  // Bumped at each opening and close of the speed panel, so that a late 2x
  // reward finds its panel gone; set once its reward has doubled.
  std::uint64_t speedPanel_ = 0;
  bool speedDoubled_ = false;

 public:
  void awake() override;
  void start() override;

  // true: into the parked car in reach (or its offer when locked); false: out.
  void SwitchControll(bool type);
  void EnterCar();
  void CarEnterAd();
  void ShowInapp();
  void setupSwitchCar();
  void setup();
  void engineOff();
  void engineOn();
  platform::Routine _Engineoff();
  void onGameObjectiveClose();
  void CameraChange();  // near and far car camera
  void Throw();         // the companion fetches a ball
  void GetAnimal();     // the swap button: a rewarded ad, then animalSuccess
  void animalSuccess();

  // The car radio: on at the end of a car entry, off when getting out.
  void RadioOn();
  void RadioOff();
  void NextSong();
  void PrevSong();
  // The pause menu; every way out of it goes through Resume.
  void Pause();
  void Resume();
  void Restart();
  // The in-game settings, the twin of the main menu's.
  void onControlPress(int id);
  void onGraphicPress(int id);
  void GraphicDropDown();
  void GraphicDropUp();
  void VolumeDropDown();
  void VolumeDropUp();
  platform::Routine _GraphicDropDownDelay();
  platform::Routine _GraphicDropUpDelay();
  platform::Routine _VolumeDropDownDelay();
  platform::Routine _VolumeDropUpDelay();

  // Driving extras: the money pickup's 2x button, the phone that delivers a
  // parked car or pays for an ad, the ramp and the jump.
  void update() override;  // the 2x button's countdown
  void TwoXPress();
  void TwoXsuccess();  // also the 2x reward action
  void MobileOpen();
  void CarSelect(int CarId);
  platform::Routine _SpawnDelay();
  void RewardGetCar();
  void RewardOpenMobile();
  void ShowRewardMobile();
  void CashRewardSuccessMobile();
  void MobilePanelClose();
  void SpawnRamp();
  void RampRewardFromAd();
  platform::Routine _RampDelay();
  void Jump();
  void JumpButtonOn();

  // The speed-camera reward panel; opened by the capture display's flash.
  void SpeedCameraUI();
  void SpeedTwoXButton();
  void RewardTwoXSuccess();  // acts only on the open panel, once
  void SpeedNothanksPress();
  void SpeedCameraUIOFF();
  platform::Routine _SpeedCameraOFFDelay();

 private:
  void EntryAd(DummyCar& car);
  // The dial stands on a station (not off).
  bool RadioPlaysStation() const;
  void ShowDial();
  void SetStation();  // the music slot plays the dial's station
  bool HasTableEntries(int id) const;
  void ExitCar();
};

}  // namespace Zorvat::RudezaGame

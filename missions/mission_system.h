#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/run_state.h"

class CarSlot;
class PathDrawer;

// The mission director of the gameplay scene: the phone call that offers a
// mission, its start behind the black screen, the running clock, the result
// panel and its payout.
class MissionSystem : public platform::Component {
 public:
  enum class MissionType : int {
    SpeedCheck = 0,
    StuntJump = 1,
    CarsCollection = 2,
    CarsBlast = 3,
    Checkpoints = 4
  };

  struct Mission {
    MissionType type = MissionType::SpeedCheck;
    std::string description;
    float duration = 0;
    int objectiveCount = 0;
    float targetSpeed = 0;
    platform::Ref<platform::Object> Destination;
    platform::Ref<platform::Object> CheckpointParent;
    platform::Ref<platform::Object> CheckpointMission;
    platform::Ref<platform::Object> StartLocation;
  };

  static inline platform::Slot<MissionSystem> Instance;
  // A mission is running (false without a mission system).
  static bool MissionRunning() { return Instance && Instance->isMissionActive; }
  // From the accept (behind the black screen) until the result panel closes.
  static bool MissionUnderway() {
    return Instance && (Instance->isMissionActive || Instance->starting_);
  }
  // The last mission offered is a car collection; no mission offered yet is not.
  static bool CollectingCars() {
    return Instance && Instance->currentMission &&
           Instance->currentMission->type == MissionType::CarsCollection;
  }

  platform::Ref<platform::Object> missionPopupPanel;
  platform::Ref<platform::Text> missionDescriptionText;
  platform::Ref<platform::Button> acceptButton;
  platform::Ref<platform::Button> rejectButton;
  platform::Ref<platform::Object> missionActivePanel;
  platform::Ref<platform::Text> objectiveText;
  platform::Ref<platform::Text> timerText;
  platform::Ref<platform::Object> missionResultPanel;
  platform::Ref<platform::Button> okButton;
  platform::Ref<platform::Text> MissionRewardText;
  int MissionRewardAmount = 0;  // paid when the result panel closes; doubled by 2x
  platform::Ref<platform::Object> MissionTwoXButton;
  platform::Ref<platform::Object> MissionNothanksButton;
  platform::Ref<platform::Object> MissionContinueButton;
  platform::Ref<platform::Object> MissionRewardTakenText;
  platform::Ref<platform::Image> MissionRewardTwoXTimerFill;
  platform::Ref<platform::Object> ParkingMissionResultPopup;
  platform::Ref<platform::Text> ParkingRewardText;
  int ParkingRewardAmount = 0;
  platform::Ref<platform::Object> ParkingTwoXButton;
  platform::Ref<platform::Object> ParkingNothanksButton;
  platform::Ref<platform::Object> ParkingContinueButton;
  platform::Ref<platform::Object> ParkingRewardTakenText;
  platform::Ref<platform::Image> ParkingRewardTwoXTimerFill;
  platform::Ref<platform::Button> ParkingokButton;
  platform::Ref<platform::Text> resultText;
  platform::Ref<platform::Text> ProgressText;
  std::vector<platform::Ref<platform::Object>> Checkpoints;         // checkpoint sets, by set
  std::vector<platform::Ref<platform::Object>> CheckpointMissions;  // their route markers, by set
  std::vector<platform::Ref<platform::Object>> startLocations;
  // Where a car to fetch is put, by home slot.
  std::vector<platform::Ref<platform::Object>> CarDestinations;
  // The running set's checkpoints still ahead.
  std::vector<platform::Ref<platform::Object>> CurrentCheckpoints;
  std::vector<std::shared_ptr<Mission>> availableMissions;
  // The last mission offered, running or not; empty before the first call.
  std::shared_ptr<Mission> currentMission;
  float popupTimer = 0;      // game time since the last call
  float popupShowTimer = 0;  // the interval between calls
  float missionTimer = 0;    // seconds left of the running mission
  bool isMissionActive = false;
  std::optional<MissionType> lastMissionType;
  int currentObjectiveCount = 0;                 // progress toward the objective count
  bool MissionPopup = false;                     // a call is showing
  bool Jumped = false;                           // a stunt jump was made during the mission
  bool CarCollected = false;                     // the fetched car reached its home slot
  bool CheckpointPassed = false;                 // a checkpoint was passed, not yet counted
  bool CarBlasted = false;                       // a traffic car was wrecked during the mission
  bool DestroyMission = false;                   // a wreck mission runs: traffic hits count
  platform::Ref<PathDrawer> path;                // the route line to the mission's destination
  platform::Ref<platform::Object> SpawnedDummy;  // the parked car put out to fetch
  std::vector<platform::Ref<CarSlot>> CarSlots;
  std::vector<platform::Ref<CarSlot>> AvailableSlot;  // home slots still empty
  platform::Ref<platform::Object> CurrentSlot;        // the slot the fetched car goes to
  bool PlayerPickedCar = false;                       // the player has got into the car to fetch
  bool MissionSuccess = false;                        // the result being shown is a win

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  void ShowMissionPopup();
  void AcceptMission();
  void RejectMission();
  // Chooses the home slot for the fetched car; the player has just got in.
  void CarCollectionParking();
  platform::Routine _StartDelay();

  void UpdateMissionUI();
  void CheckMissionProgress();
  void MissionFailed();
  void MissionCompleted();
  platform::Routine _winDelay();
  // The 2x button's handler; the field of the same name is the button's object.
  void MissionTwoXButtonPress();
  void RewardTwoXSuccess();
  void MissionNothanksPress();
  void CloseResultPanel();

 private:
  enum class Outcome { None, Won, Failed };

  void BuildCatalogue();
  // The missions a call may offer: those of another kind than the last accepted.
  std::vector<std::shared_ptr<Mission>> Drawable() const;
  void ShowCollectedCars();
  void Ring();
  void RunMission();
  void Win(const char* event);
  void OpenResult();
  void ResumeSounds();
  void WireClose();

  bool starting_ = false;  // accepted, not yet active: no call may ring
  Outcome outcome_ = Outcome::None;
  // Bumped at each result panel and close, so a late 2x reward finds its
  // panel gone and does nothing.
  std::uint64_t resultSerial_ = 0;
  bool doubled_ = false;
};

// A payout's opening: the game slows to `timeScale`, the money animation
// plays and the success sound sounds.
void PlayWinFeedback(float timeScale);

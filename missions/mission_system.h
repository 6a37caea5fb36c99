#pragma once

#include <memory>
#include <string>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/run_state.h"

// The mission director of the gameplay scene. Only what the open world reads
// of it so far: the running flag, the offered mission and the collection pick-up.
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

  static inline platform::Ref<MissionSystem> Instance;

  // The last mission offered, running or not; empty before the first call.
  std::shared_ptr<Mission> currentMission;
  bool isMissionActive = false;
  bool PlayerPickedCar = false;

  // Chooses the home slot for a fetched car; the home slots are not built yet.
  void CarCollectionParking() {}
};

inline const platform::OnNewRun kMissionSystemRun{[] { MissionSystem::Instance.reset(); }};

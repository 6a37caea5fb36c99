#include "scenes/gameplay_missions.h"

#include <functional>
#include <string>
#include <vector>

#include "gameplay/level_manager.h"
#include "missions/car_slot.h"
#include "missions/checkpoint.h"
#include "missions/count_up_number.h"
#include "missions/jump_missions.h"
#include "missions/mission_system.h"
#include "missions/path_drawer.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "scenes/gameplay_world.h"
#include "scenes/kit.h"
#include "scenes/reward_panel.h"
#include "shell/coins.h"
#include "shell/world.h"

using namespace platform;
using Zorvat::RudezaGame::LevelManager;

namespace scenes {

namespace {

constexpr float kCountDuration = 1;  // seconds of game time per reward count

// Checkpoint sets: a start pose and checkpoints every kCheckpointSpacing
// metres ahead of it, on open ground away from the traffic loop.
struct CheckpointSet {
  Vec3 start;
  float heading;  // degrees about the vertical
  int count;
};
const CheckpointSet kCheckpointSets[] = {
    {{70, 0, -20}, 0, 5}, {{-160, 0, -20}, 0, 6}, {{-100, 0, -80}, 90, 7}};
constexpr float kCheckpointSpacing = 35;
constexpr Vec3 kCheckpointGate{14, 5, 3};  // wide across the road, deep enough for a fast car
// A road marker stands a little past each checkpoint and stays when it is passed.
constexpr float kMarkerPast = 8;

// Home slots in a row south-east of the start, clear of its barrier, and the
// far places where a car to fetch is put, one per slot.
const Vec3 kHomeSlotPositions[kHomeSlots] = {
    {10, 0, -30}, {16, 0, -30}, {22, 0, -30}, {28, 0, -30}, {34, 0, -30}};
constexpr Vec3 kHomeSlotBox{4, 3, 6};
const Vec3 kCarDestinationPositions[kHomeSlots] = {
    {100, 0, 100}, {-130, 0, 150}, {100, 0, -100}, {-150, 0, -120}, {0, 0, 180}};

// The stunt run: a start point facing a ramp trigger, then a gap in the
// ground colliders; over the gap the ground probe finds nothing.
constexpr Vec3 kJumpStart{150, 0, -160};
constexpr Vec3 kRamp{150, 0, -125};
constexpr Vec3 kRampTrigger{20, 3, 2};
constexpr float kGapX0 = 140, kGapX1 = 160;   // across the run
constexpr float kGapZ0 = -110, kGapZ1 = -95;  // along it
const Vec3 kStuntProps[] = {{144, 0, -118}, {156, 0, -118}};

// The ground the probes see: its top a little below the plane that holds
// bodies up, so that nothing resting on the plane touches it.
constexpr float kWorldHalf = 300;
constexpr float kGroundTop = -0.05f;
constexpr float kGroundDepth = 1;

void groundBox(Object& root, const std::string& name, float x0, float x1, float z0, float z1) {
  Object& o = Object::create(name, &root);
  o.setLayer(world::kGroundLayer);
  o.transform().setPosition({(x0 + x1) * 0.5f, kGroundTop - kGroundDepth * 0.5f, (z0 + z1) * 0.5f});
  o.addComponent<BoxCollider>().size = {x1 - x0, kGroundDepth, z1 - z0};
}

void buildGround() {
  Object& root = Object::create("Ground");
  const float h = kWorldHalf;
  groundBox(root, "GroundWest", -h, kGapX0, -h, h);
  groundBox(root, "GroundEast", kGapX1, h, -h, h);
  groundBox(root, "GroundSouth", kGapX0, kGapX1, -h, kGapZ0);
  groundBox(root, "GroundNorth", kGapX0, kGapX1, kGapZ1, h);
}

void buildPanels(MissionSystem& missions, Object& canvas) {
  Ref<MissionSystem> director(&missions);

  Object& call = child(canvas, "missionPopupPanel", false);
  cover(call);
  missions.missionPopupPanel = call;
  missions.missionDescriptionText = text(call, "missionDescriptionText");
  missions.acceptButton = button(call, "acceptButton");
  missions.rejectButton = button(call, "rejectButton");

  Object& running = child(canvas, "missionActivePanel", false);
  missions.missionActivePanel = running;
  missions.objectiveText = text(running, "objectiveText");
  missions.timerText = text(running, "timerText");
  Object& progress = child(running, "ProgressBar");
  missions.ProgressText = text(progress, "ProgressText");

  Object& result = child(canvas, "missionResultPanel", false);
  cover(result);
  missions.missionResultPanel = result;
  missions.resultText = text(result, "resultText");
  RewardPanel reward =
      rewardPanel(result, "Mission", bindRef(director, &MissionSystem::MissionTwoXButtonPress),
                  bindRef(director, &MissionSystem::MissionNothanksPress), {});
  missions.MissionRewardText = reward.figure;
  missions.MissionRewardTwoXTimerFill = reward.ring;
  missions.MissionTwoXButton = reward.twoX;
  missions.MissionNothanksButton = reward.noThanks;
  // The continue control holds the close button; the director wires it itself.
  missions.MissionContinueButton = reward.carryOn;
  missions.okButton = button(*reward.carryOn, "okButton");
  missions.MissionRewardTakenText = reward.taken;
}

void buildCheckpointSets(MissionSystem& missions) {
  Object& root = Object::create("CheckpointSets");
  for (size_t s = 0; s < std::size(kCheckpointSets); ++s) {
    const CheckpointSet& set = kCheckpointSets[s];
    const std::string n = std::to_string(s);
    const Quat heading = Quat::euler(0, set.heading, 0);
    Object& parent = placeFacing("Checkpoints" + n, set.start, set.heading, &root);
    parent.setActive(false);
    std::vector<Object*> trail;
    for (int i = 0; i < set.count; ++i) {
      const Vec3 at = set.start + heading * Vec3{0, 0, kCheckpointSpacing * float(i + 1)};
      Object& checkpoint =
          placeFacing("Checkpoint" + n + "_" + std::to_string(i), at, set.heading, &parent);
      checkpoint.setActive(false);
      trigger(checkpoint, "Gate", kCheckpointGate).addComponent<Checkpoint>();
      trail.push_back(&checkpoint);
      placeFacing("CheckpointRoute" + n + "_" + std::to_string(i),
                  at + heading * Vec3{0, 0, kMarkerPast}, set.heading, &root);
    }
    missions.Checkpoints.emplace_back(&parent);
    Object& route = placeFacing("CheckpointMission" + n, set.start, set.heading, &root);
    route.setActive(false);
    missions.CheckpointMissions.emplace_back(&route);
    Object& startAt = placeFacing("StartLocation" + n, set.start, set.heading, &root);
    missions.startLocations.emplace_back(&startAt);
    // The arrows show with the set's mission object, from its start through
    // its checkpoints (the set's own children are its checkpoints).
    trail.insert(trail.begin(), &startAt);
    addArrowTrail(route, "ArrowTrail" + n, trail);
  }
}

void buildHomeSlots(MissionSystem& missions) {
  Object& root = Object::create("Home");
  for (int i = 0; i < kHomeSlots; ++i) {
    const std::string n = std::to_string(i);
    Object& slotObject = placeFacing("CarSlot" + n, kHomeSlotPositions[i], 0, &root);
    triggerBox(slotObject, kHomeSlotBox);
    auto& slot = slotObject.addComponent<CarSlot>();
    slot.id = i;
    slotObject.setActive(false);  // shown when it is the delivery slot
    missions.CarSlots.emplace_back(&slot);

    Object& destination = placeFacing("CarDestination" + n, kCarDestinationPositions[i], 0, &root);
    child(destination, "Marker");
    destination.setActive(false);
    missions.CarDestinations.emplace_back(&destination);
  }
}

void buildStuntRun(LevelManager& level, JumpMissions& jumps) {
  Object& root = Object::create("StuntRun");
  level.CarJumpSpawnPos = placeFacing("CarJumpSpawnPos", kJumpStart, 0, &root);
  Object& ramp = placeFacing("Ramp", kRamp, 0, &root);
  trigger(ramp, "RampTrigger", kRampTrigger).setTag(world::kJumpTag);
  for (size_t i = 0; i < std::size(kStuntProps); ++i)
    jumps.Stunts.emplace_back(
        &placeFacing("StuntProp" + std::to_string(i), kStuntProps[i], 0, &root));
}

}  // namespace

MissionSystem& addMissions(LevelManager& level, Object& canvas, PathDrawer& route) {
  buildGround();

  Object& director = Object::create("MissionSystem");
  auto& missions = director.addComponent<MissionSystem>();
  missions.popupShowTimer = kMissionCallInterval;
  missions.path = route;
  director.addComponent<CountUpNumberMission>().countDuration = kCountDuration;
  buildPanels(missions, canvas);
  // The wallet on screen: a paid reward shows there the frame after the close.
  Object& coins = child(canvas, "Coins");
  coins.addComponent<Text>();
  coins.addComponent<Zorvat::RudezaGame::Coins>();
  buildCheckpointSets(missions);
  buildHomeSlots(missions);

  Object& tracker = Object::create("JumpMissions");
  auto& jumps = tracker.addComponent<JumpMissions>();
  Object* hud = level.VehicleUIComponents.get();
  Object& jumpTexts = child(hud ? *hud : canvas, "JumpTexts");
  // Both change every frame of a jump.
  jumps.TextJumpHeight = text(jumpTexts, "TextJumpHeight", "", true, false);
  jumps.TextJumpDistance = text(jumpTexts, "TextJumpDistance", "", true, false);
  buildStuntRun(level, jumps);
  return missions;
}

}  // namespace scenes

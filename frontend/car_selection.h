#pragma once

#include <string>
#include <vector>

#include "frontend/showroom.h"
#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/render.h"
#include "platform/run_state.h"

// Marks a showroom car template.
class CarSelectionCars : public platform::Component {
 public:
  bool purchasable = false;  // sold by offers, never for coins
  int InappId = 0;           // whose watched-ads count is "RewardScene" + InappId
};

// A car's four stats, each a bar fill from 0 to 1.
struct CarProperties {
  float CarSpeed = 0;
  float CarHandling = 0;
  float CarBrake = 0;
  float CarAcceleration = 0;
};

namespace Zorvat::RudezaGame {

// The garage of the "MainMenu" scene: one car at a time on its showroom spot,
// with the buttons that fit it. Arrays are indexed by the garage index, the
// car id of the gameplay scenes.
class CarSelection : public Showroom {
 public:
  CarSelection();

  static inline platform::Slot<CarSelection> Instance;  // claimed on waking when empty

  std::vector<platform::Template> Cars;  // each carries a CarSelectionCars
  std::vector<platform::Ref<platform::Object>> CarPositions;
  std::vector<std::string> CarNames;
  platform::Ref<platform::Text> carNameText;
  platform::Ref<platform::Text> RewardSeenText;
  std::vector<int> NumberofAds;  // rewarded ads that unlock each car
  int RewardCounter = 0;         // unlock presses in this visit, on any car
  platform::Ref<CarSelectionCars> currentActiveCar;
  std::vector<CarProperties> CarSpecs;
  platform::Ref<platform::Image> CarPower;
  platform::Ref<platform::Image> CarSpeed;
  platform::Ref<platform::Image> CarAcceleration;
  platform::Ref<platform::Image> CarBrake;
  platform::Ref<platform::Renderer> EnvLight;  // its material 3 takes the car's colour
  std::vector<platform::Color> CarColors;
  std::vector<platform::Ref<platform::Renderer>> DiscoLights;
  platform::Ref<platform::Text> PowerText;
  platform::Ref<platform::Text> SpeedText;
  platform::Ref<platform::Text> AccelerationText;
  platform::Ref<platform::Text> BrakeText;
  platform::Ref<platform::Text> TotalProperties;

  void awake() override;  // claims Instance
  void start() override;  // once the scene has woken: shows the stored car, wires the arrows

  // The offer panels call it too.
  void SetupButtons() override;
  void buyWithAds();
  void TestDrive();  // testDriveBtn: a drive after an ad
  void TestDriveReward();
  void Drive();

 private:
  bool CheckSetUp();
  void ShowCar();
  void Browse(int step) override;
  std::string ownedKey(int index) const override;
  void GoDriving(const std::string& event, bool testDrive);
  bool lightReady_ = false;
  platform::Ref<platform::Object> shownCar_;
};

}  // namespace Zorvat::RudezaGame

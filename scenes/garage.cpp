/*
 * Builds the garage: a showroom of cars, lights and a camera in the scene, and a hidden panel on
 * the canvas, both wired to one CarSelection component. The component comes first, because the
 * showroom fills its per-car lists and the panel's buttons bind to its methods. Car data flows
 * from the kCars table into those lists, where the car id is the index throughout. The free-coins
 * popup is written against the base Showroom, so the mask stand builds its own copy with the same
 * function and another prefix.
 */
#include "scenes/garage.h"

#include <functional>
#include <string>
#include <utility>

#include "frontend/camera_rotate.h"
#include "frontend/car_selection.h"
#include "frontend/showroom.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/kit.h"
#include "services/store.h"
#include "shell/game_manager.h"
#include "shell/world.h"

using namespace platform;
using Zorvat::RudezaGame::CarSelection;
using Zorvat::RudezaGame::Showroom;

namespace scenes {

namespace {

// One entry per car id of the gameplay scenes. Car 1 costs no more than the
// first-launch coins and one free 1000, so a new player can buy it at once.
struct ShowroomCar {
  const char* name;
  // In coins; car 0 costs nothing, and no later row is cheaper than the one before it.
  int price;
  int ads;  // rewarded ads that unlock it
  CarProperties stats;
  Color color;
};
// A row's position is its car id, so a row inserted in the middle renumbers every car after it.
// Row 1, for example, is the Sparrow GT at 1000 coins or 3 ads.
const ShowroomCar kCars[] = {
    {"Rudeza Hatch", 0, 0, {0.4f, 0.5f, 0.4f, 0.3f}, {0.9f, 0.9f, 0.9f, 1}},
    {"Sparrow GT", 1000, 3, {0.5f, 0.5f, 0.45f, 0.4f}, {0.2f, 0.6f, 1, 1}},
    {"Kestrel R", 2500, 3, {0.55f, 0.6f, 0.5f, 0.5f}, {1, 0.3f, 0.2f, 1}},
    {"Falcon S", 4000, 4, {0.6f, 0.55f, 0.55f, 0.55f}, {1, 0.8f, 0.1f, 1}},
    {"Raven V8", 6000, 4, {0.65f, 0.6f, 0.6f, 0.65f}, {0.3f, 0.3f, 0.3f, 1}},
    {"Osprey Turbo", 8000, 5, {0.7f, 0.65f, 0.6f, 0.7f}, {0.1f, 0.8f, 0.4f, 1}},
    {"Condor RS", 10000, 5, {0.75f, 0.7f, 0.65f, 0.75f}, {0.6f, 0.2f, 0.9f, 1}},
    {"Phoenix", 15000, 6, {0.8f, 0.75f, 0.7f, 0.8f}, {1, 0.5f, 0, 1}},
    {"Griffin", 20000, 6, {0.85f, 0.8f, 0.75f, 0.85f}, {0, 0.9f, 0.9f, 1}},
    {"Wyvern", 25000, 7, {0.95f, 0.85f, 0.8f, 0.9f}, {0.9f, 0.1f, 0.5f, 1}},
    {"Basilisk", 30000, 7, {0.9f, 0.9f, 0.8f, 0.9f}, {0.4f, 0.9f, 0.2f, 1}},
    {"Chimera", 35000, 8, {0.95f, 0.9f, 0.85f, 0.9f}, {0.8f, 0.8f, 0.2f, 1}},
    {"Manticore", 40000, 8, {0.95f, 0.95f, 0.85f, 0.95f}, {0.5f, 0.1f, 0.1f, 1}},
    {"Leviathan", 50000, 9, {1, 0.95f, 0.9f, 1}, {0.1f, 0.2f, 0.7f, 1}},
};
// This checks the count, not the order: two swapped rows still compile.
static_assert(std::size(kCars) == world::kCarCount, "one garage entry per car id");

// Every car stands on the turntable in the middle of the showroom.
constexpr Vec3 kTurntable{0, 0, 0};
// Degrees about the vertical, as placeFacing takes them.
constexpr float kCarHeading = 150;
constexpr Vec3 kCameraStart{0, 1.6f, -6};
constexpr int kDiscoLights = 2;
constexpr int kEnvMaterials = 4;  // the fourth takes the car's colour

// The fill starts at 0, so a bar looks empty until a car's figures are written to it.
Ref<Image> bar(Object& parent, const std::string& name) {
  auto& image = child(parent, name).addComponent<Image>();
  image.setFillAmount(0);
  return image;
}

// The id is captured by value, because the lambda may run after the loop in addShowroom has ended.
Template showroomCar(int id) {
  return Template{[id]() -> Object& {
    Object& car = Object::create("ShowroomCar" + std::to_string(id));
    car.addComponent<Renderer>();
    auto& marks = car.addComponent<CarSelectionCars>();
    marks.purchasable = world::offerCar(id);
    marks.InappId = world::offerIdOf(id);
    return car;
  }};
}

// One pass appends one entry per car to seven lists, so the same index means the same car in each
// of them. The lists must be empty on entry, or index and id drift apart. For id 1 the pass adds
// price 1000, 3 ads and the spot CarPositions1.
void addShowroom(CarSelection& garage) {
  Object& room = Object::create("Showroom");
  Object& target = place("target", kTurntable, &room);
  for (int id = 0; id < world::kCarCount; ++id) {
    const ShowroomCar& c = kCars[id];
    garage.Cars.push_back(showroomCar(id));
    garage.CarPrice.push_back(c.price);
    garage.CarNames.emplace_back(c.name);
    garage.NumberofAds.push_back(c.ads);
    garage.CarSpecs.push_back(c.stats);
    garage.CarColors.push_back(c.color);
    // The spots all coincide on the turntable; there is still one per car, so that CarPositions
    // can be indexed by id like the other lists.
    Object& spot = placeFacing("CarPositions" + std::to_string(id), kTurntable, kCarHeading, &room);
    garage.CarPositions.emplace_back(&spot);
  }
  auto& env = child(room, "EnvLight").addComponent<Renderer>();
  // Sized up front so that the slot for the car's colour, index 3, exists before anything writes
  // to it.
  env.materials.resize(kEnvMaterials);
  garage.EnvLight = env;
  for (int i = 0; i < kDiscoLights; ++i)
    garage.DiscoLights.emplace_back(
        &child(room, "DiscoLights" + std::to_string(i)).addComponent<Renderer>());

  // The mask stand finds this camera by its name, so a rename here must be made there as well.
  Object& cam = child(room, "ShowroomCamera");
  cam.setTag("MainCamera");
  cam.transform().setPosition(kCameraStart);
  // The aim is worked out from where the camera stands, so the position has to be set first.
  cam.transform().lookAt(kTurntable);
  cam.addComponent<Camera>();
  cam.addComponent<CameraRotate>().target = target;
}

// The all-cars store: its counter's text takes "Store" beside the offer panel's.
void addAllCarsStore(CarSelection& garage, Object& panel) {
  Object& o = child(panel, "AllCarsStore");
  auto& store = o.addComponent<Store>();
  store._CarSelection = garage;
  // Hidden at the start, while the buy button and the counter at 0 are active.
  store.PurchasedBtn = child(o, "PurchasedBtn", false);
  store.BuyWithReward = button(o, "BuyWithReward", bindRef(&store, &Store::purchaseCars)).object();
  store.UnlockCarsCounterText = text(o, "StoreUnlockCarsCounterText", "0");
}

}  // namespace

// CarSelection sits on an object of its own, outside the panel, so hiding the panel does not
// switch the component off.
Object& addGarage(Object& canvas) {
  auto& garage = Object::create("CarSelection").addComponent<CarSelection>();
  addShowroom(garage);

  Object& panel = child(canvas, "CarSelectionPanel", false);
  garage.carNameText = text(panel, "carNameText");
  garage.priceText = text(panel, "priceText");
  garage.buyWithCoinBtn =
      button(panel, "buyWithCoinBtn", bindRef(&garage, &CarSelection::BuyWithCoins)).object();
  // The ad unlock belongs with the locked car's test drive.
  Button& testDrive = button(panel, "testDriveBtn", bindRef(&garage, &CarSelection::TestDrive));
  // The ad button and its counter text are children of this button, so hiding it hides them too.
  garage.testDriveBtn = testDrive.object();
  button(testDrive.object(), "buyWithAds", bindRef(&garage, &CarSelection::buyWithAds));
  garage.RewardSeenText = text(testDrive.object(), "RewardSeenText");
  garage.driveBtn = button(panel, "driveBtn", bindRef(&garage, &CarSelection::Drive)).object();
  // The two arrows get no click listener here; CarSelection just receives references to them.
  garage.RightBtn = button(panel, "RightBtn");
  garage.LeftBtn = button(panel, "LeftBtn");
  button(panel, "Home", bindRef(&garage, &CarSelection::Home));
  button(panel, "CoinWithAd", bindRef(&garage, &CarSelection::CoinWithAd));

  garage.CarSpeed = bar(panel, "CarSpeed");
  garage.CarPower = bar(panel, "CarPower");
  garage.CarAcceleration = bar(panel, "CarAcceleration");
  garage.CarBrake = bar(panel, "CarBrake");
  garage.SpeedText = text(panel, "SpeedText");
  garage.PowerText = text(panel, "PowerText");
  garage.AccelerationText = text(panel, "AccelerationText");
  garage.BrakeText = text(panel, "BrakeText");
  garage.TotalProperties = text(panel, "TotalProperties");
  // The garage's popups share the menu's field names: theirs take "Garage".
  addFreeCoinsPopup(garage, panel, "Garage", "NotEnoughCoins");
  addAllCarsStore(garage, panel);
  return panel;
}

// The popup and the three notes are children of the backdrop, so none of them can be seen until
// the backdrop is active. The prefix keeps object names apart: "Garage" gives GarageAdPannel and
// GarageAdPopup.
void addFreeCoinsPopup(Showroom& screen, Object& panel, const std::string& prefix,
                       const std::string& notEnoughName) {
  Ref<Showroom> s(&screen);
  Object& backdrop = child(panel, prefix + "AdPannel", false);
  cover(backdrop);
  screen.AdPannel = backdrop;
  Object& popup = child(backdrop, prefix + "AdPopup", false);
  screen.AdPopup = popup;
  text(popup, prefix + "AdTitle", "Watch a video for 100 coins");
  button(popup, prefix + "ShowAD", bindRef(s, &Showroom::ShowAD));
  // For a video that does not come: the not-ready note in place of the popup.
  button(popup, prefix + "Failed", bindRef(s, &Showroom::Failed));
  screen.AdNotready = child(backdrop, prefix + "AdNotready", false);
  screen.RewardGiven = child(backdrop, prefix + "RewardGiven", false);
  screen.NotEnoughCoins = child(backdrop, notEnoughName, false);
  // The close listener captures this array by value, so its references outlive this function. The
  // screen's fields must be filled before this line, as they are copied here.
  Ref<Object> shut[] = {backdrop, screen.AdPopup, screen.AdNotready, screen.RewardGiven,
                        screen.NotEnoughCoins};
  const Ref<Object> note = screen.NotEnoughCoins;
  Button& close = button(backdrop, prefix + "AdPannelClose", [shut, note] {
    // The note came with the medium rectangle: the top banners come back.
    const bool noted = shown(note);
    // The note's state is read before this loop, which hides the note along with the rest. Hiding
    // the children too keeps an old note from showing when the backdrop next opens.
    for (const auto& o : shut) setActive(o, false);
    // Without a game manager the popup still closes and just the banner step is skipped.
    if (GameManager* gm = GameManager::Instance.get(); gm && noted) gm->HideMediumBanner();
  });
  close.addListener(bindRef(s, &Showroom::playsound));
  // The opening button sits on the panel, because a child of the hidden backdrop could not be
  // clicked.
  button(panel, prefix + "OpenAdpopup", bindRef(s, &Showroom::OpenAdpopup));
}

}  // namespace scenes

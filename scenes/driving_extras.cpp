#include "scenes/driving_extras.h"

#include <string>

#include "gameplay/level_manager.h"
#include "gameplay/mode_handler.h"
#include "gameplay/money_collection.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/kit.h"

using namespace platform;
using Zorvat::RudezaGame::LevelManager;
using Zorvat::RudezaGame::ModeHandler;
using Zorvat::RudezaGame::MoneyAnimOff;
using Zorvat::RudezaGame::MoneyCollection;

namespace scenes {

namespace {

// A second pickup lies on the west road.
const Vec3 kMoneyPickups[] = {kMoneyPickupAt, {-120, 0, 0}};
constexpr Vec3 kPickupGate{14, 3, 2};  // across the road
constexpr float kMoneyClip = 1;        // game seconds of the money animation
constexpr float kTwoXFirst = 5;        // the 2x button's first countdown
// The phone's room test starts in front of the character's chest; a
// delivered car stands across the way six metres ahead.
constexpr Vec3 kRaycastPoint{0, 1, 0.6f};
constexpr Vec3 kCarSpawnPos{0, 0, 6};
constexpr float kCarSpawnYaw = 90;
// The ramp: a low slope the car drives up, its near top edge on the ground.
constexpr Vec3 kRampSize{4, 0.6f, 6};
constexpr float kRampPitch = -8;

void addMoney(LevelManager& lm, ModeHandler& mode, Object& hud) {
  Object& root = Object::create("MoneyPickups");
  int n = 0;
  for (const Vec3& at : kMoneyPickups) {
    Object& pickup = place("MoneyPickup" + std::to_string(n++), at, &root);
    triggerBox(pickup, kPickupGate);
    pickup.addComponent<MoneyCollection>();
  }

  // The animation ends by popping the coin picture, which pays.
  Object& anim = *lm.MoneyAnim;
  Object* effects = anim.parent();
  Object& png = effects ? child(*effects, "MoneyPng", false) : Object::create("MoneyPng");
  png.addComponent<Image>().sprite = "Money";
  auto& off = anim.addComponent<MoneyAnimOff>();
  off.MoneyPng = png;
  auto& clip = anim.addComponent<Animator>();
  clip.clipLength = kMoneyClip;
  clip.onClipEnd = bindRef(Ref<MoneyAnimOff>(&off), &MoneyAnimOff::AnimOff);

  Ref<ModeHandler> handler(&mode);
  Button& twoX = button(hud, "TwoXbtn", bindRef(handler, &ModeHandler::TwoXPress), false);
  mode.TwoXbtn = twoX.object();
  mode.TwoXFillbar = image(twoX.object(), "TwoXFillbar", "TwoXFill");
  mode.TwoXtimer = kTwoXFirst;
}

void addPhone(LevelManager& lm, ModeHandler& mode, Object& canvas, Object& walker) {
  Ref<ModeHandler> handler(&mode);
  if (Object* ui = lm.corvinUi.get())
    button(*ui, "MobileButton", bindRef(handler, &ModeHandler::MobileOpen));
  mode.RaycastPoint = point(walker, "RaycastPoint", kRaycastPoint);
  Object& spawnAt = point(walker, "CarSpawnPos", kCarSpawnPos);
  spawnAt.transform().setLocalRotation(Quat::euler(0, kCarSpawnYaw, 0));
  mode.CarSpawnPos = spawnAt;
  mode.SpawnText = text(canvas, "SpawnText", "No room here for a car", false).object();

  Object& phone = child(canvas, "MobilePannel", false);
  cover(phone);
  mode.MobilePannel = phone;
  Object& home = child(phone, "MainMenuMobile");
  mode.MainMenuMobile = home;
  Object& cars = child(phone, "CarPurchaseMobile", false);
  mode.CarPurchaseMobile = cars;
  Object& cashAd = child(phone, "AdPopupMobile", false);
  mode.AdPopupMobile = cashAd;
  Object& paid = child(phone, "RewardPannelMobile", false);
  mode.RewardPannelMobile = paid;
  const Ref<Object> homeRef(&home), carsRef(&cars), paidRef(&paid), phoneRef(&phone);

  // The phone's own navigation: its home screen leads to the car list, the
  // cash offer and the close button, which also puts the phone away.
  button(home, "CarsMobile", switches({{homeRef, false}, {carsRef, true}}));
  button(home, "RewardOpenMobile", bindRef(handler, &ModeHandler::RewardOpenMobile));
  button(home, "MobilePanelClose", [handler, phoneRef] {
    setActive(phoneRef, false);
    if (handler) handler->MobilePanelClose();
  });
  for (int id = 0; id < kPhoneCars; ++id)
    button(cars, "CarSelect" + std::to_string(id), bindRef(handler, &ModeHandler::CarSelect, id));
  text(cashAd, "CashOffer", "Watch a video for 100 coins");
  button(cashAd, "ShowRewardMobile", bindRef(handler, &ModeHandler::ShowRewardMobile));
  // The way back to the home screen and its close button, for a player who
  // does not want the video.
  button(cashAd, "AdPopupMobileBack", switches({{Ref<Object>(&cashAd), false}, {homeRef, true}}));
  text(paid, "CashPaid", "100 coins added");
  button(paid, "RewardPannelMobileOk", switches({{paidRef, false}, {homeRef, true}}));
}

void addRamp(LevelManager& lm, Object& hud) {
  Object& ramp = Object::create("InstantiatedRamp");
  Object& slope = child(ramp, "Slope");
  const Quat pitch = Quat::euler(kRampPitch, 0, 0);
  // Sunk so that no step stands proud of the road at its low end.
  const Vec3 nearTopEdge = pitch * Vec3{0, kRampSize.y, -kRampSize.z / 2};
  slope.transform().setLocalPosition({0, -nearTopEdge.y, 0});
  slope.transform().setLocalRotation(pitch);
  solidBox(slope, kRampSize);
  ramp.setActive(false);
  lm.InstantiatedRamp = ramp;

  // Beside the button, which hides while a ramp stands.
  lm.RampCounterText = text(hud, "RampCounterText", std::to_string(lm.RampAdCounter));
  lm.RampRemaining = text(hud, "RampRemaining", "Ramps left").object();
  lm.RampCounterAD = text(hud, "RampCounterAD", "Watch Ad for Ramps", false).object();
}

}  // namespace

void addDrivingExtras(LevelManager& lm, ModeHandler& mode, Object& canvas, Object& walker) {
  Object* hud = lm.VehicleUIComponents.get();
  addMoney(lm, mode, hud ? *hud : canvas);
  addPhone(lm, mode, canvas, walker);
  addRamp(lm, hud ? *hud : canvas);
}

}  // namespace scenes

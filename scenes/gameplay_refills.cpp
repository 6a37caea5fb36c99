/*
 * Adds behaviour to the objects that addHud and addPopups left in LevelManager, and places the
 * water, jump trigger and obstacles in the world. In a refill panel the purchase buttons call
 * DamageFuelAd, the end of the fill clip makes ContinueActive show the continue button, and
 * pressing that reports success to LevelManager. The intro is also driven by clip ends: a short
 * cue calls CutsceneStart, and the end of the film calls CutsceneEnd.
 */
#include "scenes/gameplay_refills.h"

#include <functional>
#include <string>
#include <utility>

#include "gameplay/damage_fuel_ad.h"
#include "gameplay/level_manager.h"
#include "gameplay/mode_handler.h"
#include "gameplay/player_triggers.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/kit.h"
#include "shell/continue_active.h"
#include "shell/world.h"

using namespace platform;
using Zorvat::RudezaGame::LevelManager;
using Zorvat::RudezaGame::ModeHandler;

namespace scenes {

namespace {

// The lake lies west of the start, inside the traffic loop and off its road.
constexpr Vec3 kWaterCentre{-70, 0, 10};
constexpr Vec3 kWaterSize{10, 1, 10};
constexpr Vec3 kJumpCentre{-60, 0, 90};
constexpr Vec3 kJumpSize{6, 2, 2};
// The names are also keys: addRoutes finds Barrier, Bollard and Water by name as navigation
// obstacles, so a rename must be made there too, and the volumes must exist before addWorld runs.
struct Obstacle {
  const char* name;
  int layer;
  Vec3 centre;
  Vec3 size;
};
// South of the start, where the player can drive into them.
constexpr Obstacle kObstacles[] = {{"Barrier", world::kBarrierLayer, {0, 0, -20}, {8, 1.5f, 6}},
                                   {"Bollard", world::kTrafficLayer, {-14, 0, -14}, {1, 1.5f, 1}}};
// The intro cutscene starts a moment after the scene, once the world stands.
constexpr float kCutsceneCue = 0.5f;  // s of game time

void volume(const char* name, const char* tag, int layer, Vec3 centre, Vec3 size, bool trigger) {
  Object& o = Object::create(name);
  o.setTag(tag);
  o.setLayer(layer);
  o.transform().setPosition(centre);
  if (trigger)
    triggerBox(o, size);
  else
    solidBox(o, size);
}

// One refill panel: reward and cash buttons, the fill animation that ends by
// showing the continue button, and the continue handler.
void refillPanel(const Ref<LevelManager>& level, const Ref<ModeHandler>& handler, Object& popup,
                 Ref<Image> fill, Ref<Object> cont, bool fuel) {
  auto& panel = popup.addComponent<DamageFuelAd>();
  // The two flags are opposites and the price follows them: fuel true gives FuelPopup and 100,
  // fuel false gives DamagePopup and 150.
  panel.FuelPopup = fuel;
  panel.DamagePopup = !fuel;
  panel.Price = fuel ? kFuelRefillPrice : kDamageRefillPrice;
  Ref<DamageFuelAd> self(&panel);
  // The click sound first, then the purchase.
  Button& reward = button(popup, "RewardButton", bindRef(level, &LevelManager::playsound));
  reward.addListener(bindRef(self, &DamageFuelAd::BuyWithReward));
  panel.RewardButton = reward.object();
  Button& cash = button(popup, "CashButton", bindRef(level, &LevelManager::playsound));
  cash.addListener(bindRef(self, &DamageFuelAd::BuyWithCash));
  panel.CashButton = cash.object();
  // The way out of a tank or a wreck that neither an ad nor the coins refill.
  panel.RestartButton =
      button(popup, "RestartButton", bindRef(handler, &ModeHandler::Restart), false).object();
  panel.DelayText = text(popup, "DelayText", "Refilling...", false).object();
  panel.WarningText = text(popup, "WarningText", "", false);

  panel.Continue = cont;
  panel.FillPng = fill;
  if (cont) {
    auto& go = cont->addComponent<Button>();
    // The reference is tested at each press, so once the level manager is gone a press does
    // nothing.
    go.addListener([level, fuel] {
      if (!level) return;
      if (fuel)
        level->FuelSuccess();
      else
        level->DamageSuccess();
    });
  }
  auto& shows = popup.addComponent<ContinueActive>();
  shows.ContinueBtn = cont;
  if (fill) {
    auto& clip = fill->object().addComponent<Animator>();
    clip.unscaledTime = true;  // the empty tank stops the game
    clip.clipLength = kRefillClip;
    // Off at first; otherwise the 1.5 second clip could run out and show the continue button
    // before a refill has begun.
    clip.setEnabled(false);
    clip.onClipEnd = bindRef(&shows, &ContinueActive::ContinueOn);
  }
}

void wastedFilters(const Ref<Object>& camera) {
  if (!camera) return;
  camera->addComponent<UnderwaterEffect>().setEnabled(false);
  camera->addComponent<ColorClampEffect>().setEnabled(false);
}

}  // namespace

// Runs after addHud and addPopups, whose objects it reads from lm. An empty reference skips just
// the part that needs it, while the volumes and the cutscene cue are made regardless.
void addRefillsAndWasted(LevelManager& lm, ModeHandler& mode) {
  Ref<LevelManager> level(&lm);
  Ref<ModeHandler> handler(&mode);

  if (lm.AdPopupFuel)
    refillPanel(level, handler, *lm.AdPopupFuel, lm.FuelFillPng, lm.ContinueFuel, true);
  if (lm.AdPopupDamage)
    refillPanel(level, handler, *lm.AdPopupDamage, lm.DamageFillPng, lm.ContinueDamage, false);
  if (lm.AdNotready) text(*lm.AdNotready, "Message", "Ad not ready");

  if (Object* hud = lm.VehicleUIComponents.get()) {
    button(*hud, "FuelRefillBtn", bindRef(level, &LevelManager::OpenAdpopup, true));
    button(*hud, "DamageRefillBtn", bindRef(level, &LevelManager::OpenAdpopup, false));
    Button& reset = button(*hud, "CarResetBtn", bindRef(level, &LevelManager::CarReset));
    child(reset.object(), "ResetIcon").addComponent<Button>();
    lm.CarResetBtn = reset;
    button(*hud, "CameraBtn", bindRef(handler, &ModeHandler::CameraChange));
  }

  if (lm.Corvin) lm.Corvin->addComponent<PlayerTriggers>();
  volume("Water", world::kWaterTag, world::kDefaultLayer, kWaterCentre, kWaterSize, true);
  // Carries the same tag as the ramp trigger in buildStuntRun, so code that goes by the tag treats
  // both alike.
  volume("JumpTrigger", world::kJumpTag, world::kDefaultLayer, kJumpCentre, kJumpSize, true);
  for (const Obstacle& o : kObstacles)
    volume(o.name, world::kUntaggedTag, o.layer, o.centre, o.size, false);

  wastedFilters(lm.WastedCameraPlayer);
  wastedFilters(lm.WastedCameraCar);
  for (const Ref<Object>& panel : {lm.WastedPanelPlayer, lm.WastedPanelCar})
    if (panel) text(*panel, "WastedText", "WASTED");

  if (Object* cutscene = lm.Cutscene.get()) {
    button(*cutscene, "SkipCutscene", bindRef(level, &LevelManager::SkipCutscene));
    // This animator is left enabled; the inactive Cutscene object holds it back, so its six
    // seconds count from when that object is activated.
    auto& film = cutscene->addComponent<Animator>();
    film.clipLength = kCutsceneClip;
    film.onClipEnd = bindRef(level, &LevelManager::CutsceneEnd);
  }
  // The timer needs an active object of its own: a clip on the inactive Cutscene object could not
  // run to start the cutscene.
  Object& cue = Object::create("CutsceneCue");
  auto& start = cue.addComponent<Animator>();
  start.clipLength = kCutsceneCue;
  start.onClipEnd = bindRef(level, &LevelManager::CutsceneStart);
}

}  // namespace scenes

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
#include "scenes/open_world.h"
#include "shell/continue_active.h"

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
struct Obstacle {
  const char* name;
  int layer;
  Vec3 centre;
  Vec3 size;
};
// South of the start, where the player can drive into them.
constexpr Obstacle kObstacles[] = {{"Barrier", kBarrierLayer, {0, 0, -20}, {8, 1.5f, 6}},
                                   {"Bollard", kTrafficLayer, {-14, 0, -14}, {1, 1.5f, 1}}};
// The intro cutscene starts a moment after the scene, once the world stands.
constexpr float kCutsceneCue = 0.5f;  // s of game time

Object& child(Object& parent, const std::string& name, bool active = true) {
  Object& o = Object::create(name, &parent);
  o.setActive(active);
  return o;
}

Button& button(Object& parent, const std::string& name, std::function<void()> onClick,
               bool active = true) {
  Object& o = child(parent, name, active);
  o.addComponent<Image>().sprite = name;
  auto& b = o.addComponent<Button>();
  b.addListener(std::move(onClick));
  return b;
}

Text& text(Object& parent, const std::string& name, const std::string& content,
           bool active = true) {
  auto& t = child(parent, name, active).addComponent<Text>();
  t.setText(content);
  return t;
}

void volume(const char* name, const char* tag, int layer, Vec3 centre, Vec3 size, bool trigger) {
  Object& o = Object::create(name);
  o.setTag(tag);
  o.setLayer(layer);
  o.transform().setPosition(centre);
  auto& box = o.addComponent<BoxCollider>();
  box.isTrigger = trigger;
  box.size = size;
  box.center = {0, size.y * 0.5f, 0};
}

// One refill panel: reward and cash buttons, the fill animation that ends by
// showing the continue button, and the continue handler.
void refillPanel(const Ref<LevelManager>& level, Object& popup, Ref<Image> fill, Ref<Object> cont,
                 bool fuel) {
  auto& panel = popup.addComponent<DamageFuelAd>();
  panel.FuelPopup = fuel;
  panel.DamagePopup = !fuel;
  panel.Price = fuel ? kFuelRefillPrice : kDamageRefillPrice;
  Ref<DamageFuelAd> self(&panel);
  panel.RewardButton = button(popup, "RewardButton", [level, self] {
                         if (level) level->playsound();
                         if (self) self->BuyWithReward();
                       }).object();
  panel.CashButton = button(popup, "CashButton", [level, self] {
                       if (level) level->playsound();
                       if (self) self->BuyWithCash();
                     }).object();
  // Restarting the run is the pause menu's; its handler binds here when it lands.
  panel.RestartButton = button(
                            popup, "RestartButton", [] {}, false)
                            .object();
  panel.DelayText = text(popup, "DelayText", "Refilling...", false).object();
  panel.WarningText = text(popup, "WarningText", "", false);

  panel.Continue = cont;
  panel.FillPng = fill;
  if (cont) {
    auto& go = cont->addComponent<Button>();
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
    clip.setEnabled(false);
    clip.onClipEnd = [shows = Ref<ContinueActive>(&shows)] {
      if (shows) shows->ContinueOn();
    };
  }
}

void wastedFilters(const Ref<Object>& camera) {
  if (!camera) return;
  camera->addComponent<UnderwaterEffect>().setEnabled(false);
  camera->addComponent<ColorClampEffect>().setEnabled(false);
}

}  // namespace

void addRefillsAndWasted(LevelManager& lm, ModeHandler& mode) {
  Ref<LevelManager> level(&lm);
  Ref<ModeHandler> handler(&mode);

  if (lm.AdPopupFuel) refillPanel(level, *lm.AdPopupFuel, lm.FuelFillPng, lm.ContinueFuel, true);
  if (lm.AdPopupDamage)
    refillPanel(level, *lm.AdPopupDamage, lm.DamageFillPng, lm.ContinueDamage, false);
  if (lm.AdNotready) text(*lm.AdNotready, "Message", "Ad not ready");

  if (Object* hud = lm.VehicleUIComponents.get()) {
    button(*hud, "FuelRefillBtn", [level] {
      if (level) level->OpenAdpopup(true);
    });
    button(*hud, "DamageRefillBtn", [level] {
      if (level) level->OpenAdpopup(false);
    });
    Button& reset = button(*hud, "CarResetBtn", [level] {
      if (level) level->CarReset();
    });
    child(reset.object(), "ResetIcon").addComponent<Button>();
    lm.CarResetBtn = reset;
    button(*hud, "CameraBtn", [handler] {
      if (handler) handler->CameraChange();
    });
  }

  if (lm.Corvin) lm.Corvin->addComponent<PlayerTriggers>();
  volume("Water", "Water", 0, kWaterCentre, kWaterSize, true);
  volume("JumpTrigger", "Jump", 0, kJumpCentre, kJumpSize, true);
  for (const Obstacle& o : kObstacles) volume(o.name, "Untagged", o.layer, o.centre, o.size, false);

  wastedFilters(lm.WastedCameraPlayer);
  wastedFilters(lm.WastedCameraCar);
  for (const Ref<Object>& panel : {lm.WastedPanelPlayer, lm.WastedPanelCar})
    if (panel) text(*panel, "WastedText", "WASTED");

  if (Object* cutscene = lm.Cutscene.get()) {
    button(*cutscene, "SkipCutscene", [level] {
      if (level) level->SkipCutscene();
    });
    auto& film = cutscene->addComponent<Animator>();
    film.clipLength = kCutsceneClip;
    film.onClipEnd = [level] {
      if (level) level->CutsceneEnd();
    };
  }
  Object& cue = Object::create("CutsceneCue");
  auto& start = cue.addComponent<Animator>();
  start.clipLength = kCutsceneCue;
  start.onClipEnd = [level] {
    if (level) level->CutsceneStart();
  };
}

}  // namespace scenes

/*
 * Builds the gameplay canvas in two steps and leaves references to its parts in LevelManager,
 * where later code finds them. addHud makes the canvas and returns it; addPopups then hangs the
 * refill, objective and wasted panels on it. Button presses travel through bound references to
 * ModeHandler or LevelManager. Some objects made here are bare holders that addRefillsAndWasted
 * later fills with buttons, text and clips, so that call has to follow both.
 */
#include "scenes/gameplay_hud.h"

#include <string>

#include "gameplay/level_manager.h"
#include "gameplay/mode_handler.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "scenes/kit.h"

using namespace platform;
using Zorvat::RudezaGame::LevelManager;
using Zorvat::RudezaGame::ModeHandler;

namespace scenes {

Object& addHud(LevelManager& lm, ModeHandler& mode) {
  // Pictures the buttons take.
  Object& sprites = Object::create("Sprites");
  // The holder is inactive, so these images are a stock of pictures and are not drawn themselves.
  sprites.setActive(false);
  lm.GetinCarPng = image(sprites, "GetinCarPng", "GetInCar");
  lm.carSwitchPng = image(sprites, "carSwitchPng", "SwitchCar");
  lm.GetOutCarPng = image(sprites, "GetOutCarPng", "GetOutCar");
  lm.LowDamagePngCar = image(sprites, "LowDamagePngCar", "LowDamageCar");

  // The HUD: the driving HUD, and the get-in button with the walking
  // controls, so that it is never up while driving.
  Object& canvas = Object::create("GameplayCanvas");
  canvas.addComponent<Canvas>();
  Ref<ModeHandler> handler(&mode);
  // Shared by the get-in and switch buttons: both ask for SwitchControll(true), while the get-out
  // button passes false.
  auto getIn = bindRef(handler, &ModeHandler::SwitchControll, true);
  // corvinUi must be set before addHud is called: this button hangs on it, not on the new canvas.
  Button& getin = button(*lm.corvinUi, "GetinBtn", "", getIn, false);
  lm.GetinBtn = getin.object();
  mode.CarEnterAdText = child(getin.object(), "CarEnterAdText", false);
  mode.CarEnterVipText = child(getin.object(), "CarEnterVipText", false);

  Object& hud = child(canvas, "VehicleUIComponents", false);
  lm.VehicleUIComponents = hud;
  // A switch only makes sense from a car: it goes with the driving HUD.
  Button& switchCar = button(hud, "SwitchCarBtn", "", getIn, false);
  text(switchCar.object(), "Label", "Switch");
  image(switchCar.object(), "Icon");
  lm.SwitchCarBtn = switchCar.object();
  Button& getout =
      button(hud, "GetOutBtn", "", bindRef(handler, &ModeHandler::SwitchControll, false), false);
  lm.GetOutBtn = getout.object();
  lm.FuelBar = image(hud, "FuelBar", "Fuel");
  lm.DamageBar = image(hud, "DamageBar", "Damage");
  lm.SpeedFill = image(hud, "SpeedFill", "Speed");
  lm.SpeedFill->setFillAmount(0);
  lm.NosFill = image(hud, "NosFill", "Nos");
  // The low-level warnings blink only once switched on.
  auto warning = [&hud](const char* name) -> Animator& {
    auto& blink = image(hud, name, name).object().addComponent<Animator>();
    blink.setEnabled(false);
    return blink;
  };
  lm.lowFuelAnim = warning("LowFuel");
  lm.lowDamageAnim = warning("LowDamage");
  lm.FuelWarning = child(hud, "FuelWarning", false);
  lm.DamageWarning = child(hud, "DamageWarning", false);
  Ref<LevelManager> level(&lm);
  button(hud, "NosButton", "Nos", bindRef(level, &LevelManager::NosInput));
  // The label is written from the counter's value at this moment, so NosCounter must already hold
  // its starting value; a count of 3 reads "3".
  lm.CarNosCounterText = text(hud, "CarNosCounterText", std::to_string(lm.NosCounter));
  lm.CarNosAdText = text(hud, "CarNosAdText", "Watch Ad for NOS", false).object();
  lm.CarRampPng = child(hud, "CarRampPng", false);
  lm.RampButton = button(hud, "RampButton", bindRef(handler, &ModeHandler::SpawnRamp)).object();
  lm.JumpButton = button(hud, "JumpButton", bindRef(handler, &ModeHandler::Jump)).object();

  Object& controls = child(canvas, "carController", false);
  auto& touch = controls.addComponent<TouchControls>();
  // Each hold button is tied to its own field of the one TouchControls, while all five share
  // DriveBtns.
  holdButton(controls, "Throttle", touch.throttle, lm.DriveBtns);
  holdButton(controls, "Brake", touch.brake, lm.DriveBtns);
  holdButton(controls, "EBrake", touch.handbrake, lm.DriveBtns);
  holdButton(controls, "Left", touch.steerLeft, lm.DriveBtns);
  holdButton(controls, "Right", touch.steerRight, lm.DriveBtns);
  lm.carController = controls;
  return canvas;
}

void addPopups(LevelManager& lm, Object& canvas, Object& walker, Object& carRig) {
  Object& adPanel = child(canvas, "AdPannel", false);
  cover(adPanel);
  lm.AdPannel = adPanel;
  Object& fuelPopup = child(adPanel, "AdPopupFuel", false);
  lm.AdPopupFuel = fuelPopup;
  text(fuelPopup, "Title", "Out of Fuel");
  // The fill picture and the continue object are plain here; refillPanel adds the animation to the
  // first and the button to the second.
  lm.FuelFillPng = image(fuelPopup, "FuelFillPng", "Fuel");
  lm.ContinueFuel = child(fuelPopup, "ContinueFuel", false);
  Object& damagePopup = child(adPanel, "AdPopupDamage", false);
  lm.AdPopupDamage = damagePopup;
  text(damagePopup, "Title", "Car Damaged");
  lm.DamageFillPng = image(damagePopup, "DamageFillPng", "Damage");
  lm.ContinueDamage = child(damagePopup, "ContinueDamage", false);
  lm.AdNotready = child(adPanel, "AdNotready", false);

  // Up as each visit starts, over the medium rectangle; its close brings the
  // top banners back.
  Object& objective = child(canvas, "GameObjectivePanel");
  lm.GameObjectivePanel = objective;
  text(objective, "GameObjectiveText", "Explore the city and answer the phone for missions");
  // The callback outlives this function, so it keeps its own Ref by value, not the local
  // reference.
  const Ref<Object> panel = objective;
  button(objective, "onGameObjectiveClose", [panel] {
    setActive(panel, false);
    // The handler is looked up at the press, as addPopups is not given one; with none present the
    // panel still closes.
    if (ModeHandler* mode = ModeHandler::Instance.get()) mode->onGameObjectiveClose();
  });
  lm.WastedPanelPlayer = child(canvas, "WastedPanelPlayer", false);
  lm.WastedPanelCar = child(canvas, "WastedPanelCar", false);
  for (Object* panel :
       {lm.GameObjectivePanel.get(), lm.WastedPanelPlayer.get(), lm.WastedPanelCar.get()})
    cover(*panel);
  // WastedPanel and WastedCamera both start on the on-foot version; code that changes one to the
  // car version must change the other, or panel and view disagree.
  lm.WastedPanel = lm.WastedPanelPlayer;
  lm.WastedCameraPlayer = child(walker, "WastedCameraPlayer", false);
  lm.WastedCameraCar = child(carRig, "WastedCameraCar", false);
  lm.WastedCamera = lm.WastedCameraPlayer;
  lm.BlackScreen = child(canvas, "BlackScreen", false);
  cover(*lm.BlackScreen);
  lm.Cutscene = Object::create("Cutscene");
  lm.Cutscene->setActive(false);
}

}  // namespace scenes

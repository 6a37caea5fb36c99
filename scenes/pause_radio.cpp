/*
 * Builds the pause button, the pause panel and the radio display, and stores their parts in the
 * level manager, the mode handler and the pause screen. Pause, resume, restart and station presses
 * go to the mode handler, home and save to the pause screen. Call it after lm.VehicleUIComponents
 * is set if the radio is to sit on the driving HUD.
 */
#include "scenes/pause_radio.h"

#include <string>

#include "gameplay/level_manager.h"
#include "gameplay/mode_handler.h"
#include "gameplay/pause_screen.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "scenes/kit.h"
#include "scenes/settings_controls.h"

using namespace platform;
using Zorvat::RudezaGame::LevelManager;
using Zorvat::RudezaGame::ModeHandler;
using Zorvat::RudezaGame::PauseScreen;

namespace scenes {

void addPauseAndRadio(LevelManager& lm, ModeHandler& mode, Object& canvas) {
  Ref<ModeHandler> handler(&mode);
  button(canvas, "PauseButton", bindRef(handler, &ModeHandler::Pause));
  Object& pause = child(canvas, "PauseScreen", false);
  cover(pause);
  lm.PauseScreen = pause;
  auto& screen = pause.addComponent<PauseScreen>();
  Ref<PauseScreen> panel(&screen);
  // Every way out of the pause goes through the mode handler's Resume.
  button(pause, "Resume", bindRef(handler, &ModeHandler::Resume));
  button(pause, "Restart", bindRef(handler, &ModeHandler::Restart));
  mode.HomeButton = button(pause, "HomeButton", bindRef(panel, &PauseScreen::Home)).object();
  button(pause, "Save", bindRef(panel, &PauseScreen::Save));
  settingsControls(pause, mode, screen);

  // With no HUD set, the radio goes on the canvas instead, so the mode handler still gets its
  // radio objects.
  Object* hud = lm.VehicleUIComponents.get();
  Object& radio = child(hud ? *hud : canvas, "RadioBG", false);
  mode.RadioBG = radio;
  int n = 0;
  // Labels are appended in the order of kStations, so Tracks[1] reads "Highway Rock".
  for (const char* station : kStations)
    mode.Tracks.emplace_back(&text(radio, "Track" + std::to_string(n++), station, false).object());
  mode.OffText = text(radio, "OffText", "Radio Off", false).object();
  mode.RedRadio = child(radio, "RedRadio", false);
  mode.RedLeft = child(radio, "RedLeft", false);
  mode.RedRight = child(radio, "RedRight", false);
  button(radio, "PrevSong", bindRef(handler, &ModeHandler::PrevSong));
  button(radio, "NextSong", bindRef(handler, &ModeHandler::NextSong));
}

}  // namespace scenes

/*
 * Draws the radio dial for a counter position and carries out the pause panel's buttons and
 * sliders. Both ModeHandler and RadioWorking draw through radio::show, but only the first also
 * plays sound. Resume and Save go to the mode handler, so the pause is undone in one place, while
 * Home and the handler's Restart share LeaveGameplay.
 */
#include "gameplay/pause_screen.h"

#include "gameplay/mode_handler.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "shell/game_manager.h"
#include "shell/game_play_sound_manager.h"
#include "shell/settings_panel.h"

using namespace platform;

namespace radio {

void show(const Dial& dial, int p) {
  // All stations go dark first, so the one lit at the end stands alone whatever was shown before.
  for (const auto& track : dial.Tracks) setActive(track, false);
  const bool station = p < static_cast<int>(dial.Tracks.size());
  setActive(dial.OffText, !station);
  setActive(dial.RedRadio, !station);
  // The red marks show the ends of the range: right at off, where NextSong does nothing, and left
  // at station 0, where PrevSong does nothing.
  setActive(dial.RedRight, !station);
  setActive(dial.RedLeft, station && p == 0);
  if (station && p >= 0) setActive(dial.Tracks[p], true);
}

}  // namespace radio

namespace Zorvat::RudezaGame {

void PauseScreen::start() {
  settings::restoreSoundSlider(SoundSlider.get());
}

void PauseScreen::onMusicSliderChanged() {
  if (MusicSlider) settings::onMusicSlider(*MusicSlider);
}

void PauseScreen::onSoundSliderChanged() {
  if (SoundSlider) settings::onSoundSlider(*SoundSlider);
}

void LeaveGameplay(std::string SceneNames::*scene, bool home) {
  GameManager* gm = GameManager::Instance.get();
  if (!gm) {
    Log::warning("pause menu: no game manager to change the scene");
    return;
  }
  // Leaving from a pause finds the scale at 0, and without this it would still be 0 when the next
  // scene loads.
  Time::setTimeScale(1);
  gm->HideMediumBanner();
  AudioListener::setPause(false);
  // Read before LoadScene, while the scene being left is still the active one.
  gm->PreviousScene = SceneManager::activeSceneBuildIndex();
  GamePlaySoundManager::PlayClick();
  gm->LoadScene(gm->scene.*scene);
  ModeHandler::OnetimePlayerAmbience = false;
  if (GamePlaySoundManager* sounds = GamePlaySoundManager::instance.get()) {
    if (sounds->backgroundMusic) sounds->backgroundMusic->pause();
    sounds->backgroundMusic = sounds->MainMenuBG;
    if (home && sounds->PlayerAmbience) sounds->PlayerAmbience->stop();
    if (sounds->backgroundMusic) sounds->backgroundMusic->play();
  }
}

void PauseScreen::Home() {
  LeaveGameplay(&SceneNames::MainMenu, true);
}

void PauseScreen::Resume() {
  if (ModeHandler* mode = ModeHandler::Instance.get()) mode->Resume();
}

void PauseScreen::Save() {
  Resume();
}

}  // namespace Zorvat::RudezaGame

radio::Dial dialOf(const RadioWorking& r) {
  return {r.Tracks, r.OffText, r.RedRadio, r.RedLeft, r.RedRight};
}

void RadioWorking::RadioOn() {
  setActive(RadioBG, true);
  radio::show(dialOf(*this), RadioCounter);
}

void RadioWorking::NextSong() {
  // The counter may reach the number of tracks, which is off, but not pass it.
  if (RadioCounter >= static_cast<int>(Tracks.size())) return;
  radio::show(dialOf(*this), ++RadioCounter);
}

void RadioWorking::PrevSong() {
  if (RadioCounter <= 0) return;
  radio::show(dialOf(*this), --RadioCounter);
}

void RadioWorking::RadioOff() {
  setActive(RadioBG, false);
}

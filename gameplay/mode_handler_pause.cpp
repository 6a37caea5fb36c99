// The car radio, the pause menu and the in-game settings.
#include <string>

#include "gameplay/level_manager.h"
#include "gameplay/mode_handler.h"
#include "gameplay/pause_screen.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "services/my_remote_config.h"
#include "shell/game_manager.h"
#include "shell/game_play_sound_manager.h"
#include "shell/settings_choice.h"
#include "shell/settings_panel.h"
#include "shell/world.h"

using namespace platform;

namespace Zorvat::RudezaGame {

namespace {

// Real time: they run out while the game stands still at time scale 0.
constexpr double kGraphicDropWait = 1.5;
// Shorter than the graphics wait. Each list has its own flag and its own wait, so the two can
// overlap.
constexpr double kVolumeDropWait = 1.0;

// Run this before the slot gets another source. The slot is the one handle these methods keep, so
// a source replaced without a pause can no longer be paused through it.
void pauseMusic(GamePlaySoundManager& sounds) {
  if (sounds.backgroundMusic) sounds.backgroundMusic->pause();
}

// The slot plays `source` at the stored volume.
void playInSlot(GamePlaySoundManager& sounds, const Ref<AudioSource>& source) {
  // Assigned even when `source` is empty: the slot then holds nothing, and the next pauseMusic has
  // nothing to do.
  sounds.backgroundMusic = source;
  if (AudioSource* music = source.get()) {
    // Read again at each start, with 1 as the value when nothing is stored yet.
    music->volume = Prefs::getFloat(world::kSoundKey, 1);
    music->play();
  }
}

}  // namespace

// Radio -------------------------------------------------------------------------

bool ModeHandler::RadioPlaysStation() const {
  // With three tracks, 0 to 2 are stations and 3 is the off position, where this is false.
  return RadioCounter >= 0 && RadioCounter < static_cast<int>(Tracks.size());
}

void ModeHandler::ShowDial() {
  radio::show({Tracks, OffText, RedRadio, RedLeft, RedRight}, RadioCounter);
}

// Changes the source and nothing else. Callers pause the old one first and see to it that
// RadioCounter is not negative, as only the upper bound is tested here.
void ModeHandler::SetStation() {
  GamePlaySoundManager* sounds = GamePlaySoundManager::instance.get();
  if (!sounds) return;
  // The dial counts Tracks and the sound comes from GameplayBgs, two lists that may differ in
  // length. With four tracks and three sources, station 3 lights up on the dial but is logged here
  // and stays silent.
  if (RadioCounter >= static_cast<int>(sounds->GameplayBgs.size())) {
    Log::warning("ModeHandler: no station source " + std::to_string(RadioCounter));
    return;
  }
  playInSlot(*sounds, sounds->GameplayBgs[RadioCounter]);
}

// RadioOff leaves RadioCounter as it is, so the radio comes back at the position it was left at.
// If that is the off position, the panel opens over paused music and ambience, nothing plays and
// nothing is logged.
void ModeHandler::RadioOn() {
  if (GamePlaySoundManager* sounds = GamePlaySoundManager::instance.get()) {
    if (sounds->PlayerAmbience) sounds->PlayerAmbience->pause();
    pauseMusic(*sounds);
  }
  setActive(RadioBG, true);
  ShowDial();
  if (!RadioPlaysStation()) return;
  SetStation();
  GameManager::LogWhenRunning("Kelvor_RadioOn");
}

void ModeHandler::RadioOff() {
  setActive(RadioBG, false);
  if (GamePlaySoundManager* sounds = GamePlaySoundManager::instance.get()) {
    if (sounds->PlayerAmbience) sounds->PlayerAmbience->play();
    // Has to come before playInSlot, which overwrites the slot and with it the reference to the
    // station that is playing.
    pauseMusic(*sounds);
    playInSlot(*sounds, sounds->PlayerMusic);
  }
  GameManager::LogWhenRunning("Kelvor_RadioOff");
}

void ModeHandler::NextSong() {
  // One step past the last station is off; no further.
  if (!RadioPlaysStation()) return;
  // With three tracks the counter runs 0, 1, 2, 3 and stays at 3. There the dial shows off, and
  // the last station remains paused in the slot.
  ++RadioCounter;
  if (GamePlaySoundManager* sounds = GamePlaySoundManager::instance.get()) pauseMusic(*sounds);
  ShowDial();
  if (RadioPlaysStation()) {
    SetStation();
    GameManager::LogWhenRunning("Kelvor_RadioNextSong");
  } else {
    GameManager::LogWhenRunning("Kelvor_RadioPaused");
  }
}

// Also the way back from off: with three tracks, position 3 steps to station 2, which starts to
// play. At 0 it stops and does not wrap round to the last station.
void ModeHandler::PrevSong() {
  if (RadioCounter <= 0) return;
  if (GamePlaySoundManager* sounds = GamePlaySoundManager::instance.get()) pauseMusic(*sounds);
  --RadioCounter;
  SetStation();
  ShowDial();
  GameManager::LogWhenRunning("Kelvor_RadioPrevSong");
}

// Pause -------------------------------------------------------------------------

void ModeHandler::Pause() {
  LevelManager* lm = LevelManager::instance.get();
  if (lm) setActive(lm->PauseScreen, true);
  if (GameManager* gm = GameManager::Instance.get()) gm->ShowMediumBanner();
  GamePlaySoundManager::PlayClick();
  GameManager::LogWhenRunning("Kelvor_GamePaused");
  GamePlaySoundManager::PauseAllButMusic();
  const MyRemoteConfig* remote = MyRemoteConfig::Instance.get();
  // Shown unless a remote config exists and has SceneSwitch set; with no config at all the button
  // stays.
  setActive(HomeButton, !(remote && remote->SceneSwitch));
  // Stops game time until Resume or LeaveGameplay sets the scale back to 1. Whatever must still
  // move in the menu has to run on real time, as the drop-down waits do.
  Time::setTimeScale(0);
}

// Undoes Pause step by step: time scale, banner, panel and listener. The pause panel's Resume and
// Save end up here too, so a new step in Pause needs its counterpart in this method.
void ModeHandler::Resume() {
  Time::setTimeScale(1);
  if (GameManager* gm = GameManager::Instance.get()) {
    gm->HideMediumBanner();
    gm->ShowInterstetial();
  }
  // Both lists are closed directly and not through GraphicDropUp and VolumeDropUp, which would
  // refuse while a wait is running. Such a wait then just runs out and clears its flag.
  settings::showDropDown(DropdownAnim, DropDownBtn, DropUpBtn, false);
  settings::fold(GraphicDropDownPNG);
  settings::fold(VolumeDropDownPNG);
  settings::showDropDown(VolumeDropdownAnim, VolumeDropDownBtn, VolumeDropUpBtn, false);
  if (LevelManager* lm = LevelManager::instance.get()) setActive(lm->PauseScreen, false);
  GamePlaySoundManager::PlayClick();
  AudioListener::setPause(false);
  GameManager::LogWhenRunning("Kelvor_GameResumed");
}

void ModeHandler::Restart() {
  // Also from the career scene: the way back is the open world.
  LeaveGameplay(&SceneNames::GamePlay, false);
}

// In-game settings ------------------------------------------------------------

void ModeHandler::onControlPress(int id) {
  // The new scheme reaches CarSettings only if press returns true; a graphics choice has no such
  // second step.
  if (settings::press(ControlsPressBtns, id, world::kControlSettingKey,
                      "ModeHandler: no control choice"))
    settings::applyScheme(CarSettings, id);
}

void ModeHandler::onGraphicPress(int id) {
  settings::press(GraphicsPressBtns, id, world::kGraphicSettingKey,
                  "ModeHandler: no graphics choice");
}

// allowGraphicDropDown reads the other way round: set, it blocks. It stays set from the tap until
// the routine clears it 1.5 real seconds later.
void ModeHandler::GraphicDropDown() {
  if (allowGraphicDropDown) return;
  allowGraphicDropDown = true;
  startRoutine(_GraphicDropDownDelay());
}

// Shares its flag with GraphicDropDown. A tap 1 second after the list was opened is ignored, one
// after 2 seconds is taken.
void ModeHandler::GraphicDropUp() {
  if (allowGraphicDropDown) return;
  allowGraphicDropDown = true;
  startRoutine(_GraphicDropUpDelay());
}

void ModeHandler::VolumeDropDown() {
  if (allowVolumeDropDown) return;
  allowVolumeDropDown = true;
  startRoutine(_VolumeDropDownDelay());
}

void ModeHandler::VolumeDropUp() {
  if (allowVolumeDropDown) return;
  allowVolumeDropDown = true;
  startRoutine(_VolumeDropUpDelay());
}

Routine ModeHandler::_GraphicDropDownDelay() {
  settings::showDropDown(DropdownAnim, DropDownBtn, DropUpBtn, true);
  co_await waitRealSeconds(kGraphicDropWait);
  allowGraphicDropDown = false;
}

Routine ModeHandler::_GraphicDropUpDelay() {
  settings::showDropDown(DropdownAnim, DropDownBtn, DropUpBtn, false);
  co_await waitRealSeconds(kGraphicDropWait);
  allowGraphicDropDown = false;
}

Routine ModeHandler::_VolumeDropDownDelay() {
  settings::showDropDown(VolumeDropdownAnim, VolumeDropDownBtn, VolumeDropUpBtn, true);
  co_await waitRealSeconds(kVolumeDropWait);
  allowVolumeDropDown = false;
}

Routine ModeHandler::_VolumeDropUpDelay() {
  settings::showDropDown(VolumeDropdownAnim, VolumeDropDownBtn, VolumeDropUpBtn, false);
  co_await waitRealSeconds(kVolumeDropWait);
  allowVolumeDropDown = false;
}

}  // namespace Zorvat::RudezaGame

#include "shell/game_play_sound_manager.h"

#include "platform/audio.h"
#include "platform/prefs.h"
#include "shell/persistent_service.h"

using namespace platform;

namespace Zorvat::RudezaGame {

namespace {
constexpr float kMusicCeiling = 0.8f;
constexpr float kMusicCapped = 0.7f;
}  // namespace

void GamePlaySoundManager::awake() {
  if (!ClaimPersistentSlot(instance, *this)) return;

  backgroundMusic = MainMenuBG;
  if (backgroundMusic) backgroundMusic->play();
  if (!Prefs::hasKey("Sound")) Prefs::setFloat("Sound", 1.0f);
  const float volume = Prefs::getFloat("Sound");
  for (auto* source : {&buttonClick, &backgroundMusic, &PlayerAmbience, &MobileRing,
                       &MissionSuccess, &CheckpointPass})
    if (*source) (*source)->volume = volume;
}

void GamePlaySoundManager::update() {
  if (backgroundMusic && backgroundMusic->volume > kMusicCeiling)
    backgroundMusic->volume = kMusicCapped;
}

void GamePlaySoundManager::PlayClick() {
  GamePlaySoundManager* sounds = instance.get();
  if (sounds && sounds->buttonClick) sounds->buttonClick->play();
}

void GamePlaySoundManager::PauseAllButMusic() {
  AudioListener::setPause(true);
  GamePlaySoundManager* sounds = instance.get();
  if (sounds && sounds->backgroundMusic) sounds->backgroundMusic->ignoreListenerPause = true;
}

}  // namespace Zorvat::RudezaGame

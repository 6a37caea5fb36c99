/*
 * Keeps one set of shared audio sources alive across scene loads. The first copy to wake takes the
 * static slot, starts the menu music and sets the volumes; the static helpers find the sources
 * through that slot.
 */
#include "shell/game_play_sound_manager.h"

#include "platform/audio.h"
#include "platform/prefs.h"
#include "shell/persistent_service.h"
#include "shell/world.h"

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
  // With no stored volume, full volume is stored first, so the read below finds a value.
  if (!Prefs::hasKey(world::kSoundKey)) Prefs::setFloat(world::kSoundKey, 1.0f);
  const float volume = Prefs::getFloat(world::kSoundKey);
  for (auto* source : {&buttonClick, &backgroundMusic, &PlayerAmbience, &MobileRing,
                       &MissionSuccess, &CheckpointPass})
    if (*source) (*source)->volume = volume;
}

void GamePlaySoundManager::update() {
  // A stored volume of 1 drops to 0.7 at the next update, while 0.75 is under the ceiling and
  // stays.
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

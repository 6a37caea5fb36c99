#pragma once

#include <vector>

#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/run_state.h"

namespace Zorvat::RudezaGame {

// Persistent holder of the shared audio sources and the stored volume "Sound".
// The features that own the music, radio and ring play and swap these sources.
class GamePlaySoundManager : public platform::Component {
 public:
  static inline platform::Slot<GamePlaySoundManager> instance;

  platform::Ref<platform::AudioSource> buttonClick;
  // The source that plays the music now; callers stop the old one first.
  platform::Ref<platform::AudioSource> backgroundMusic;
  std::vector<platform::Ref<platform::AudioSource>> GameplayBgs;
  platform::Ref<platform::AudioSource> PlayerAmbience;
  platform::Ref<platform::AudioSource> PlayerMusic;
  platform::Ref<platform::AudioSource> MainMenuBG;
  platform::Ref<platform::AudioSource> MobileRing;
  platform::Ref<platform::AudioSource> MissionSuccess;
  platform::Ref<platform::AudioSource> CheckpointPass;

  void awake() override;   // claims the slot, starts the menu music, applies "Sound"
  void update() override;  // caps the music volume

  // The button click sound, when there is a sound manager.
  static void PlayClick();
  // The global sound pause, with the music slot's source exempt from it (for
  // good: nothing lifts an exemption).
  static void PauseAllButMusic();
};

}  // namespace Zorvat::RudezaGame

/*
 * Checks how the stored "Sound" value reaches the sources at start, and that the source in the
 * music slot is held down when too loud. Each app loads a scene built by addSoundManager and runs
 * a frame before volumes are read.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/audio.h"
#include "shell/game_play_sound_manager.h"
#include "tests/support/game_services.h"
#include "tests/support/harness.h"

using namespace platform;
using testing_support::Harness;
using Zorvat::RudezaGame::GamePlaySoundManager;

namespace {

TEST(GamePlaySoundManager, StartsMenuMusicAndCapsItsVolume) {
  struct Case {
    std::optional<float> stored;
    float music, others;
  };
  // The cap is not a plain clamp to 0.7: 0.75 and 0.8 pass unchanged, while 0.9 and 1.0 drop to
  // 0.7.
  const Case cases[] = {
      {std::nullopt, 0.7f, 1.0f},  // first launch writes 1.0
      {0.75f, 0.75f, 0.75f},
      {0.8f, 0.8f, 0.8f},
      {0.9f, 0.7f, 0.9f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.value_or(-1));
    SceneRegistry scenes;
    scenes.add("Boot", 0, [] { testing_support::addSoundManager(); });
    Harness h(&scenes);
    // Stored before the scene loads, since the manager reads it on starting.
    if (c.stored) h.prefs().setFloat("Sound", *c.stored);
    h.app().loadSceneNow("Boot");
    auto& sounds = *GamePlaySoundManager::instance;
    EXPECT_EQ(sounds.backgroundMusic, sounds.MainMenuBG);
    EXPECT_TRUE(sounds.MainMenuBG->isPlaying());
    // The -1 default tells a written value from a missing key.
    EXPECT_EQ(h.prefs().getFloat("Sound", -1), c.stored.value_or(1.0f));
    h.runFrames(1);
    EXPECT_FLOAT_EQ(sounds.MainMenuBG->volume, c.music);
    for (auto* other : {&sounds.buttonClick, &sounds.PlayerAmbience, &sounds.MobileRing,
                        &sounds.MissionSuccess, &sounds.CheckpointPass})
      EXPECT_FLOAT_EQ((*other)->volume, c.others);
  }
}

TEST(GamePlaySoundManager, CapsWhicheverSourceHoldsTheMusicSlot) {
  SceneRegistry scenes;
  scenes.add("Boot", 0, [] { testing_support::addSoundManager(); });
  Harness h(&scenes);
  h.app().loadSceneNow("Boot");
  auto& sounds = *GamePlaySoundManager::instance;
  sounds.PlayerMusic->volume = 0.95f;
  // Moves the slot to another source, so the cap must follow the slot and not MainMenuBG.
  sounds.backgroundMusic = sounds.PlayerMusic;
  h.runFrames(1);
  EXPECT_FLOAT_EQ(sounds.PlayerMusic->volume, 0.7f);
}

}  // namespace

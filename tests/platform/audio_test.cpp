/*
 * Checks when an AudioSource counts as playing, given its own play, pause and stop calls, the
 * listener's global pause and the waking of its object. The listener's pause and volume are
 * static, so each test makes a Harness first to start from their defaults.
 */
#include "platform/audio.h"

#include <gtest/gtest.h>

#include "tests/support/harness.h"

using namespace platform;

namespace {

AudioSource& source(const char* name) {
  return Object::create(name).addComponent<AudioSource>();
}

TEST(AudioSource, GlobalPauseSilencesAllButExemptSources) {
  testing_support::Harness h;
  AudioSource& ambience = source("Ambience");
  AudioSource& music = source("Music");
  music.ignoreListenerPause = true;
  ambience.play();
  music.play();

  AudioListener::setPause(true);
  EXPECT_FALSE(ambience.isPlaying());
  // The global pause leaves the source's own state alone, which is why it is heard again below
  // without another play().
  EXPECT_TRUE(ambience.started());
  EXPECT_TRUE(music.isPlaying());

  AudioSource& ring = source("Ring");
  ring.play();  // started during the pause: silent until it lifts
  EXPECT_FALSE(ring.isPlaying());
  AudioSource& jingle = source("Jingle");
  jingle.ignoreListenerPause = true;
  jingle.play();
  EXPECT_TRUE(jingle.isPlaying());

  AudioListener::setPause(false);
  EXPECT_TRUE(ambience.isPlaying());
  EXPECT_TRUE(ring.isPlaying());
}

TEST(AudioSource, UnPauseResumesOnlyAPausedSource) {
  testing_support::Harness h;
  AudioSource& s = source("Radio");
  // Nothing has been played yet, so there is no pause to lift and the call must not start the
  // source.
  s.unPause();
  EXPECT_FALSE(s.isPlaying());
  s.play();
  s.pause();
  EXPECT_FALSE(s.isPlaying());
  s.unPause();
  EXPECT_TRUE(s.isPlaying());
  s.stop();
  // stop() ends the playback for good; unPause() does not bring it back.
  s.unPause();
  EXPECT_FALSE(s.isPlaying());
}

TEST(AudioSource, PlayOnAwakeWaitsForTheObjectToWake) {
  testing_support::Harness h;
  Object& parent = Object::create("Sounds");
  parent.setActive(false);
  // Menu itself is never switched off. Its inactive parent holds back the wake, so playOnAwake can
  // still be set after the component is added.
  Object& o = Object::create("Menu", &parent);
  auto& menu = o.addComponent<AudioSource>();
  menu.playOnAwake = true;  // set before the wake, as a template does
  EXPECT_FALSE(menu.isPlaying());
  parent.setActive(true);
  EXPECT_TRUE(menu.isPlaying());
}

TEST(AudioListener, StateBelongsToOneRun) {
  {
    testing_support::Harness h;
    AudioListener::setPause(true);
    AudioListener::setVolume(2);
    // A volume above 1 is cut to 1.
    EXPECT_EQ(AudioListener::volume(), 1);
    // Left paused and at a quarter volume on purpose: both differ from the defaults, so anything
    // carried into the next run would show.
    AudioListener::setVolume(0.25f);
  }
  testing_support::Harness h;
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_EQ(AudioListener::volume(), 1);
}

}  // namespace

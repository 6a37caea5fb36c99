#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/audio.h"
#include "platform/object.h"
#include "shell/economy.h"
#include "shell/game_manager.h"
#include "shell/game_play_sound_manager.h"
#include "tests/support/recording_ads.h"

namespace testing_support {

// The persistent services gameplay reaches: a game manager with its timed
// interstitial off (so only the world asks for ads), a wallet and, when
// `withAds`, a recording ad manager. Built inside a scene, so the slots are
// filled only once the scene wakes: use what is returned.
struct GameServices {
  GameManager& gameManager;
  platform::Ref<RecordingAds> ads;
};
inline GameServices addGameServices(bool withAds) {
  using namespace platform;
  Object& o = Object::create("GameManager");
  auto& gm = o.addComponent<GameManager>();
  gm.CanShowTimerAd = false;
  Ref<RecordingAds> ads;
  if (withAds) {
    auto& fake = o.addComponent<RecordingAds>();
    gm.Ads = Ref<AdRequests>(&fake);
    ads = fake;
  }
  Object::create("Economy").addComponent<Zorvat::RudezaGame::Economy>();
  return {gm, ads};
}

// The sound manager with a source (named after it) in each slot the game plays.
inline Zorvat::RudezaGame::GamePlaySoundManager& addSoundManager() {
  using namespace platform;
  Object& o = Object::create("GamePlaySoundManager");
  auto& sounds = o.addComponent<Zorvat::RudezaGame::GamePlaySoundManager>();
  auto source = [&o](const char* name) -> Ref<AudioSource> {
    auto& s = Object::create(name, &o).addComponent<AudioSource>();
    s.clip = name;
    return s;
  };
  sounds.buttonClick = source("buttonClick");
  sounds.MainMenuBG = source("MainMenuBG");
  sounds.PlayerMusic = source("PlayerMusic");
  sounds.PlayerAmbience = source("PlayerAmbience");
  sounds.MobileRing = source("MobileRing");
  sounds.MissionSuccess = source("MissionSuccess");
  sounds.CheckpointPass = source("CheckpointPass");
  for (const char* station : {"GameplayBg0", "GameplayBg1", "GameplayBg2"})
    sounds.GameplayBgs.push_back(source(station));
  return sounds;
}

// Scene lookups for tests: by name, active or not.
inline platform::Object& named(const std::string& name) {
  platform::Object* o = platform::findObjectIncludingInactive(name);
  EXPECT_NE(o, nullptr) << name;
  return *o;
}
inline bool shownNamed(const std::string& name) {
  return named(name).activeInHierarchy();
}

}  // namespace testing_support

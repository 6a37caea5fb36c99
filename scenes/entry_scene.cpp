#include <string>

#include "platform/audio.h"
#include "platform/ui.h"
#include "scenes/scene_builders.h"
#include "shell/economy.h"
#include "shell/game_initializer.h"
#include "shell/game_manager.h"
#include "shell/game_play_sound_manager.h"
#include "shell/world.h"

using namespace platform;
using Zorvat::RudezaGame::Economy;
using Zorvat::RudezaGame::GamePlaySoundManager;

namespace scenes {

namespace {
constexpr int kRadioStations = 3;
constexpr float kStartVolume = 1;

Ref<AudioSource> addSource(Object& holder, const std::string& name, bool loop) {
  Object& o = Object::create(name, &holder);
  auto& source = o.addComponent<AudioSource>();
  source.clip = name;
  source.loop = loop;
  source.volume = kStartVolume;
  return source;
}

void buildGameManager() {
  Object& o = Object::create("GameManager");
  // The countdown text rides with the game manager into every scene.
  Object& canvas = Object::create("AdCanvas", &o);
  canvas.addComponent<Canvas>();
  Object& panel = Object::create("LoadingAdPanel", &canvas);
  panel.setActive(false);
  Object& textObject = Object::create("LoadingAdText", &panel);
  auto& text = textObject.addComponent<Text>();

  auto& gm = o.addComponent<GameManager>();
  gm.nextSceneName = world::kMainMenuScene;
  gm.LoadingAdText = text;
}

void buildSoundManager() {
  Object& o = Object::create("GamePlaySoundManager");
  auto& sounds = o.addComponent<GamePlaySoundManager>();
  sounds.buttonClick = addSource(o, "buttonClick", false);
  sounds.MainMenuBG = addSource(o, "MainMenuBG", true);
  sounds.PlayerMusic = addSource(o, "PlayerMusic", true);
  sounds.PlayerAmbience = addSource(o, "PlayerAmbience", true);
  sounds.MobileRing = addSource(o, "MobileRing", true);
  sounds.MissionSuccess = addSource(o, "MissionSuccess", false);
  sounds.CheckpointPass = addSource(o, "CheckpointPass", false);
  for (int i = 0; i < kRadioStations; ++i)
    sounds.GameplayBgs.push_back(addSource(o, "GameplayBg" + std::to_string(i), true));
}
}  // namespace

void buildEntryScene() {
  Object& splash = Object::create("SplashCanvas");
  splash.addComponent<Canvas>();
  Object::create("Splash", &splash).addComponent<Image>().sprite = "Splash";
  buildGameManager();
  Object::create("Economy").addComponent<Economy>();
  buildSoundManager();
  Object::create("GameInitializer").addComponent<GameInitializer>();
}

}  // namespace scenes

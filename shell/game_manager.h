#pragma once

#include <string>

#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/run_state.h"
#include "shell/world.h"

class AdRequests;

// What the open world shows, for the hold of the timed interstitial's countdown.
struct OpenWorldScreen {
  bool busy = false;            // a popup is open, or a mission is underway
  bool cutscene = false;        // the intro cutscene is shown
  bool objectivePanel = false;  // the objective panel is shown
};

// The scene names that callers hand to GameManager::LoadScene.
struct SceneNames {
  std::string LoadingScene = world::kLoadingScene;
  std::string MainMenu = world::kMainMenuScene;
  std::string ModeSelection = world::kModeSelectionScene;
  std::string GamePlay = world::kGamePlayScene;
  std::string CareerMode = world::kCareerModeScene;
};

// Persistent facade: scene changes, analytics, gated ad requests, the values
// one scene hands to the next, and the timed gameplay interstitial.
class GameManager : public platform::Component {
 public:
  static inline platform::Slot<GameManager> Instance;

  std::string nextSceneName;
  static std::string economy;  // the wallet's key
  SceneNames scene;
  int carToSpawn = 0;
  // A test drive holds carToSpawn for the coming gameplay visit only; the
  // player's chosen car comes back after it.
  bool testDrive = false;
  int chosenCar = 0;
  int SelectedMask = 0;
  int PreviousScene = 0;
  int Counter = 0;
  platform::Ref<AdRequests> Ads;  // the ad manager
  float RemainingTime = 45;
  platform::Ref<platform::Text> LoadingAdText;
  bool onetimeShowInter = false;
  float CallTimer = 38;
  bool CanShowTimerAd = true;
  // The open world's answer, asked each frame of "GamePlay". Set by the
  // gameplay scene's hub as it wakes; without one the world shows nothing.
  // It outlives runs.
  static inline OpenWorldScreen (*openWorldScreen)() = nullptr;

  void awake() override;
  void start() override;
  void update() override;

  static void LogEvent(const std::string& Log);
  // The game logs its events only while a game manager runs.
  static void LogWhenRunning(const std::string& name);
  // The attached ad manager, or null without a game manager or ad manager.
  static AdRequests* AdsOrNull();
  // Always through the loading scene, which then opens NextSceneName.
  void LoadScene(const std::string& NextSceneName);

  void ShowInterstetial();
  void ShowMediumBanner();
  void ShowTopBanners();
  // The ad manager drops the medium rectangle when it shows the top banners.
  void HideMediumBanner();
  void ShowAppOpen();
  void BGSet();
  void Setting();

 private:
  bool AdsAllowed(platform::AdFormat format) const;
  bool TimerHeld() const;
  void ShowAdText(bool shown);
};

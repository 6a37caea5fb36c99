/*
 * Drives the main menu: start restores the settings and picks the first panel, and the button
 * handlers open panels, change scenes and ask for ads. The game manager, the ads and the offers
 * are looked up at each use and may be absent, in which case that step is skipped and the rest of
 * the handler still runs. RewardShow and RewardCounter are static, so they outlive the menu object
 * and carry over from one visit to the next. The drop-downs are coroutines, each pair guarded by a
 * flag.
 */
#include "frontend/main_menu.h"

#include <string>

#include "frontend/daily_rewards_interface.h"
#include "frontend/menu_calls.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/run_state.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "services/in_app_manager.h"
#include "shell/ad_requests.h"
#include "shell/game_manager.h"
#include "shell/game_play_sound_manager.h"
#include "shell/settings_choice.h"
#include "shell/settings_panel.h"
#include "shell/world.h"

using namespace platform;

namespace Zorvat::RudezaGame {

bool MainMenu::RewardShow = false;
int MainMenu::RewardCounter = 0;

namespace {

// Statics keep their values when the scene is loaded again, so a new run has to put them back by
// hand.
const OnNewRun kRun{[] {
  MainMenu::RewardShow = false;
  MainMenu::RewardCounter = 0;
}};

constexpr int kDailySpinBuildIndex = 6;
constexpr int kFreeCoins = 1000;
constexpr double kDailyPanelDelay = 0.01;
constexpr double kGraphicDropWait = 1.5;  // game time, like every wait of the menu
constexpr double kVolumeDropWait = 1.0;

// The entry of a stored choice to highlight: entry 2 when the key is missing,
// and also when it holds an id the highlights do not have (logged; the key is
// left for the player's next press to mend).
int storedHighlight(const std::string& key, const std::vector<Ref<Object>>& highlights) {
  if (!Prefs::hasKey(key)) return settings::kMissingChoice;
  const int id = Prefs::getInt(key);
  if (id >= 0 && id < static_cast<int>(highlights.size())) return id;
  Log::warning("MainMenu: stored " + key + " " + std::to_string(id) +
               " is no choice of the panel; entry 2 shows");
  return settings::kMissingChoice;
}

}  // namespace

void MainMenu::start() {
  // A pause still in force from earlier would leave the menu silent.
  AudioListener::setPause(false);
  if (!Instance) Instance = this;
  GameManager* gm = GameManager::Instance.get();
  if (!gm) Log::warning("MainMenu: no game manager; scene changes, events and ads are skipped");
  if (gm) gm->ShowTopBanners();
  setActive(RemoveAdBtn, !AdsRemoved());
  RestoreSettings();

  // The first visit of a run opens the daily panel, later ones the main panel. RewardShow is set
  // even when the daily panel is missing, and the main panel then shows so that the player is not
  // left without one.
  if (RewardShow) {
    setActive(MainMenuPannel, true);
  } else {
    RewardShow = true;
    if (RewardScript && RewardScript->canvas) {
      setActive(DailyRewardPannel, true);
      startRoutine(_RewardPannelCheck());
    } else {
      Log::info("MainMenu: no daily-reward panel; the main panel shows instead");
      setActive(MainMenuPannel, true);
    }
  }

  settings::restoreSoundSlider(SoundSlider.get());
  GameManager::LogWhenRunning("Kelvor_Garage");
  if (RewardBtns.empty()) Log::warning("MainMenu: the store's video ladder has no buttons");
  ShowLadder();
}

// Only the highlights are repaired: a stored graphics id of 9 with three buttons lights entry 2,
// while GraphicId still holds 9.
void MainMenu::RestoreSettings() {
  GraphicId = Prefs::getInt(world::kGraphicSettingKey);
  ControlId = Prefs::getInt(world::kControlSettingKey, 0);
  settings::highlight(ControlsPressBtns,
                      storedHighlight(world::kControlSettingKey, ControlsPressBtns));
  settings::highlight(GraphicsPressBtns,
                      storedHighlight(world::kGraphicSettingKey, GraphicsPressBtns));
}

// Buttons 0 to RewardCounter are the steps already paid.
void MainMenu::ShowLadder() {
  // With five buttons and a counter of 2, buttons 3 and 4 are on and 0 to 2 are off.
  for (int i = 0; i < static_cast<int>(RewardBtns.size()); ++i)
    setActive(RewardBtns[i], i > RewardCounter);
}

void MainMenu::update() {
  if (shown(MainMenuPannel) && Device::backKeyDown()) setActive(ExitPannel, true);
}

Routine MainMenu::_RewardPannelCheck() {
  setActive(MainMenuPannel, false);
  co_await waitSeconds(kDailyPanelDelay);
  // Tested again after the wait, since the object may have gone in the meantime.
  if (RewardScript) setActive(RewardScript->canvas, true);
}

void MainMenu::PlayButton() {
  menu::markPreviousScene();
  if (GameManager* gm = GameManager::Instance.get()) gm->LoadScene(gm->scene.ModeSelection);
  GamePlaySoundManager::PlayClick();
}

void MainMenu::SettingOpen() {
  setActive(settingPannel, true);
  if (GameManager* gm = GameManager::Instance.get()) gm->ShowMediumBanner();
  GamePlaySoundManager::PlayClick();
  GameManager::LogWhenRunning("Kelvor_SettingOpen");
}

void MainMenu::SettingClose() {
  setActive(settingPannel, false);
  // Both drop-downs are put back up, so the panel does not reopen with one still down.
  settings::showDropDown(DropdownAnim, DropDownBtn, DropUpBtn, false);
  settings::showDropDown(VolumeDropdownAnim, VolumeDropDownBtn, VolumeDropUpBtn, false);
  settings::fold(GraphicDropDownPNG);
  settings::fold(VolumeDropDownPNG);
  if (GameManager* gm = GameManager::Instance.get()) {
    gm->HideMediumBanner();
    gm->ShowInterstetial();
  }
  GamePlaySoundManager::PlayClick();
  GameManager::LogWhenRunning("Kelvor_SettingClose");
}

void MainMenu::ShowInterstitial() {
  if (GameManager* gm = GameManager::Instance.get()) gm->ShowInterstetial();
}

void MainMenu::ProfilePannelOpen() {
  setActive(ProfilePannnel, true);
  GamePlaySoundManager::PlayClick();
}

// Shows the main panel too, whichever panel was up before, so closing the profile always ends
// there.
void MainMenu::ProfilePannelClose() {
  if (GameManager* gm = GameManager::Instance.get()) gm->ShowInterstetial();
  setActive(ProfilePannnel, false);
  setActive(MainMenuPannel, true);
  GamePlaySoundManager::PlayClick();
}

void MainMenu::ShopOpen() {
  setActive(StorePannel, true);
  GamePlaySoundManager::PlayClick();
  GameManager::LogWhenRunning("Kelvor_StoreOpen");
}

void MainMenu::onVipPress() {
  setActive(StorePannel, true);
  GamePlaySoundManager::PlayClick();
  GameManager::LogWhenRunning("Kelvor_StoreOpen_Vip");
}

// Logs the event only; StorePannel is not hidden here.
void MainMenu::ShopClose() {
  GameManager::LogWhenRunning("Kelvor_StoreClose");
}

void MainMenu::VideoPressStore(int Bucks) {
  AdRequests* ads = GameManager::AdsOrNull();
  // The pending flag also protects RewardAmount: a second press during an ad would otherwise
  // change what the first one pays.
  if (ads && !onetimeRewardAd) {
    RewardAmount = Bucks;
    // Bucks travels in the callback as well as in RewardAmount, because the field is gone if the
    // menu is.
    onetimeRewardAd = true;
    // Unowned: coins from a video watched after the menu has gone are still paid.
    ads->ShowRewardedWithMediation({}, [self = Ref<MainMenu>(this), Bucks] {
      if (self)
        self->CashSucces();
      else
        menu::pay(Bucks);
    });
  }
  GamePlaySoundManager::PlayClick();
}

void MainMenu::CashSucces() {
  menu::pay(RewardAmount);
  ++RewardCounter;
  // Paying the last step starts the ladder over: with three buttons the counter goes 1, 2, then 0
  // instead of 3. With no buttons it stays at 0.
  if (RewardCounter >= static_cast<int>(RewardBtns.size())) RewardCounter = 0;
  ShowLadder();
  onetimeRewardAd = false;
  GameManager::LogWhenRunning("Kelvor_StoreRewardGiven");
}

MainMenu::MainMenu() : FreeCoinsPopup(kFreeCoins) {}

// Hides the base method of the same name and adds the banner. The method is not virtual, so a call
// through a FreeCoinsPopup pointer opens the popup without it.
void MainMenu::OpenAdpopup() {
  FreeCoinsPopup::OpenAdpopup();
  if (GameManager* gm = GameManager::Instance.get()) gm->ShowMediumBanner();
}

// Takes down the banner that OpenAdpopup put up; the popup's own objects are left as they are.
void MainMenu::CloseAdpopup() {
  if (GameManager* gm = GameManager::Instance.get()) gm->HideMediumBanner();
}

void MainMenu::onExitOpen() {
  if (GameManager* gm = GameManager::Instance.get()) gm->ShowMediumBanner();
  GameManager::LogWhenRunning("Kelvor_ExitPanelOpen");
}

void MainMenu::onExitClose() {
  if (GameManager* gm = GameManager::Instance.get()) gm->HideMediumBanner();
  GameManager::LogWhenRunning("Kelvor_ExitPanelClose");
}

void MainMenu::onEXIT() {
  // Logged first, as nothing after the quit can be relied on to run.
  GameManager::LogWhenRunning("Kelvor_GameExitDone");
  Device::quit();
}

void MainMenu::onDailyRewardPress() {
  setActive(DailyRewardPannel, true);
  if (RewardScript) setActive(RewardScript->canvas, true);
  GameManager::LogWhenRunning("Kelvor_DailyRewardOpen");
}

// Loads by build index, so a change in the order of the built scenes must be matched in the
// constant.
void MainMenu::onDailySpinPress() {
  SceneManager::loadScene(kDailySpinBuildIndex);
}

void MainMenu::RateUs() {
  Device::openURL(RateUsLinkPrefix + Device::packageId());
  GamePlaySoundManager::PlayClick();
}

void MainMenu::MoreGames() {
  Device::openURL(MoreGamesLink);
  GamePlaySoundManager::PlayClick();
}

void MainMenu::OnRemoveAdpress() {
  if (InAppManager* offers = InAppManager::instance.get())
    offers->showRemoveAds();
  else
    Log::warning("MainMenu: no offer manager for the remove-ads offer");
  GamePlaySoundManager::PlayClick();
}

void MainMenu::RemoveAds() {
  GamePlaySoundManager::PlayClick();
}

void MainMenu::playsound() {
  GamePlaySoundManager::PlayClick();
}

// Settings panel ------------------------------------------------------------

void MainMenu::onControlPress(int id) {
  // The scheme is applied only when press accepts the id; a refused one leaves CarSettings
  // untouched.
  if (settings::press(ControlsPressBtns, id, world::kControlSettingKey,
                      "MainMenu: no control choice"))
    settings::applyScheme(CarSettings, id);
}

void MainMenu::onGraphicPress(int id) {
  settings::press(GraphicsPressBtns, id, world::kGraphicSettingKey, "MainMenu: no graphics choice");
}

void MainMenu::onMusicSliderChanged() {
  if (MusicSlider) settings::onMusicSlider(*MusicSlider);
}

void MainMenu::onSoundSliderChanged() {
  if (SoundSlider) settings::onSoundSlider(*SoundSlider);
}

// Despite its name, allowGraphicDropDown is true while a move is under way. It blocks both
// directions: after a press at 0 s, one at 1 s is ignored and one at 1.6 s works. It is set before
// the routine starts, so a second press in the same frame is ignored too.
void MainMenu::GraphicDropDown() {
  if (allowGraphicDropDown) return;
  allowGraphicDropDown = true;
  startRoutine(_GraphicDropDownDelay());
}

void MainMenu::GraphicDropUp() {
  if (allowGraphicDropDown) return;
  allowGraphicDropDown = true;
  startRoutine(_GraphicDropUpDelay());
}

// Works like the graphics pair but with its own flag and a wait of 1 second, so one drop-down can
// move while the other is still busy.
void MainMenu::VolumeDropDown() {
  if (allowVolumeDropDown) return;
  allowVolumeDropDown = true;
  startRoutine(_VolumeDropDownDelay());
}

void MainMenu::VolumeDropUp() {
  if (allowVolumeDropDown) return;
  allowVolumeDropDown = true;
  startRoutine(_VolumeDropUpDelay());
}

Routine MainMenu::_GraphicDropDownDelay() {
  settings::showDropDown(DropdownAnim, DropDownBtn, DropUpBtn, true);
  co_await waitSeconds(kGraphicDropWait);
  // The wait runs on game time, so while that stands still the flag stays set and presses are
  // ignored.
  allowGraphicDropDown = false;
}

Routine MainMenu::_GraphicDropUpDelay() {
  settings::showDropDown(DropdownAnim, DropDownBtn, DropUpBtn, false);
  co_await waitSeconds(kGraphicDropWait);
  allowGraphicDropDown = false;
}

Routine MainMenu::_VolumeDropDownDelay() {
  settings::showDropDown(VolumeDropdownAnim, VolumeDropDownBtn, VolumeDropUpBtn, true);
  co_await waitSeconds(kVolumeDropWait);
  allowVolumeDropDown = false;
}

// Shares its flag with the way down, so the two volume routines cannot overlap and leave the
// buttons out of step with the animation.
Routine MainMenu::_VolumeDropUpDelay() {
  settings::showDropDown(VolumeDropdownAnim, VolumeDropDownBtn, VolumeDropUpBtn, false);
  co_await waitSeconds(kVolumeDropWait);
  allowVolumeDropDown = false;
}

}  // namespace Zorvat::RudezaGame

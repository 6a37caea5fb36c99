#pragma once

#include <string>
#include <vector>

#include "frontend/free_coins_popup.h"
#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/run_state.h"

namespace DailyReward {
class DailyRewardsInterface;
}

namespace Zorvat::RudezaGame {

// The "MainMenu" scene's controller: which panel shows first, the menu's
// panels, the store's video ladder, the free coins, the links, and the
// settings panel.
class MainMenu : public FreeCoinsPopup {
 public:
  MainMenu();

  // Per run of the app.
  static inline platform::Slot<MainMenu> Instance;  // claimed at start when empty
  static bool RewardShow;    // the daily-reward panel has had its first visit
  static int RewardCounter;  // the ladder's step: buttons 0..RewardCounter are hidden

  platform::Ref<platform::Object> MainMenuPannel;
  platform::Ref<platform::Object> settingPannel;
  platform::Ref<platform::Object> DailyRewardPannel;  // the daily-reward container
  platform::Ref<platform::Object> StorePannel;
  platform::Ref<platform::Object> ProfilePannnel;
  platform::Ref<platform::Object> ExitPannel;
  platform::Ref<platform::Text> PlayerNameDeafultText;  // the profile name input writes it
  platform::Ref<DailyReward::DailyRewardsInterface> RewardScript;
  platform::Ref<platform::Object> RemoveAdBtn;

  // Settings panel. The highlight arrays are indexed by the choice's id.
  std::vector<platform::Ref<platform::Object>> GraphicsPressBtns;
  std::vector<platform::Ref<platform::Object>> ControlsPressBtns;
  platform::VehicleSettings* CarSettings = nullptr;
  int GraphicId = 0;  // working values of the restore only
  int ControlId = 0;
  platform::Ref<platform::Slider> SoundSlider;
  platform::Ref<platform::Slider> MusicSlider;
  platform::Ref<platform::Animator> DropdownAnim;
  platform::Ref<platform::Object> DropDownBtn;
  platform::Ref<platform::Object> DropUpBtn;
  bool allowGraphicDropDown = false;  // set while the graphics drop-down animates
  platform::Ref<platform::Animator> VolumeDropdownAnim;
  platform::Ref<platform::Object> VolumeDropDownBtn;
  platform::Ref<platform::Object> VolumeDropUpBtn;
  bool allowVolumeDropDown = false;
  platform::Ref<platform::Object> GraphicDropDownPNG;  // folded by a local scale of (1, 0, 1)
  platform::Ref<platform::Object> VolumeDropDownPNG;

  int RewardAmount = 0;  // what the running ladder video pays
  std::vector<platform::Ref<platform::Button>> RewardBtns;
  bool onetimeRewardAd = false;  // a ladder video is pending

  // Store links: the listing page is this prefix and the app's package id.
  std::string RateUsLinkPrefix;
  std::string MoreGamesLink;

  void start() override;   // once the scene has woken: the nine start steps
  void update() override;  // the back key over the main panel

  void PlayButton();
  void SettingOpen();
  void SettingClose();
  void ShowInterstitial();
  void ProfilePannelOpen();
  void ProfilePannelClose();
  void ShopOpen();
  void onVipPress();
  void ShopClose();
  void VideoPressStore(int Bucks);
  void CashSucces();
  void OpenAdpopup();  // the popup with the medium banner under it
  void CloseAdpopup();
  void onExitOpen();
  void onExitClose();
  void onEXIT();
  void onDailyRewardPress();
  void onDailySpinPress();
  void RateUs();
  void MoreGames();
  void OnRemoveAdpress();
  void RemoveAds();
  void playsound();

  void onControlPress(int id);
  void onGraphicPress(int id);
  void onMusicSliderChanged();
  void onSoundSliderChanged();
  void GraphicDropDown();
  void GraphicDropUp();
  void VolumeDropDown();
  void VolumeDropUp();

 private:
  platform::Routine _RewardPannelCheck();
  platform::Routine _GraphicDropDownDelay();
  platform::Routine _GraphicDropUpDelay();
  platform::Routine _VolumeDropDownDelay();
  platform::Routine _VolumeDropUpDelay();
  void RestoreSettings();
  void ShowLadder();
};

}  // namespace Zorvat::RudezaGame

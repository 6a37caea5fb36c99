/*
 * Drives the main menu scene through its buttons and checks the panels shown, the stored
 * preferences, the coins, the ad requests and the analytics events. boot() starts a new run on the
 * same preference store, while open() only changes scene within the run, so tests choose between
 * them to tell stored state from state of the run. Settings such as withAds_, dailyPanel_ and
 * onBoot_ take effect during boot() and must be set before it. Rewarded ads pay only when a test
 * calls their recorded callback.
 */
#include "frontend/main_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/daily_rewards_interface.h"
#include "platform/analytics.h"
#include "platform/device.h"
#include "platform/headless/analytics.h"
#include "platform/headless/device.h"
#include "platform/headless/log.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/vehicle.h"
#include "scenes/offer_panels.h"
#include "tests/frontend/menu_fixture.h"

namespace frontend_tests {
namespace {

class MainMenuTest : public MenuScenes {
 protected:
  // The RewardBtns objects are the locks over the ladder's steps, so a shown one means that its
  // step can't be used yet.
  static bool lockShown(int step) { return shown("RewardBtns" + std::to_string(step)); }
  static std::vector<bool> locks() { return {lockShown(0), lockShown(1), lockShown(2)}; }
};

TEST_F(MainMenuTest, FirstVisitOfARunShowsTheDailyPanelAndLaterVisitsTheMainPanel) {
  // boot() writes the opposite of this into MainMenu::RewardShow, so it has to be set first.
  // open() leaves that flag alone, which is why the later visit in this run goes to the main
  // panel.
  dailyPanel_ = true;
  boot("MainMenu");
  EXPECT_TRUE(shown("DailyRewardPannel"));
  EXPECT_FALSE(shown("MainMenuPannel"));
  EXPECT_FALSE(shown("DailyRewardCanvas"));
  // The panel is up from the first frame but its canvas follows a moment later, so the check
  // before this line and the one after it differ.
  h().runFor(0.05);
  EXPECT_TRUE(shown("DailyRewardCanvas"));
  // The back key only works over the main panel.
  platform::headless::DeviceControl::pressBackKey();
  h().runFrames(2);
  EXPECT_FALSE(shown("ExitPannel"));

  open("ModeSelection");
  open("MainMenu");
  EXPECT_TRUE(shown("MainMenuPannel"));
  EXPECT_FALSE(shown("DailyRewardCanvas"));

  boot("MainMenu");  // a new run starts over
  EXPECT_FALSE(shown("MainMenuPannel"));
  EXPECT_TRUE(shown("DailyRewardPannel"));
}

TEST_F(MainMenuTest, ClosingTheDailyWindowAtTheFirstVisitBringsBackTheMainPanel) {
  dailyPanel_ = true;
  boot("MainMenu");
  h().runFor(0.05);
  tap("buttonCloseWindow");
  EXPECT_FALSE(shown("DailyRewardCanvas"));
  EXPECT_TRUE(shown("MainMenuPannel"));
}

TEST_F(MainMenuTest, WithoutADailyRewardPanelTheMainPanelShowsAtOnce) {
  dailyPanel_ = true;
  // The callback runs once the scene is built but before its first frame, so the menu already
  // finds no reward panel when it starts.
  boot("MainMenu", [] { menu().RewardScript = nullptr; });
  EXPECT_TRUE(shown("MainMenuPannel"));
  EXPECT_FALSE(shown("DailyRewardPannel"));
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Info, "no daily-reward panel"));
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_Garage"), 1);
}

TEST_F(MainMenuTest, BackKeyOverTheMainPanelOpensTheExitPanelWithoutAnEvent) {
  boot();
  // Counted after boot, so events logged by opening the menu don't hide one logged by the key.
  const size_t events = platform::headless::AnalyticsControl::events().size();
  platform::headless::DeviceControl::pressBackKey();
  h().runFrames(2);
  EXPECT_TRUE(shown("ExitPannel"));
  EXPECT_EQ(platform::headless::AnalyticsControl::events().size(), events);
  EXPECT_EQ(ads()->count("mrec"), 0);
}

// The steps pay 500, 1000 and 1500, which makes 3000 for a full round. Each payment opens the next
// lock, and the third closes the later two again and sets the counter back to 0.
TEST_F(MainMenuTest, TheLadderPaysEachStepThenWrapsAndKeepsItsPlaceAcrossVisits) {
  boot();
  tap("ShopOpen");
  EXPECT_EQ(locks(), (std::vector<bool>{false, true, true}));
  const int start = coins();

  tap("VideoPressStore500");
  tap("VideoPressStore500");  // a second tap while the ad is pending does nothing
  EXPECT_EQ(rewardedAsked(), 1);
  payLastAd();
  EXPECT_EQ(coins(), start + 500);
  EXPECT_EQ(locks(), (std::vector<bool>{false, false, true}));

  // Leaves and returns with open(), so this is the same run and the ladder's place must outlast
  // the menu object.
  open("ModeSelection");
  open("MainMenu");
  tap("ShopOpen");
  EXPECT_EQ(locks(), (std::vector<bool>{false, false, true}));

  tap("VideoPressStore1000");
  payLastAd();
  EXPECT_EQ(locks(), (std::vector<bool>{false, false, false}));
  tap("VideoPressStore1500");
  payLastAd();
  EXPECT_EQ(locks(), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(MainMenu::RewardCounter, 0);
  EXPECT_EQ(coins(), start + 3000);
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_StoreRewardGiven"), 3);
}

TEST_F(MainMenuTest, ALadderWithoutButtonsStillPaysItsVideo) {
  boot("MainMenu", [] {
    // Hides the locks while the list still holds them, as clearing it drops the handles used here.
    for (const auto& lock : menu().RewardBtns) lock->object().setActive(false);
    menu().RewardBtns.clear();
  });
  EXPECT_TRUE(
      platform::headless::LogControl::contains(Log::Level::Warning, "video ladder has no buttons"));
  tap("ShopOpen");
  tap("VideoPressStore1000");
  payLastAd();
  // A new store starts with 150 coins, and the video adds its own 1000 although the ladder has no
  // step to advance.
  EXPECT_EQ(coins(), 150 + 1000);
  EXPECT_EQ(MainMenu::RewardCounter, 0);
}

TEST_F(MainMenuTest, FreeCoinsPayOnceForTheirAdEvenAfterTheMenuHasGone) {
  boot();
  tap("OpenAdpopup");
  tap("ShowAD");
  // A second tap while the first ad is pending must not ask for another.
  tap("ShowAD");
  EXPECT_EQ(rewardedAsked(), 1);
  payLastAd();
  EXPECT_TRUE(shown("RewardGiven"));
  EXPECT_FALSE(shown("AdPopup"));
  EXPECT_EQ(coins(), 150 + 1000);

  // A ladder video and a free-coins video that pay once the player has left.
  tap("CloseAdpopup");
  tap("OpenAdpopup");
  tap("ShowAD");
  tap("CloseAdpopup");
  tap("ShopOpen");
  tap("VideoPressStore500");
  // Requests are recorded in the order they were made, so the ladder's is last and the free-coins
  // one just before it. The callbacks are copied out so they can be called after the menu's scene
  // is gone.
  auto ladder = ads()->rewards.back();
  auto free = ads()->rewards[ads()->rewards.size() - 2];
  open("GamePlay");
  ladder();
  free();
  // The starting 150, the first free-coins ad, then the ladder's 500 and the second free-coins ad,
  // 2650 in all.
  EXPECT_EQ(coins(), 150 + 1000 + 500 + 1000);
}

// Every handler of the menu is bound to a button of the scene.
TEST_F(MainMenuTest, TheNotReadyNoteTheStoresInterstitialAndItsRemoveAdsOfferHaveButtons) {
  // Runs inside the Boot scene after the services are added. ads() must be called there and not
  // here, since the ad manager doesn't exist until Boot has been built.
  onBoot_ = [this] { scenes::addOfferManager(ads()); };
  boot();
  tap("OpenAdpopup");
  tap("Failed");
  EXPECT_TRUE(shown("AdNotready"));
  EXPECT_FALSE(shown("AdPopup"));
  tap("CloseAdpopup");
  EXPECT_FALSE(shown("AdNotready"));

  tap("ShopOpen");
  // Silences any click left from opening the shop, so a playing source afterwards can only come
  // from the RemoveAds tap.
  sounds().buttonClick->stop();
  tap("RemoveAds");
  EXPECT_TRUE(sounds().buttonClick->isPlaying());
  EXPECT_TRUE(shown("removeAds"));
  h().runFor(2.1);  // the offer's cross shows, and closes it
  tap("CrossButtons0");
  // Taken just before the shop closes, so the check counts that one interstitial and no earlier
  // ones.
  const int interstitials = adCount("interstitial");
  tap("ShopClose");
  EXPECT_FALSE(shown("StorePannel"));
  EXPECT_EQ(adCount("interstitial"), interstitials + 1);
}

TEST_F(MainMenuTest, WithoutAnAdManagerRewardedButtonsOnlyClick) {
  // Read by the Boot scene when it adds the services, so it has no effect once boot() has run.
  withAds_ = false;
  boot();
  tap("OpenAdpopup");
  tap("ShowAD");
  tap("CloseAdpopup");
  tap("ShopOpen");
  tap("VideoPressStore500");
  EXPECT_EQ(coins(), 150);
  EXPECT_EQ(locks(), (std::vector<bool>{false, true, true}));
}

TEST_F(MainMenuTest, RemoveAdsButtonShowsOnlyWhileAdsAreOn) {
  for (int removed : {0, 1}) {
    // The key stays in the store through the boot() that follows, which lets the menu read it as
    // it starts.
    prefs().setInt("RemoveAds", removed);
    boot();
    EXPECT_EQ(shown("RemoveAdBtn"), removed != 1) << removed;
  }
}

TEST_F(MainMenuTest, DailySpinLoadsItsSceneAtOnceAndLeavesThePreviousScene) {
  boot();
  // A marker value that no scene here uses as its index; finding it unchanged shows that this
  // button skips the step that records the scene being left.
  gm().PreviousScene = 42;
  tap("onDailySpinPress");
  h().runFrames(1);
  EXPECT_EQ(SceneManager::activeSceneName(), "DailySpin");
  EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 6);
  EXPECT_EQ(gm().PreviousScene, 42);
}

TEST_F(MainMenuTest, PlayGoesToModeSelectionThroughLoading) {
  boot();
  tap("PlayButton");
  h().runFrames(1);
  EXPECT_EQ(SceneManager::activeSceneName(), "Loading");
  EXPECT_EQ(gm().nextSceneName, "ModeSelection");
  // 2 is the index of MainMenu. Going through Loading records it, unlike the direct jump to the
  // daily spin.
  EXPECT_EQ(gm().PreviousScene, 2);
}

TEST_F(MainMenuTest, StoreLinksOpenTheListingAndTheDeveloperPage) {
  boot();
  tap("RateUs");
  tap("MoreGames");
  EXPECT_EQ(platform::headless::DeviceControl::openedUrls(),
            (std::vector<std::string>{"market://details?id=" + Device::packageId(),
                                      "market://search?q=pub:Zorvat"}));
  // The exit button sits on the panel that this tap opens.
  tap("onExitOpen");
  tap("onEXIT");
  EXPECT_TRUE(platform::headless::DeviceControl::quitRequested());
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_GameExitDone"), 1);
}

// Without the persistent game manager each screen says so once, and its
// buttons skip the game manager's steps (no scene change through "Loading",
// no event, no ad) without failing.
TEST_F(MainMenuTest, WithoutAGameManagerEachScreenSaysSoOnceAndSkipsItsSteps) {
  // The hook runs last in Boot, after the services are added, so the manager is there to be
  // destroyed. gm() must not be used in this test because it dereferences the instance.
  onBoot_ = [] { destroy(named("GameManager")); };
  boot();
  ASSERT_FALSE(GameManager::Instance);
  EXPECT_TRUE(
      platform::headless::LogControl::contains(Log::Level::Warning, "MainMenu: no game manager"));
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Warning,
                                                       "CarSelection: no game manager"));
  for (const char* b : {"SettingOpen", "SettingClose", "PlayButton", "ProfilePannelOpen",
                        "ProfilePannelClose", "GarageButton", "Home"})
    tap(b);
  h().runFrames(1);
  EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
  // The garage and profile buttons log through the game manager, so a total of zero shows that
  // each of them skipped that step.
  EXPECT_EQ(platform::headless::AnalyticsControl::events().size(), 0u);

  // The garage's drive loads mode selection at once, by the default scene table.
  tap("driveBtn");
  h().runFrames(2);
  EXPECT_EQ(SceneManager::activeSceneName(), "ModeSelection");
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Warning,
                                                       "ModeSelection: no game manager"));
  tap("ModeSelectionBtn0");
  h().runFrames(1);
  // Still on the same scene: choosing a mode needs the game manager to go through Loading, so the
  // tap changes nothing.
  EXPECT_EQ(SceneManager::activeSceneName(), "ModeSelection");
}

// Settings panel ------------------------------------------------------------

TEST_F(MainMenuTest, ControlButtonsStoreTheirIdAndSetTheScheme) {
  struct Case {
    int id;
    MobileController scheme;
  };
  boot();
  tap("SettingOpen");
  // A fresh panel highlights entry 2, so the order 1, 0, 2 makes each press move the highlight.
  for (const Case& c : {Case{1, MobileController::Gyro}, Case{0, MobileController::SteeringWheel},
                        Case{2, MobileController::TouchScreen}}) {
    tap("onControlPress" + std::to_string(c.id));
    EXPECT_EQ(prefs().getInt("ControlSetting"), c.id);
    EXPECT_EQ(VehicleSettings::instance().mobileController, c.scheme) << c.id;
    // Goes through all three highlights, so one left on from the previous choice fails too.
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(shown("ControlsPressBtns" + std::to_string(i)), i == c.id) << c.id;
  }
  tap("onGraphicPress0");
  EXPECT_EQ(prefs().getInt("GraphicSetting"), 0);
  EXPECT_TRUE(shown("GraphicsPressBtns0"));
  EXPECT_FALSE(shown("GraphicsPressBtns2"));
}

TEST_F(MainMenuTest, AChoiceOutsideThePanelIsIgnoredWithALogLine) {
  boot();
  tap("SettingOpen");
  tap("onControlPress1");
  // Called directly because the panel has no buttons for these values; the valid choices are 0 to
  // 2.
  menu().onControlPress(5);
  menu().onGraphicPress(-1);
  EXPECT_EQ(prefs().getInt("ControlSetting"), 1);
  // The refused choice must not create the key, or the next visit would read a value that the
  // panel can't show.
  EXPECT_FALSE(prefs().hasKey("GraphicSetting"));
  EXPECT_EQ(VehicleSettings::instance().mobileController, MobileController::Gyro);
  EXPECT_TRUE(shown("ControlsPressBtns1"));
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Warning, "no control choice 5"));
  EXPECT_TRUE(
      platform::headless::LogControl::contains(Log::Level::Warning, "no graphics choice -1"));
}

TEST_F(MainMenuTest, RestoreHighlightsTheStoredChoicesOrEntryTwo) {
  struct Case {
    const char* name;
    int control, graphic;  // -1: absent
    int controlShown, graphicShown;
    bool logged;
  };
  // Entry 2 is the fallback for an absent key and for a value outside 0 to 2, but only the second
  // is logged. The 3 tests the first value past the end.
  const Case cases[] = {
      {"fresh", -1, -1, 2, 2, false},
      {"stored", 1, 0, 1, 0, false},
      {"out of range", 7, 3, 2, 2, true},
  };
  for (const Case& c : cases) {
    // All cases share one store, so the keys of the previous case have to go before this one sets
    // its own.
    prefs().deleteKey("ControlSetting");
    prefs().deleteKey("GraphicSetting");
    if (c.control >= 0) prefs().setInt("ControlSetting", c.control);
    if (c.graphic >= 0) prefs().setInt("GraphicSetting", c.graphic);
    boot();
    tap("SettingOpen");
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(shown("ControlsPressBtns" + std::to_string(i)), i == c.controlShown) << c.name;
      EXPECT_EQ(shown("GraphicsPressBtns" + std::to_string(i)), i == c.graphicShown) << c.name;
    }
    EXPECT_EQ(
        platform::headless::LogControl::contains(Log::Level::Warning, "is no choice of the panel"),
        c.logged)
        << c.name;
    // Nothing is written until the player presses a button.
    EXPECT_EQ(prefs().getInt("ControlSetting", -1), c.control) << c.name;
    EXPECT_EQ(prefs().getInt("GraphicSetting", -1), c.graphic) << c.name;
  }
}

TEST_F(MainMenuTest, EachDropDownIsBusyWhileItAnimatesAndTheOtherIsNot) {
  boot();
  tap("SettingOpen");
  Animator& graphics = *named("DropdownAnim").getComponent<Animator>();
  tap("DropDownBtn");
  EXPECT_TRUE(graphics.getBool("Down"));
  EXPECT_TRUE(shown("DropUpBtn"));
  EXPECT_FALSE(shown("DropDownBtn"));
  h().runFor(1.0);
  // The first press was 1.0 s ago, so the drop-down is still busy.
  tap("DropUpBtn");  // within 1.5 s: nothing
  EXPECT_TRUE(graphics.getBool("Down"));
  tap("VolumeDropDownBtn");
  // Opens while the graphics drop-down is still animating, so each one keeps its own busy state.
  EXPECT_TRUE(named("VolumeDropdownAnim").getComponent<Animator>()->getBool("Down"));
  h().runFor(0.6);
  // Now 1.6 s after its own opening, past the 1.5 s limit, though the volume drop-down opened only
  // 0.6 s ago and is still busy.
  tap("DropUpBtn");
  EXPECT_FALSE(graphics.getBool("Down"));
  EXPECT_TRUE(graphics.getBool("Up"));
  EXPECT_TRUE(shown("DropDownBtn"));
}

TEST_F(MainMenuTest, ClosingTheSettingsFoldsBothDropDowns) {
  boot();
  tap("SettingOpen");
  tap("DropDownBtn");
  tap("VolumeDropDownBtn");
  // Gives the list its full height, so the zero height checked below must come from closing the
  // settings.
  named("GraphicDropDownPNG").transform().setLocalScale(Vec3::one());
  tap("SettingClose");
  EXPECT_FALSE(shown("settingPannel"));
  for (const char* anim : {"DropdownAnim", "VolumeDropdownAnim"}) {
    EXPECT_FALSE(named(anim).getComponent<Animator>()->getBool("Down")) << anim;
    EXPECT_TRUE(named(anim).getComponent<Animator>()->getBool("Up")) << anim;
  }
  // Uses activeSelf() because the closed settings panel hides its children, so shown() would be
  // false for both sets of buttons.
  for (const char* open : {"DropDownBtn", "VolumeDropDownBtn"})
    EXPECT_TRUE(named(open).activeSelf()) << open;
  for (const char* close : {"DropUpBtn", "VolumeDropUpBtn"})
    EXPECT_FALSE(named(close).activeSelf()) << close;
  EXPECT_EQ(named("GraphicDropDownPNG").transform().localScale(), (Vec3{1, 0, 1}));
  // Ads on: the medium rectangle gives way to the top banners and an interstitial.
  EXPECT_EQ(ads()->count("interstitial"), 1);
}

TEST_F(MainMenuTest, MusicSliderSetsTheMusicWhichTheSoundManagerCapsAFrameLater) {
  boot();
  tap("SettingOpen");
  named("MusicSlider").getComponent<Slider>()->setValue(1.0f);
  EXPECT_FLOAT_EQ(sounds().backgroundMusic->volume, 1.0f);
  EXPECT_FLOAT_EQ(prefs().getFloat("BGM"), 1.0f);
  h().runFrames(1);
  // The cap lowers only what is heard; the preference was stored as 1.0 before this frame.
  EXPECT_FLOAT_EQ(sounds().backgroundMusic->volume, 0.7f);
}

TEST_F(MainMenuTest, SoundSliderAtZeroSilencesItsFiveSourcesOnly) {
  boot();
  tap("SettingOpen");
  named("SoundSlider").getComponent<Slider>()->setValue(0);
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_FLOAT_EQ(prefs().getFloat("Sound", -1), 0);
  for (const auto* s : {&sounds().buttonClick, &sounds().backgroundMusic, &sounds().PlayerAmbience,
                        &sounds().MobileRing, &sounds().MissionSuccess})
    EXPECT_FLOAT_EQ((*s)->volume, 0) << (*s)->clip;
  // A source outside the five, which must keep its full volume.
  EXPECT_FLOAT_EQ(sounds().CheckpointPass->volume, 1);

  // The next visit puts the stored volume back on the slider.
  open("MainMenu");
  EXPECT_FLOAT_EQ(named("SoundSlider").getComponent<Slider>()->value(), 0);
}

}  // namespace
}  // namespace frontend_tests

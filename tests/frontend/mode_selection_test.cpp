/*
 * Tests the mode selection screen and the menu's profile inputs. With ads on, a mode button first
 * brings up the remove-ads offer, and the offer's Continue button moves on; with ads removed or no
 * offer manager, the mode loads straight away. The offer manager lives across scenes while the
 * screen is rebuilt on each visit, so several tests check how the two are bound together. The
 * profile tests check when typed text is stored and shown.
 */
#include "frontend/mode_selection.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/text_input_handlers.h"
#include "platform/analytics.h"
#include "platform/headless/analytics.h"
#include "platform/headless/log.h"
#include "platform/headless/ui.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "services/in_app_manager.h"
#include "tests/frontend/menu_fixture.h"

namespace frontend_tests {
namespace {

// The persistent offer manager as far as mode selection reaches it: its
// canvas, the remove-ads panel and the Continue button on it.
void addOfferManager() {
  Object& o = Object::create("InAppManager");
  auto& offers = o.addComponent<InAppManager>();
  // Boot is unloaded before mode selection opens, and the offer has to be there when that scene
  // starts.
  keepAcrossLoads(o);
  // Set by hand, since the screen finds the manager through this handle.
  InAppManager::instance = offers;
  Object& canvas = Object::create("inAppCanvas", &o);
  Object& panel = Object::create("removeAds", &canvas);
  offers.inAppCanvas = canvas;
  offers.removeAds = panel;
  offers.ContinueBtn = Object::create("ContinueBtn", &panel).addComponent<Button>();
}

class ModeSelectionTest : public MenuScenes {
 protected:
  void SetUp() override {
    MenuScenes::SetUp();
    // Installed before any boot(), because Boot calls the hook while it is being built. A test can
    // clear it to run without offers.
    onBoot_ = addOfferManager;
  }
  // The remove-ads offer as the player closes it.
  static void closeOffer() { named("inAppCanvas").setActive(false); }
  static void openOffer() { named("inAppCanvas").setActive(true); }
  // Where the loading scene goes next, once one frame has run.
  std::string loaded() {
    h().runFrames(1);
    // The next scene name counts only while Loading is active, so a name left from an earlier
    // change isn't taken for a new one. An empty result means that no load began.
    return SceneManager::activeSceneName() == "Loading" ? gm().nextSceneName : "";
  }
};

TEST_F(ModeSelectionTest, WithAdsRemovedAModeButtonLoadsItsSceneAtOnce) {
  prefs().setInt("RemoveAds", 1);
  boot("ModeSelection");
  EXPECT_FALSE(named("ContinueBtn").activeSelf());
  tap("ModeSelectionBtn1");
  EXPECT_EQ(loaded(), "CareerMode");
  EXPECT_EQ(gm().PreviousScene, 5);
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_OpenWorldModeSelected"), 1);
}

TEST_F(ModeSelectionTest, WithAdsOnContinueGoesToTheModeChosenLast) {
  boot("ModeSelection");
  EXPECT_TRUE(named("ContinueBtn").activeSelf());
  tap("ModeSelectionBtn1");
  // The tap only remembers the mode; nothing loads until Continue is pressed.
  EXPECT_EQ(loaded(), "");  // the offer comes first
  tap("ContinueBtn");
  EXPECT_EQ(loaded(), "CareerMode");
  EXPECT_FALSE(named("inAppCanvas").activeSelf());
  EXPECT_FALSE(named("ContinueBtn").activeSelf());

  boot("ModeSelection");
  tap("ModeSelectionBtn1");
  closeOffer();
  // Chooses again after the offer was closed on mode 1, so Continue must follow the newer choice,
  // mode 0, to GamePlay.
  tap("ModeSelectionBtn0");
  openOffer();
  tap("ContinueBtn");
  EXPECT_EQ(loaded(), "GamePlay");
}

TEST_F(ModeSelectionTest, ContinueAnswersOnlyTheVisitItWasBoundIn) {
  boot("ModeSelection");
  open("MainMenu");
  open("ModeSelection");
  open("MainMenu");
  open("ModeSelection");
  tap("ModeSelectionBtn0");
  // The count before Continue is the baseline. The button outlives three visits, so bindings left
  // from the first two would add three events for one press instead of one.
  const int events = platform::headless::AnalyticsControl::count("Kelvor_OpenWorldModeSelected");
  tap("ContinueBtn");
  EXPECT_EQ(loaded(), "GamePlay");
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_OpenWorldModeSelected"),
            events + 1);
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_ModeSelectionScene"), 3);
}

TEST_F(ModeSelectionTest, AnUnknownModeLoadsNothingButDoesTheRest) {
  prefs().setInt("RemoveAds", 1);
  boot("ModeSelection");
  // A marker value, so the 5 checked below must have been written by this call.
  gm().PreviousScene = 42;
  Zorvat::RudezaGame::ModeSelection& modes =
      *named("ModeSelection").getComponent<Zorvat::RudezaGame::ModeSelection>();
  // Called directly because 2 is past the two modes used by these tests. It names no scene, yet
  // the previous scene and the event are still recorded.
  modes.ModeSelectionBtn(2);
  EXPECT_EQ(loaded(), "");
  EXPECT_EQ(gm().PreviousScene, 5);
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_OpenWorldModeSelected"), 1);
}

TEST_F(ModeSelectionTest, WithoutAnOfferManagerAModeButtonGoesStraightOn) {
  // Clears the hook that SetUp() installed. RemoveAds isn't set, so the missing manager alone lets
  // the mode load at once.
  onBoot_ = {};
  boot("ModeSelection");
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Info, "no offer manager"));
  tap("ModeSelectionBtn0");
  EXPECT_EQ(loaded(), "GamePlay");
}

TEST_F(ModeSelectionTest, BackReturnsToTheMenuAndPutsTheContinueButtonAway) {
  boot("ModeSelection");
  tap("BackBtn");
  EXPECT_EQ(loaded(), "MainMenu");
  // The button belongs to the persistent offer, so leaving the screen must hide it or it would
  // remain there for other scenes.
  EXPECT_FALSE(named("ContinueBtn").activeSelf());
}

// Profile inputs ------------------------------------------------------------

class ProfileTest : public MenuScenes {
 protected:
  void openProfile() {
    boot();
    tap("ProfilePannelOpen");
    // Gives the newly opened panel a frame to start before a test uses its inputs.
    h().runFrames(1);
  }
  static InputField& input(const std::string& name) {
    return *named(name).getComponent<InputField>();
  }
};

TEST_F(ProfileTest, AnEnteredNameIsShownStoredAndWrittenOnTheMenu) {
  openProfile();
  ASSERT_TRUE(platform::headless::endEdit(input("inputField"), "Kim"));
  EXPECT_EQ(textOf("displayText"), "You entered: Kim");
  EXPECT_EQ(textOf("PlayerNameDeafultText"), "Kim");
  EXPECT_EQ(prefs().getString("PlayerName"), "Kim");
  ASSERT_TRUE(platform::headless::endEdit(input("AgeinputField"), "x7"));  // kept as typed
  EXPECT_EQ(prefs().getString("PlayerAge"), "x7");
  EXPECT_EQ(textOf("AgedisplayText"), "You entered: x7");

  // An empty entry is ignored, so the stored name and the one on the menu both stay "Kim".
  ASSERT_TRUE(platform::headless::endEdit(input("inputField"), ""));
  EXPECT_EQ(prefs().getString("PlayerName"), "Kim");
  EXPECT_EQ(textOf("PlayerNameDeafultText"), "Kim");
}

TEST_F(ProfileTest, TheStoredTextComesBackIntoTheInputWithoutAnEdit) {
  prefs().setString("PlayerName", "Ada");
  openProfile();
  EXPECT_EQ(input("inputField").text(), "Ada");
  EXPECT_EQ(textOf("displayText"), "");
  // Restoring fills only the input. It doesn't count as an edit, so the menu keeps its default
  // name although "Ada" is stored.
  EXPECT_EQ(textOf("PlayerNameDeafultText"), "Player");
}

}  // namespace
}  // namespace frontend_tests

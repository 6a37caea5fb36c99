/*
 * Works the car radio and the pause menu through their on-screen buttons and checks what each does
 * to music, time, analytics and scene loading. A test boots a scene, presses buttons by name with
 * tap(), lets the headless host run, then reads the result from mode(), lm(), the sound manager
 * and the platform's headless controls. The dial is one integer, RadioCounter: values below the
 * number of tracks are stations, and the value equal to that number is off. The boot has to come
 * first, because the scene objects and singletons are dereferenced unchecked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/headless/analytics.h"
#include "platform/headless/log.h"
#include "platform/prefs.h"
#include "shell/game_play_sound_manager.h"
#include "tests/gameplay/car_body_fixture.h"

namespace gameplay_tests {
namespace {

using Zorvat::RudezaGame::GamePlaySoundManager;

class Radio : public CarBody {
 protected:
  // Hides CarBody::drive and forces sounds on whatever the caller's Boot says, since sounds()
  // needs a live sound manager.
  void drive(Boot boot = {}) {
    boot.sounds = true;
    CarBody::drive(boot);
  }
  GamePlaySoundManager& sounds() { return *GamePlaySoundManager::instance; }
  // The station playing in the music slot, or "" when none plays.
  std::string playing() {
    // The slot itself may be empty, so it is tested before started(). A clip that is assigned but
    // not started counts as silence.
    AudioSource* music = sounds().backgroundMusic.get();
    return music && music->started() ? music->clip : "";
  }
  // Returns the index of the first visible track label, or -1 when none is up. Comparing it with
  // RadioCounter proves that label and position moved together.
  int shownTrack() {
    for (size_t i = 0; i < mode().Tracks.size(); ++i)
      if (shown(mode().Tracks[i])) return static_cast<int>(i);
    return -1;
  }
  bool offShown() {
    return shown(mode().OffText) && shown(mode().RedRadio) && shown(mode().RedRight);
  }
};

TEST_F(Radio, TheDialWalksThroughTheStationsToOffAndBack) {
  drive();
  EXPECT_TRUE(shown(mode().RadioBG));
  EXPECT_EQ(playing(), "GameplayBg0");
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_RadioOn"), 1);
  EXPECT_TRUE(shown(mode().RedLeft));
  EXPECT_FALSE(sounds().PlayerAmbience->started());

  // The button still takes the tap at station 0; it is the counter that refuses to go below zero.
  ASSERT_TRUE(tap("PrevSong"));
  EXPECT_EQ(mode().RadioCounter, 0) << "nothing left of station 0";
  struct Step {
    const char* button;
    int counter;
    const char* playing;
  };
  // With three stations the off position is 3. The fourth row presses NextSong while already off
  // and must stay at 3, and the last row steps back from off to station 2.
  const Step walk[] = {{"NextSong", 1, "GameplayBg1"},
                       {"NextSong", 2, "GameplayBg2"},
                       {"NextSong", 3, ""},
                       {"NextSong", 3, ""},
                       {"PrevSong", 2, "GameplayBg2"}};
  for (const Step& s : walk) {
    SCOPED_TRACE(std::string(s.button) + " to " + std::to_string(s.counter));
    ASSERT_TRUE(tap(s.button));
    EXPECT_EQ(mode().RadioCounter, s.counter);
    EXPECT_EQ(playing(), s.playing);
    EXPECT_EQ(offShown(), s.counter == 3);
    EXPECT_EQ(shownTrack(), s.counter == 3 ? -1 : s.counter);
    EXPECT_FALSE(shown(mode().RedLeft));
  }
  // Only real moves are counted: 0 to 1 and 1 to 2 give two NextSong events, 2 to 3 gives the
  // single Paused, and 3 to 2 gives the single PrevSong. The taps at either end of the dial add
  // nothing.
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_RadioNextSong"), 2);
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_RadioPaused"), 1);
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_RadioPrevSong"), 1);
}

TEST_F(Radio, TwoStationsMeanTheOffPositionIsTwoAndNoShorterListIsReadPast) {
  drive();
  // The off position follows the length of the list: with two tracks the taps go 0, 1, 2, and the
  // third tap stays at 2.
  mode().Tracks.resize(2);
  ASSERT_TRUE(tap("NextSong"));
  ASSERT_TRUE(tap("NextSong"));
  EXPECT_EQ(mode().RadioCounter, 2);
  EXPECT_TRUE(shown(mode().OffText));
  ASSERT_TRUE(tap("NextSong"));
  EXPECT_EQ(mode().RadioCounter, 2);

  // Now the sources are fewer than the tracks. Stepping back from off asks for source 1 in a list
  // of one, which must log a warning while the counter still moves.
  sounds().GameplayBgs.resize(1);
  platform::headless::LogControl::clear();
  ASSERT_TRUE(tap("PrevSong"));
  EXPECT_EQ(mode().RadioCounter, 1);
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Warning, "no station source 1"));
}

TEST_F(Radio, OutWithTheRadioOffTheWalkingMusicPlaysAndTheNextCarStaysSilent) {
  drive();
  // Three taps take the dial from station 0 through 1 and 2 to off.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(tap("NextSong"));
  ASSERT_TRUE(tap("GetOutBtn"));
  h().runFrames(1);
  EXPECT_FALSE(shown(mode().RadioBG));
  EXPECT_EQ(playing(), "PlayerMusic");
  EXPECT_TRUE(sounds().PlayerAmbience->started());
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_RadioOff"), 1);

  // The off position carries over to the next car, so this entry neither starts a station nor
  // counts another RadioOn.
  getInto(garageCar());
  EXPECT_TRUE(offShown());
  EXPECT_EQ(playing(), "");
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_RadioOn"), 1)
      << "only the first entry's";
}

TEST_F(Radio, PauseStopsTheGameAndKeepsOnlyTheStationPlayingUntilResume) {
  drive();
  ASSERT_TRUE(tap("NextSong"));
  // Bound before the pause, so the later check is made on the very source that was playing station
  // 1.
  AudioSource& station = *sounds().backgroundMusic;
  ASSERT_TRUE(tap("PauseButton"));
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(shown(lm().PauseScreen));
  EXPECT_TRUE(shown(mode().HomeButton));
  EXPECT_TRUE(station.isPlaying());
  EXPECT_FALSE(sounds().buttonClick->isPlaying()) << "the other sounds are paused";
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_GamePaused"), 1);

  ASSERT_TRUE(tap("Resume"));
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(shown(lm().PauseScreen));
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_GameResumed"), 1);

  // Pauses a second time to try Save, which has to restore the time scale just as Resume does.
  ASSERT_TRUE(tap("PauseButton"));
  ASSERT_TRUE(tap("Save"));
  EXPECT_EQ(Time::timeScale(), 1) << "the panel's other exit leaves the pause too";
  EXPECT_FALSE(shown(lm().PauseScreen));
}

TEST_F(Radio, TheSceneSwitchHidesHomeAndHomeLeavesForTheMenu) {
  drive();
  remote().SceneSwitch = true;
  ASSERT_TRUE(tap("PauseButton"));
  EXPECT_FALSE(shown(mode().HomeButton));
  // The flag is cleared while the menu is up, so the menu is closed and opened again before
  // HomeButton is tapped.
  remote().SceneSwitch = false;
  ASSERT_TRUE(tap("Resume"));
  ASSERT_TRUE(tap("PauseButton"));
  ASSERT_TRUE(tap("HomeButton"));
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(GameManager::Instance->nextSceneName, "MainMenu");
  EXPECT_EQ(playing(), "MainMenuBG");
  EXPECT_FALSE(sounds().PlayerAmbience->started());
  // A static flag outlives the scene, so leaving for the menu has to clear it or the next run
  // would start with the old value.
  EXPECT_FALSE(ModeHandler::OnetimePlayerAmbience);
}

TEST_F(Radio, RestartLoadsTheOpenWorldAlsoFromTheCareer) {
  // Opened directly and not through drive(), so sounds must be asked for here.
  open("CareerMode", {.sounds = true});
  ASSERT_TRUE(tap("PauseButton"));
  ASSERT_TRUE(tap("Restart"));
  EXPECT_EQ(GameManager::Instance->nextSceneName, "GamePlay");
  EXPECT_EQ(GameManager::Instance->PreviousScene, 4);
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(Radio, ADropDownUnblocksAfterItsRealTimeWhilePaused) {
  drive();
  ASSERT_TRUE(tap("PauseButton"));
  ASSERT_TRUE(tap("DropDownBtn"));
  EXPECT_TRUE(mode().allowGraphicDropDown);
  EXPECT_TRUE(shown(mode().DropUpBtn));
  // The block must end between 1.4 and 1.6 seconds. The time scale is 0 here, so a wait in game
  // time would never finish.
  h().runFor(1.4);
  EXPECT_TRUE(mode().allowGraphicDropDown);
  h().runFor(0.2);
  EXPECT_FALSE(mode().allowGraphicDropDown) << "real time runs while the game stands";
  ASSERT_TRUE(tap("Resume"));
  // activeSelf reads the button's own flag, which shows how the drop-down was left even when a
  // parent is hidden.
  EXPECT_TRUE(mode().DropDownBtn->activeSelf()) << "folded by Resume";
  EXPECT_FALSE(mode().DropUpBtn->activeSelf());
}

TEST_F(Radio, InGameChoicesAreStoredAndApplyAndIdsOutsideThePanelAreRefused) {
  drive();
  ASSERT_TRUE(tap("PauseButton"));
  ASSERT_TRUE(tap("onControlPress1"));
  EXPECT_EQ(Prefs::getInt("ControlSetting"), 1);
  EXPECT_EQ(VehicleSettings::instance().mobileController, MobileController::Gyro);
  EXPECT_TRUE(shown(mode().ControlsPressBtns[1]));
  EXPECT_FALSE(shown(mode().ControlsPressBtns[2]));
  platform::headless::LogControl::clear();
  // Called directly because no button is expected to carry these ids. The stored setting must
  // remain the 1 chosen by the tap above.
  mode().onGraphicPress(3);
  mode().onControlPress(-1);
  EXPECT_TRUE(
      platform::headless::LogControl::contains(Log::Level::Warning, "no graphics choice 3"));
  EXPECT_TRUE(
      platform::headless::LogControl::contains(Log::Level::Warning, "no control choice -1"));
  EXPECT_EQ(Prefs::getInt("ControlSetting"), 1);
}

TEST_F(Radio, WithoutAGameManagerRestartAndHomeSayWhyAndLeaveTheGameAsItIs) {
  drive();
  ASSERT_TRUE(tap("PauseButton"));
  // The frame after this lets the destruction take effect before the buttons look for the manager.
  destroy(GameManager::Instance->object());
  h().runFrames(1);
  platform::headless::LogControl::clear();
  ASSERT_TRUE(tap("Restart"));
  ASSERT_TRUE(tap("HomeButton"));
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Warning, "no game manager"));
  EXPECT_TRUE(shown(lm().PauseScreen));
  // Resume must still work after the two refused exits, or the player would be stuck in the pause
  // menu.
  ASSERT_TRUE(tap("Resume"));
  EXPECT_EQ(Time::timeScale(), 1);
}

}  // namespace
}  // namespace gameplay_tests

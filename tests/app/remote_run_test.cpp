/*
 * Runs the game in-process through runMain with a remote configuration file, without one, or
 * offline, and checks the exit code, the error text and the trace. The fixture gives a test its
 * own folder, where `file` writes the scripts and remote values and `run` keeps the preferences
 * store. Files that cannot be used as a whole must stop the run before anything is traced, while
 * single bad values are logged and the game plays on. The later tests follow the accepted values
 * into the game: the start-up timer, the timed interstitial and the update dialog.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"

namespace {

namespace fs = std::filesystem;
using namespace runner;

// The code starts at -1, so a result that was never filled in does not read as a success.
struct Outcome {
  int code = -1;
  std::string out, err;
};

// Runs the game's runner with `args` in a fresh folder holding `files`.
class RemoteRun : public ::testing::Test {
 protected:
  // The name of a parameterised test holds a slash, as in "ExitsTwo.../Missing", so the folder can
  // be nested and create_directories is needed. Clearing it first drops what an aborted run left.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("rudeza-remote-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The temporary stream closes at the end of its statement, so the text is on disk before the
  // runner opens the path. Binary mode keeps the bytes as given.
  std::string file(const std::string& name, const std::string& text) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Calls within one test share prefs.db, so a second run starts from the store the first one
  // left.
  Outcome run(std::vector<std::string> args) {
    args.push_back("--prefs");
    args.push_back((dir_ / "prefs.db").string());
    std::ostringstream out, err;
    Outcome r;
    r.code = runMain(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
  }

  fs::path dir_;
};

// One remote file that must be refused, with a piece of the message that must name its fault.
struct BadFileCase {
  const char* name;
  const char* text;  // null: no such file
  const char* mentions;
};

// Joins the existing fixture with a parameter, so the cases can use `file` and `run`.
class RemoteRunBadFile : public RemoteRun, public ::testing::WithParamInterface<BadFileCase> {};

// An empty stdout shows that the refusal came before the first trace line. The script is a valid
// one, which leaves the remote file as the cause of the exit.
TEST_P(RemoteRunBadFile, ExitsTwoNamingTheLineOrKeyBeforeTheGameStarts) {
  const BadFileCase& c = GetParam();
  const std::string path = c.text ? file("remote.json", c.text) : (dir_ / "missing.json").string();
  const Outcome r = run({"--remote", path, "--script", file("wait.script", "wait 1\n")});
  EXPECT_EQ(r.code, kExitUsage);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
}

// NotJson lacks its colon on the third line, hence "remote.json:3: ". 1e400 is past the largest
// double, about 1.8e308, so it must be reported rather than become infinity. The case names end up
// in the test names, where gtest takes letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteRunBadFile,
    ::testing::Values(
        BadFileCase{"Missing", nullptr, "cannot read the remote values"},
        BadFileCase{"NotJson", "{\n  \"timer_ad\": true,\n  \"car_offers\" false\n}\n",
                    "remote.json:3: "},
        BadFileCase{"NotAnObject", "[true]", "must be one JSON object"},
        BadFileCase{"ArrayValue", "{\"timer_ad\": true, \"car_offers\": [1]}",
                    "key 'car_offers': a value must be"},
        BadFileCase{"ObjectValue", "{\"x\": {}}", "key 'x'"},
        BadFileCase{"NullValue", "{\"live_version\": null}", "key 'live_version'"},
        BadFileCase{"MissingSaysWhy", nullptr, "(No such file or directory)"},
        BadFileCase{"NumberPastDouble", "{\"timer_ad\": true,\n \"timer_ad_seconds\": 1e400}",
                    "key 'timer_ad_seconds': number overflow parsing '1e400'"},
        BadFileCase{"NegativeNumberPastDouble", "{\"live_version\": -1e400}", "key 'live_version'"},
        // Refused, not one of the two taken silently.
        BadFileCase{"KeyGivenTwice",
                    "{\"timer_ad\": true, \"car_offers\": true, \"timer_ad\": \"yes\"}",
                    "key 'timer_ad' is given more than once"}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder is no remote file, and a key or value echoed in a message is cut
// to a few hundred bytes.
TEST_F(RemoteRun, MessagesSayWhyAndCutWhatTheyEcho) {
  const std::string script = file("wait.script", "wait 1\n");
  const Outcome folder = run({"--remote", dir_.string(), "--script", script});
  EXPECT_EQ(folder.code, kExitUsage);
  EXPECT_NE(folder.err.find("(it is a directory)"), std::string::npos) << folder.err;

  // 1 << 20 is 1048576, the byte count the cut message must still report in full.
  const std::string key(1 << 20, 'k');
  const Outcome longKey =
      run({"--remote", file("remote.json", "{\"" + key + "\": null}"), "--script", script});
  EXPECT_EQ(longKey.code, kExitUsage);
  EXPECT_LT(longKey.err.size(), 1000u);
  EXPECT_NE(longKey.err.find("kkk... (1048576 bytes in all)': a value must be"), std::string::npos)
      << longKey.err;

  // Here the long text is a value under a known key. Its type is wrong, which costs just that
  // value, so the run ends well; a trace under 100000 bytes proves the megabyte was not echoed
  // whole.
  const Outcome longValue =
      run({"--remote", file("remote.json", "{\"timer_ad\": \"" + key + "\"}"), "--script", script});
  EXPECT_EQ(longValue.code, kExitOk) << longValue.err;
  EXPECT_LT(longValue.out.size(), 100000u);
  EXPECT_NE(longValue.out.find("remote key 'timer_ad' must be true or false, not \"kkk"),
            std::string::npos);
}

// Online with no remote file: both fetches fail, the holder falls back, the
// update check waits and the start-up timer leaves the splash at 10 s.
TEST_F(RemoteRun, WithoutARemoteFileBothFetchesFailAndTheStartUpTimerLeaves) {
  const Outcome r = run({"--script", file("launch.script",
                                          "expect-scene Splash\n"
                                          "wait 10.5\n"
                                          "expect-scene LaunchLoading\n")});
  ASSERT_EQ(r.code, kExitOk) << r.err;
  // The search resumes from the last match, so the lines must appear in the order listed. At 60
  // frames a second, 10.033 is frame 602, the first frames past the 10 s timer.
  size_t at = 0;
  for (const char* line :
       {"log info Internet connection available.", "log info Fetch failed for unknown reason",
        "log info App services initialized", "log info RemoteConfig configured and ready!",
        "log info Fetching data...", "log info Fetch encountered an error.",
        "log info RemoteConfig Fetch failed.", "10.033 scene LaunchLoading 1"}) {
    at = r.out.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.out;
  }
}

// A value of the wrong type is left out, so its key takes the missing path:
// a missing interval is a read error and the holder falls back.
TEST_F(RemoteRun, AWrongTypedValueIsLoggedAndLeftOutAndTheOthersStand) {
  // "45" in quotes is a string and is not converted, so it is refused like the "yes".
  // `update_check` has the right type and must still take effect.
  const Outcome r =
      run({"--remote", file("remote.json", R"({"timer_ad": "yes", "timer_ad_seconds": "45",
                                             "update_check": false})"),
           "--script", file("wait.script", "wait 1\n")});
  ASSERT_EQ(r.code, kExitOk) << r.err;
  EXPECT_NE(r.out.find("log warning remote key 'timer_ad' must be true or false, not \"yes\"; "
                       "it is left out"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("remote key 'timer_ad_seconds' must be a whole number"), std::string::npos);
  EXPECT_NE(r.out.find("Error fetching remote config value: no value under 'timer_ad_seconds'"),
            std::string::npos);
  // The check switch stood: off, so the update check is ready.
  EXPECT_NE(r.out.find("Remote data loaded and ready"), std::string::npos);
}

// An interval the game cannot count down is served all the same, with a
// warning naming the key and the bound; the holder then reads it as an error.
TEST_F(RemoteRun, AnUnusableIntervalIsWarnedOfAndTheHolderFallsBack) {
  // Zero has the right type but lies below the range of 1 to 86400, the seconds in a day. Two
  // warnings are expected, one about the remote key and one from the game's own read of it.
  const Outcome r =
      run({"--remote", file("remote.json", R"({"timer_ad_seconds": 45, "car_offer_seconds": 0})"),
           "--script", file("wait.script", "wait 1\n")});
  ASSERT_EQ(r.code, kExitOk) << r.err;
  for (const char* line :
       {"log warning remote key 'car_offer_seconds' of 0 is not an interval of 1 to 86400 "
        "seconds; the game reads it as an error",
        "log warning Error fetching remote config value: 0 under 'car_offer_seconds' is not an "
        "interval of 1 to 86400 seconds"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

// Without a remote file the fetch fails: the Failed table keeps the timed
// interstitial off; a remote file can switch it on.
TEST_F(RemoteRun, TheTimedInterstitialRunsInTheOpenWorldOnlyWhenTheRemoteSwitchIsOn) {
  // After the update check's leave at 3 s.
  const std::string script = file("timer.script",
                                  "wait 3.5\n"
                                  "load-scene GamePlay\n"
                                  "tap onGameObjectiveClose\n"
                                  "wait 6\n"
                                  "expect-active LoadingAdText\n");
  // The interval of 10 s outlasts the script's 6 s wait, so the countdown is still on show when
  // expect-active looks for it.
  const std::string remote = file("remote.json", R"({"timer_ad": true, "timer_ad_seconds": 10,
                                                     "car_offer_seconds": 60})");
  const Outcome on = run({"--script", script, "--remote", remote});
  EXPECT_EQ(on.code, kExitOk) << on.err << on.out;
  EXPECT_NE(on.out.find("text LoadingAdText \"Showing Ad in 4\""), std::string::npos) << on.out;

  // The same script without the remote file: its last line finds no countdown text, so the failed
  // exit is the expected result. The two trace checks tie that to the failed fetch, not to some
  // other stop.
  const Outcome off = run({"--script", script});
  EXPECT_EQ(off.code, kExitFailed);
  EXPECT_NE(off.out.find("log info RemoteConfig Fetch failed."), std::string::npos);
  EXPECT_EQ(off.out.find("Showing Ad in"), std::string::npos);
}

// Its countdown ended, the timed interstitial goes to the ad manager, and the
// remote switches pick the source: the network SDK here.
TEST_F(RemoteRun, TheTimedInterstitialIsServedWhenItsCountdownEnds) {
  // The 13 s wait is longer than the 10 s interval, so the countdown reaches 0 and the ad can
  // follow within the script.
  const std::string script = file("timer.script",
                                  "wait 3.5\n"
                                  "load-scene GamePlay\n"
                                  "tap onGameObjectiveClose\n"
                                  "wait 13\n");
  const std::string remote = file("remote.json", R"({"ads_enabled": true, "timer_ad": true,
                                                     "timer_ad_seconds": 10,
                                                     "network_interstitial_ads": true,
                                                     "car_offer_seconds": 60})");
  const Outcome r = run({"--script", script, "--remote", remote});
  ASSERT_EQ(r.code, kExitOk) << r.err << r.out;
  const size_t countdown = r.out.find("text LoadingAdText \"Showing Ad in 0\"");
  ASSERT_NE(countdown, std::string::npos) << r.out;
  // Searched from the countdown's 0, so an ad shown earlier would not count. The mediation check
  // below covers the whole trace.
  EXPECT_NE(r.out.find("ad show network interstitial slot=1", countdown), std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("ad show mediation interstitial"), std::string::npos) << r.out;
}

TEST_F(RemoteRun, OfflineLeavesAfterThreeSecondsAndANewerVersionShowsTheDialogOnceOnline) {
  // The wait of 3.5 s ends just after the offline leave at 3 s; the network comes back once the
  // splash is gone, and the dialog must still appear.
  const std::string script = file("offline.script",
                                  "wait 3.5\n"
                                  "expect-scene LaunchLoading\n"
                                  "network on\n"
                                  "wait 5\n"
                                  "expect-active UpdateDialog\n"
                                  "tap UpdateButton\n");
  // The version is a quoted string because, as a JSON number, 1.10 would be the same as 1.1.
  const std::string remote =
      file("remote.json", R"({"update_check": true, "live_version": "1.10"})");
  const Outcome r = run({"--offline", "--script", script, "--remote", remote});
  // A clean exit also vouches for the script's own expectations: the scene, the active dialog and
  // the tap on its button.
  EXPECT_EQ(r.code, kExitOk) << r.err << r.out;
  EXPECT_NE(r.out.find("No internet connection (ConnectionError): the remote configuration is "
                       "skipped"),
            std::string::npos);
  // 3.017 is frame 181 at 60 frames a second, the first one past 3 s.
  EXPECT_NE(r.out.find("3.017 scene LaunchLoading 1"), std::string::npos);
  EXPECT_NE(r.out.find("log info No internet connection, waiting..."), std::string::npos);
  EXPECT_NE(r.out.find("log info Internet connection available."), std::string::npos);
}

TEST_F(RemoteRun, NetworkTakesOnOrOff) {
  const Outcome r = run({"--script", file("bad.script", "network maybe\n")});
  EXPECT_EQ(r.code, kExitUsage);
  // The message must give the script's name, the line and the word that was refused.
  EXPECT_NE(r.err.find("bad.script:1: network needs on or off, not 'maybe'"), std::string::npos)
      << r.err;
}

}  // namespace

/*
 * Checks the script-driven game runner from four sides: how options are read, how runMain ends on
 * bad arguments or files, how a script is parsed, and how it plays frame by frame. Tests of play
 * go through playScript, which parses the source, runs it against the small scenes of fixture()
 * and hands back exit code, trace and error text for comparison. Scene components report back
 * through the log or the shared counter g_frames, which playScript clears before a run. Tables of
 * cases feed the parameterised tests, and those that call runMain work on files in a temporary
 * folder.
 */
#include "app/runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/script.h"
#include "platform/analytics.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"

using namespace platform;
using namespace runner;

namespace {

// Global because the components that raise it are created inside the scene builders, where a test
// has no handle on them. It holds the count of the latest playScript call, so read it before
// playing again.
int g_frames = 0;

// Sits on a "Clock" object in both scenes, so frames keep being counted after "Go" has moved on to
// "Next".
struct FrameCounter : Component {
  void update() override { ++g_frames; }
};

// Has no Button, so press and release are answered through PointerHandler alone. The two log lines
// carry the trace's time, which lets a test see when each call came.
struct Pedal : Component, PointerHandler {
  void onPointerDown() override { Log::info("pedal down"); }
  void onPointerUp() override { Log::info("pedal up"); }
};

// "Start" holds one tappable button, one that cannot be tapped, one on a
// hidden object, a label without a button, a hold button, a button that
// slows time, three text inputs (one that shows what is typed on the label,
// one that takes no typing), a button on a disabled canvas and "Shade", which
// opens the covering panel "Veil" over everything before it. "Go" moves on
// to "Next" and touches every kind of traced happening on the way.
const SceneRegistry& fixture() {
  // Built once, on the first call, and kept for the whole process: playScript hands out its
  // address, so it has to outlive each run. The builder lambdas run when a scene is loaded, so
  // runs share the recipe but not the objects.
  static const SceneRegistry r = [] {
    SceneRegistry s;
    s.add("Start", 0, [] {
      Object::create("Clock").addComponent<FrameCounter>();
      Ref<Text> label = Object::create("Label").addComponent<Text>();
      Ref<Text> gauge = Object::create("Gauge").addComponent<Text>();
      // "Go" changes this text as well, yet the full trace expected in
      // TracesEveryHappeningOnTheRunnersClock has no line for it. expect-text must still be able
      // to read it.
      gauge->traced = false;
      // The references are captured by value, since the builder's local variables are gone by the
      // time the button is tapped. The order of the statements below is the order of the expected
      // trace lines, so moving one breaks that comparison.
      Object::create("Go").addComponent<Button>().addListener([label, gauge] {
        Analytics::logEvent("go", {{"from", "start"}, {"try", "1"}});
        // Starting from 100, the three writes to "Bucks" give 250, 250 and 200. The trace is
        // expected to show "250 +150" and "200 -50" and nothing for the middle write, which
        // changes no amount.
        Prefs::setInt("Bucks", Prefs::getInt("Bucks") + 150);
        Prefs::setInt("Bucks", Prefs::getInt("Bucks"));
        Prefs::setInt("Bucks", Prefs::getInt("Bucks") - 50);
        // A key that is not traced as coins: the expected output has no line for it.
        Prefs::setInt("Other", 5);
        label->setText("Hi \"you\"\nthere");
        gauge->setText("88 km/h");
        Log::warning("going");
        // The change of scene comes with a later frame, not within the tap: at 60 frames a second
        // the trace shows "Next" at 0.017, and an expect-scene Next straight after the tap fails.
        SceneManager::loadScene("Next");
      });
      Object::create("Locked").addComponent<Button>().interactable = false;
      Object& hidden = Object::create("Hidden");
      // The button is there so that a refused tap must come from the object being inactive, not
      // from a missing button.
      hidden.addComponent<Button>();
      hidden.setActive(false);
      Object::create("Pedal").addComponent<Pedal>();
      // 0.25 is exact in binary, so "expect-timescale 0.25" and the logged 0.250 involve no
      // rounding.
      Object::create("Slow").addComponent<Button>().addListener([] { Time::setTimeScale(0.25f); });
      Object::create("Name").addComponent<InputField>().addEndEditListener(
          [](const std::string& typed) { Log::info("typed " + typed); });
      // Both writes the typed text to a traced label and logs it, so one typed line shows how text
      // lines and log lines escape the same bytes.
      Object::create("Echo").addComponent<InputField>().addEndEditListener(
          [label](const std::string& typed) {
            label->setText(typed);
            Log::info("echoed " + typed);
          });
      Object& frozen = Object::create("Frozen");
      frozen.addComponent<InputField>().interactable = false;
      Object& dark = Object::create("Dark");
      dark.addComponent<Canvas>().setEnabled(false);
      // A child of "Dark": its own button is fine, and the tap must be refused because of the
      // disabled canvas above it.
      Object::create("Dim", &dark).addComponent<Button>();
      Object& veil = Object::create("Veil");
      veil.addComponent<ScreenCover>();
      veil.setActive(false);
      // The listener needs a handle that it can copy and keep, as the local reference ends with
      // the builder. Tapping "Shade" activates the cover, after which objects created earlier,
      // such as "Go" and "Pedal", are refused as covered.
      Ref<Object> shade(&veil);
      Object::create("Shade").addComponent<Button>().addListener(
          [shade] { shade->setActive(true); });
    });
    // Has no object named "Go", which is what makes "expect-hidden Go" hold once the scene has
    // changed.
    s.add("Next", 1, [] { Object::create("Clock").addComponent<FrameCounter>(); });
    return s;
  }();
  return r;
}

// The code stays -1 until play has returned a result.
struct Played {
  int code = -1;
  std::string out, err;
};

// The config is taken by value, so setting its scenes leaves the caller's copy alone. The prefs
// store is reached through a pointer that the copy shares: TypeEndsAnEditAndForgetDeletesKeys
// looks into its own config afterwards and sees what the run changed.
Played playScript(std::string_view source, PlayConfig config = {}) {
  ParsedScript parsed = parseScript(source);
  // The message is evaluated only when the check fails, so the missing error is never dereferenced
  // on success. ASSERT_FALSE cannot be used here, because it returns without a value and this
  // function must return a Played.
  EXPECT_FALSE(parsed.error) << parsed.error->message;
  std::ostringstream out, err;
  Played run;
  g_frames = 0;
  {
    // The inner block ends the trace's life before its stream is read, so whatever it still writes
    // on closing is part of the result.
    Trace trace(out);
    config.scenes = &fixture();
    run.code = play(config, std::move(parsed.lines), trace, err);
  }
  run.out = out.str();
  run.err = err.str();
  return run;
}

// Options --------------------------------------------------------------------

TEST(RunnerOptions, NoArgumentsMeanTheDefaults) {
  // Each default is pinned here. An unset number of seconds is not the same as zero: unset plays
  // the script and a tail, while zero plays no frames, as the RunnerLength cases show.
  const ParsedOptions p = parseOptions({});
  EXPECT_EQ(p.error, "");
  EXPECT_EQ(p.options.fps, 60);
  EXPECT_EQ(p.options.seed, 1u);
  EXPECT_FALSE(p.options.seconds);
  EXPECT_EQ(p.options.scriptPath, "");
  EXPECT_EQ(p.options.prefsPath, "");
  EXPECT_EQ(p.options.remotePath, "");
  EXPECT_FALSE(p.options.offline);
  EXPECT_FALSE(p.options.help);
}

TEST(RunnerOptions, EveryOptionIsRead) {
  // The seed is 2^64 - 1, the largest value of an unsigned 64-bit number, so reading it through a
  // signed or floating type would show. 2.5 has an exact binary form and can be compared with
  // plain equality.
  const ParsedOptions p = parseOptions({"--script", "a.txt", "--seconds", "2.5", "--seed",
                                        "18446744073709551615", "--fps", "30", "--prefs",
                                        "/tmp/p.db", "--remote", "r.json", "--offline", "--help"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.scriptPath, "a.txt");
  EXPECT_EQ(p.options.seconds, 2.5);
  EXPECT_EQ(p.options.seed, 18446744073709551615u);
  EXPECT_EQ(p.options.fps, 30);
  EXPECT_EQ(p.options.prefsPath, "/tmp/p.db");
  EXPECT_EQ(p.options.remotePath, "r.json");
  EXPECT_TRUE(p.options.offline);
  EXPECT_TRUE(p.options.help);
}

// One refused command line. The text in mentions has to occur somewhere in the error, which leaves
// the rest of the wording free to change.
struct OptionErrorCase {
  const char* name;
  std::vector<std::string> args;
  const char* mentions;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const OptionErrorCase& c, std::ostream* os) {
  *os << c.name;
}

class RunnerOptionErrors : public ::testing::TestWithParam<OptionErrorCase> {};

// No separate check for an error is needed: an empty message contains none of the expected texts,
// so arguments that were accepted fail here too.
TEST_P(RunnerOptionErrors, AreRefusedWithAMessageNamingTheProblem) {
  const ParsedOptions p = parseOptions(GetParam().args);
  EXPECT_NE(p.error.find(GetParam().mentions), std::string::npos) << p.error;
}

// Several cases sit one step outside a limit: 2 and 1001 frames a second for the range 3 to 1000,
// 2^64 for the seed, and 315576001 seconds, where ten years of 365.25 days make 315576000. The
// long value is 1 << 20 nines, and the message must give that length, 1048576, instead of
// repeating it all. The lambda at the end turns each name into part of the test's name, so names
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerOptionErrors,
    ::testing::Values(
        OptionErrorCase{"UnknownOption", {"--bogus"}, "--bogus"},
        OptionErrorCase{"ClockNotADate", {"--clock", "tomorrow"}, "--clock needs a date and time"},
        OptionErrorCase{"ClockPastMonthEnd", {"--clock", "2027-02-30T00:00"}, "'2027-02-30T00:00'"},
        OptionErrorCase{
            "ClockPastYear9999", {"--clock", "10000-01-01T00:00"}, "to 9999-12-31T23:59:59"},
        OptionErrorCase{
            "LongValueIsCut", {"--fps", std::string(1 << 20, '9')}, "(1048576 bytes in all)'"},
        OptionErrorCase{"Operand", {"play"}, "'play'"},
        OptionErrorCase{"MissingValue", {"--seed"}, "--seed needs a value"},
        OptionErrorCase{"MissingLastValue", {"--fps", "60", "--script"}, "--script needs a value"},
        OptionErrorCase{"NegativeSeconds", {"--seconds", "-1"}, "'-1'"},
        OptionErrorCase{"InfiniteSeconds", {"--seconds", "inf"}, "'inf'"},
        OptionErrorCase{"NanSeconds", {"--seconds", "nan"}, "'nan'"},
        OptionErrorCase{"SecondsWithUnit", {"--seconds", "3s"}, "'3s'"},
        OptionErrorCase{
            "SecondsPastTenYears", {"--seconds", "315576001"}, "to 315576000 (ten years)"},
        OptionErrorCase{"SecondsThatNeverEnd", {"--seconds", "1e308"}, "'1e308'"},
        OptionErrorCase{"NegativeSeed", {"--seed", "-4"}, "'-4'"},
        OptionErrorCase{"FractionalSeed", {"--seed", "1.5"}, "'1.5'"},
        OptionErrorCase{"SeedTooLarge", {"--seed", "18446744073709551616"}, "--seed"},
        OptionErrorCase{"FpsTooLow", {"--fps", "2"}, "from 3 to 1000"},
        OptionErrorCase{"FpsTooHigh", {"--fps", "1001"}, "'1001'"},
        OptionErrorCase{"FpsNotANumber", {"--fps", "sixty"}, "'sixty'"},
        OptionErrorCase{"EmptyPrefsPath", {"--prefs", ""}, "--prefs needs a path"},
        OptionErrorCase{"EmptyRemotePath", {"--remote", ""}, "--remote needs a path"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunnerMain, BadArgumentsExitTwoOnStderrAndHelpListsEveryOptionAndAction) {
  std::ostringstream out, err;
  // The complaint belongs on the error stream, and the output stream must stay empty so that a
  // reader of the trace gets no stray text.
  EXPECT_EQ(runMain({"--fps", "0"}, out, err), kExitUsage);
  EXPECT_EQ(out.str(), "");
  EXPECT_NE(err.str().find("--fps"), std::string::npos);

  std::ostringstream helpOut, helpErr;
  EXPECT_EQ(runMain({"--help"}, helpOut, helpErr), kExitOk);
  for (const char* option : {"--script", "--seconds", "--seed", "--fps", "--prefs", "--remote",
                             "--offline", "--help", "--version"})
    EXPECT_NE(helpOut.str().find(option), std::string::npos) << option;
  // Walks the table of actions itself, so an action added there is checked against the help
  // without a change to this test.
  for (const auto& [verb, entry] : actionTable())
    EXPECT_NE(helpOut.str().find(entry.usage), std::string::npos) << verb;

  // The version alone, one line, whatever else is asked; nothing is played.
  std::ostringstream versionOut, versionErr;
  EXPECT_EQ(runMain({"--seconds", "5", "--version"}, versionOut, versionErr), kExitOk);
  // regex_match has to cover the whole output, so a second line or a missing newline fails.
  EXPECT_TRUE(std::regex_match(versionOut.str(), std::regex("rudeza [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << versionOut.str();
  EXPECT_EQ(versionErr.str(), "");
}

TEST(RunnerMain, AScriptThatCannotBeReadOrParsedExitsTwoBeforeTheGameStarts) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const auto dir =
      std::filesystem::temp_directory_path() / ("rudeza-runner-main-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string script = (dir / "bad.script").string();
  std::ofstream(script) << "wait 1\r\n\r\ntap\r\n";
  struct Case {
    std::string path;
    const char* why;
  };
  // One file that opens but does not parse, one that does not exist, and a folder given as a
  // script. The empty output shows that not even a first trace line was written.
  for (const Case& c : {Case{script, ":3: a name is missing"},
                        Case{(dir / "missing.script").string(), "(No such file or directory)"},
                        Case{dir.string(), "(it is a directory)"}}) {
    std::ostringstream out, err;
    EXPECT_EQ(runMain({"--script", c.path, "--prefs", (dir / "p.db").string()}, out, err),
              kExitUsage)
        << c.path;
    EXPECT_EQ(out.str(), "") << c.path;
    EXPECT_NE(err.str().find(c.path), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(c.why), std::string::npos) << err.str();
  }
  // The loop finds path and reason separately. This run checks that they are joined as path:line:
  // message.
  std::ostringstream out, err;
  runMain({"--script", script, "--prefs", (dir / "p.db").string()}, out, err);
  EXPECT_NE(err.str().find(script + ":3: a name is missing"), std::string::npos) << err.str();
  std::filesystem::remove_all(dir);
}

// The environment belongs to the whole process, so the fixture saves both variables and puts them
// back, or later tests would see the made-up folders.
class DefaultPrefsPath : public ::testing::Test {
 protected:
  void SetUp() override {
    // A variable that is not set is not recorded, which is how TearDown knows to leave it unset.
    for (const char* name : {"XDG_DATA_HOME", "HOME"})
      if (const char* v = std::getenv(name)) saved_.emplace_back(name, v);
  }
  void TearDown() override {
    // Both are cleared first because the loop restores just the recorded ones. A variable that was
    // absent before the test would otherwise keep the test's value.
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }
  // A null pointer means that the variable is absent, which differs from setting it to an empty
  // string.
  void set(const char* xdg, const char* home) {
    xdg ? setenv("XDG_DATA_HOME", xdg, 1) : unsetenv("XDG_DATA_HOME");
    home ? setenv("HOME", home, 1) : unsetenv("HOME");
  }

 private:
  // Holds copies, since the pointers getenv returns may stop being valid once setenv or unsetenv
  // is called.
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(DefaultPrefsPath, FollowsTheXdgDataFolderThenHome) {
  set("/data", "/home/p");
  // An absolute XDG_DATA_HOME wins over HOME. A relative one is passed over as if it were not set,
  // and with neither variable the result is an empty path.
  EXPECT_EQ(defaultPrefsPath(), "/data/rudeza/prefs.db");
  set("relative/data", "/home/p");
  EXPECT_EQ(defaultPrefsPath(), "/home/p/.local/share/rudeza/prefs.db");
  set(nullptr, "/home/p");
  EXPECT_EQ(defaultPrefsPath(), "/home/p/.local/share/rudeza/prefs.db");
  set(nullptr, nullptr);
  EXPECT_EQ(defaultPrefsPath(), "");
}

// Script parsing ---------------------------------------------------------------

TEST(ScriptParse, SkipsCommentsAndBlankLinesAndKeepsSourceLineNumbers) {
  // Numbers count source lines, not kept lines: the comment is 1, the blank 2, "wait 2" 3, the
  // indented comment 4, and the last two 5 and 6. Outer blanks and the carriage return are
  // dropped, while the space inside "Play Button" stays, as a name may hold several words.
  ParsedScript s = parseScript("# boot\n\n  wait 2  \r\n\t# later\ntap Play Button\nwait 0\n");
  ASSERT_FALSE(s.error) << s.error->message;
  ASSERT_EQ(s.lines.size(), 3u);
  EXPECT_EQ(s.lines[0].number, 3);
  EXPECT_EQ(s.lines[0].text, "wait 2");
  EXPECT_EQ(s.lines[1].number, 5);
  EXPECT_EQ(s.lines[1].text, "tap Play Button");
  EXPECT_EQ(s.lines[2].number, 6);
}

// A source with at least one bad line. The line is counted from 1, with comments and blank lines
// included.
struct ParseErrorCase {
  const char* name;
  const char* source;
  int line;
  const char* mentions;
};

void PrintTo(const ParseErrorCase& c, std::ostream* os) {
  *os << c.name;
}

class ScriptParseErrors : public ::testing::TestWithParam<ParseErrorCase> {};

TEST_P(ScriptParseErrors, NameTheFirstLineThatCannotBeRead) {
  ParsedScript s = parseScript(GetParam().source);
  ASSERT_TRUE(s.error);
  EXPECT_EQ(s.error->line, GetParam().line);
  EXPECT_NE(s.error->message.find(GetParam().mentions), std::string::npos) << s.error->message;
}

// C++ escapes are resolved before the parser sees the source. In ExpectTextOpenAfterEscape the
// script reads "Hi\" with an escaped last quote, so the text is still open at the end of the line.
// UsageWrittenInTheArgument has a "(usage: x)" of its own, and the message must quote it and still
// add the real usage after it. TextSurrogateEscape uses half of a UTF-16 pair, which is no
// character by itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptParseErrors,
    ::testing::Values(
        ParseErrorCase{"UnknownVerb", "wait 1\n# x\n\nfly Home\ntap\n", 4, "unknown action 'fly'"},
        ParseErrorCase{"VerbsAreCaseSensitive", "Wait 1\n", 1, "'Wait'"},
        ParseErrorCase{"WaitWithoutSeconds", "wait\n", 1, "usage: wait SECONDS"},
        ParseErrorCase{"WaitThatNeverEnds", "wait 1\nwait 1e308\n", 2, "(ten years), not '1e308'"},
        ParseErrorCase{"NegativeWait", "wait 1\nwait -1\n", 2, "'-1'"},
        ParseErrorCase{"TwoNumbers", "wait 1 2\n", 1, "'1 2'"},
        ParseErrorCase{"WordForSeconds", "wait soon", 1, "'soon'"},
        ParseErrorCase{"TapWithoutName", "tap Go\ntap   \n", 2, "usage: tap OBJECT_NAME"},
        ParseErrorCase{"PressWithoutName", "press\n", 1, "a name is missing"},
        ParseErrorCase{"ReleaseWithoutName", "release", 1, "a name is missing"},
        ParseErrorCase{"ExpectSceneWithoutName", "tap Go\nexpect-scene\n", 2, "expect-scene NAME"},
        ParseErrorCase{"ExpectTextWithoutText", "expect-text Label\n", 1, "double quotes"},
        ParseErrorCase{"ExpectTextWithoutName", "expect-text \"Hi\"\n", 1, "a name is missing"},
        ParseErrorCase{"ExpectTextUnclosed", "expect-text Label \"Hi\n", 1, "closed by"},
        ParseErrorCase{"ExpectTextOpenAfterEscape", "expect-text Label \"Hi\\\"\n", 1, "closed by"},
        ParseErrorCase{"ExpectTextWordsAfter", "expect-text Label \"Hi\" there\n", 1, "closed by"},
        ParseErrorCase{"ExpectTextUnknownEscape", "expect-text Label \"a\\qb\"\n", 1, "\\q"},
        ParseErrorCase{"TimeScaleWithArgument", "timescale 1\n", 1, "nothing after it"},
        ParseErrorCase{"ExpectTimeScaleWord", "expect-timescale slow\n", 1, "'slow'"},
        ParseErrorCase{"ExpectTimeScaleNegative", "expect-timescale -1\n", 1, "'-1'"},
        ParseErrorCase{"TowardWithoutSeconds", "walk-toward Post\n", 1,
                       "usage: walk-toward OBJECT_NAME SECONDS"},
        ParseErrorCase{"TowardWithoutName", "drive-toward 5\n", 1, "not '5'"},
        ParseErrorCase{"TowardNegativeSeconds", "drive-toward Post -2\n", 1, "'Post -2'"},
        ParseErrorCase{"TypeUnclosed", "wait 1\ntype Name \"Kim\n", 2, "closed by"},
        ParseErrorCase{"TypeWithoutText", "type Name\n", 1, "double quotes"},
        ParseErrorCase{"ForgetNothing", "forget   \n", 1, "at least one key"},
        ParseErrorCase{"ClockBack", "wait 1\nclock -3\n", 2, "clock needs +HOURS"},
        ParseErrorCase{"ClockWithoutPlus", "clock 3\n", 1, "clock needs +HOURS"},
        ParseErrorCase{"BackgroundWithArgument", "background now\n", 1, "takes nothing"},
        ParseErrorCase{"ClockPastWhatADateHolds", "clock +87649416\n", 1, "from 0 to 87649415"},
        ParseErrorCase{"ClockPastTheTicks", "clock +256204778\n", 1, "'+256204778'"},
        ParseErrorCase{"AdsRewardWordsAfter", "ads reward yes extra\n", 1,
                       "not 'yes extra' (usage: ads reward yes|no)"},
        ParseErrorCase{"AdsShowFailsAlone", "ads show-fails\n", 1,
                       "(usage: ads show-fails yes|no)"},
        ParseErrorCase{"UsageWrittenInTheArgument", "wait 5 (usage: x)\n", 1,
                       "not '5 (usage: x)' (usage: wait SECONDS)"},
        ParseErrorCase{"TextShortHexEscape", "expect-text Label \"\\x1\"\n", 1, "2 hex digits"},
        ParseErrorCase{"TextSurrogateEscape", "type Name \"\\ud800\"\n", 1, "no surrogate"}),
    [](const auto& info) { return std::string(info.param.name); });

// Playing --------------------------------------------------------------------------

TEST(RunnerPlay, TracesEveryHappeningOnTheRunnersClock) {
  PlayConfig config;
  // A store in memory gives the run a known starting amount and leaves no file behind. The amount
  // is set before the run, and no coins line is expected for it.
  config.prefs = PrefsStore::memory();
  config.prefs->setInt("Bucks", 100);
  const Played run =
      playScript("expect-scene Start\n# go on\ntap Go\nwait 0.5\nexpect-scene Next\n", config);
  EXPECT_EQ(run.code, kExitOk) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "0.000 scene Start 0\n"
            "0.000 script 1 expect-scene Start\n"
            "0.000 script 3 tap Go\n"
            "0.000 event go from=start try=1\n"
            "0.000 coins 250 +150\n"
            "0.000 coins 200 -50\n"
            "0.000 text Label \"Hi \\\"you\\\"\\nthere\"\n"
            "0.000 log warning going\n"
            "0.000 script 4 wait 0.5\n"
            "0.017 scene Next 1\n"
            "0.500 script 5 expect-scene Next\n");
}

TEST(RunnerPlay, TheSameScriptAndSeedGiveTheSameTrace) {
  const char* script = "tap Go\nwait 1\n";
  // Both runs share one process, so state left over from the first would also show up as a
  // difference in the second.
  EXPECT_EQ(playScript(script).out, playScript(script).out);
}

TEST(RunnerPlay, TypeEndsAnEditAndForgetDeletesKeys) {
  PlayConfig config;
  config.prefs = PrefsStore::memory();
  config.prefs->setInt("CurrentActive", 3);
  config.prefs->setInt("Car1", 1);
  config.prefs->setInt("Bucks", 100);
  const Played run =
      playScript("type Name \"Kim \\\"K\\\"\"\nforget CurrentActive Absent\tCar1\n", config);
  EXPECT_EQ(run.code, kExitOk) << run.err;
  EXPECT_NE(run.out.find("log info typed Kim \"K\"\n"), std::string::npos) << run.out;
  EXPECT_FALSE(config.prefs->hasKey("CurrentActive"));
  EXPECT_FALSE(config.prefs->hasKey("Car1"));
  EXPECT_EQ(config.prefs->getInt("Bucks"), 100);
}

// Typed text may hold anything: the trace shows every control byte (ESC,
// BEL, NUL, DEL, a C1 control) and every byte that is not UTF-8 as an
// escape, so that a terminal shows the trace as it is, and expect-text reads
// the same escapes back.
TEST(RunnerPlay, ControlAndStrayBytesAreEscapedInTheTraceAndReadBack) {
  const std::string typed = R"(a\x1b[2Jb\x07\x00\x7f\xff\xc3\u0085\u00e9\tz)";
  const Played run =
      playScript("type Echo \"" + typed + "\"\nexpect-text Label \"" + typed + "\"\n");
  EXPECT_EQ(run.code, kExitOk) << run.err;
  // The e-acute is UTF-8 and shows as it is.
  const std::string shown = R"(a\x1b[2Jb\x07\x00\x7f\xff\xc3\u0085)"
                            "\xc3\xa9"
                            R"(\tz)";
  EXPECT_NE(run.out.find("0.000 text Label \"" + shown + "\"\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("0.000 log info echoed " + shown + "\n"), std::string::npos) << run.out;
  for (const char c : run.out) {
    // Where char is signed, bytes from 0x80 up are negative and would fail the comparison with
    // 0x20, although the e-acute is allowed. The cast prevents that.
    const auto byte = static_cast<unsigned char>(c);
    ASSERT_TRUE(byte == '\n' || (byte >= 0x20 && byte != 0x7f)) << "raw byte " << int(byte);
  }
  // A message that echoes such a line escapes it too.
  const Played bad = playScript("tap No\x1b[2Jbody\n");
  EXPECT_NE(bad.err.find(R"(:1: tap No\x1b[2Jbody: no active object named 'No\x1b[2Jbody')"),
            std::string::npos)
      << bad.err;
}

TEST(RunnerPlay, HoldButtonsGetPressAndRelease) {
  // The wait between the two lines gives them different times, which proves that the release came
  // from its own line and not together with the press.
  const Played run = playScript("press Pedal\nwait 0.1\nrelease Pedal\n");
  EXPECT_EQ(run.code, kExitOk) << run.err;
  EXPECT_NE(run.out.find("0.000 log info pedal down\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("0.100 log info pedal up\n"), std::string::npos) << run.out;
}

// A script whose run stops early, with the exit code and the message from the line number onwards.
// The test puts the script's name in front.
struct LineErrorCase {
  const char* name;
  const char* script;
  int code;
  const char* message;
};

void PrintTo(const LineErrorCase& c, std::ostream* os) {
  *os << c.name;
}

class RunnerLineFailures : public ::testing::TestWithParam<LineErrorCase> {};

// The error text is compared in full, so exactly one message may appear. Each script ends in "tap
// after", a word used nowhere else in it, which makes it a marker for lines played too late.
TEST_P(RunnerLineFailures, StopTheRunAndNameTheLine) {
  PlayConfig config;
  config.scriptName = "test.script";
  const Played run = playScript(GetParam().script, config);
  EXPECT_EQ(run.code, GetParam().code);
  EXPECT_EQ(run.err, std::string("rudeza: test.script:") + GetParam().message + "\n");
  // Nothing after the failing line runs: the next line's trace never shows.
  EXPECT_EQ(run.out.find("after"), std::string::npos) << run.out;
}

// The exit code tells two kinds of failure apart: an action that cannot be carried out gives
// kExitUsage, and an expectation that does not hold gives kExitFailed. In the cover cases "tap
// Shade" succeeds first, so the number in the message is that of the later line.
// ReleaseUnderACover shows that a pedal already held gets no exception.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerLineFailures,
    ::testing::Values(
        LineErrorCase{"MissingObject", "wait 0.1\ntap Play\ntap after\n", kExitUsage,
                      "2: tap Play: no active object named 'Play'"},
        LineErrorCase{"InactiveObject", "tap Hidden\ntap after\n", kExitUsage,
                      "1: tap Hidden: no active object named 'Hidden'"},
        LineErrorCase{"NoButton", "tap Label\ntap after\n", kExitUsage,
                      "1: tap Label: 'Label' has no button"},
        LineErrorCase{"NotInteractable", "\ntap Locked\ntap after\n", kExitUsage,
                      "2: tap Locked: not interactable"},
        LineErrorCase{"CanvasOff", "tap Dim\ntap after\n", kExitUsage, "1: tap Dim: canvas off"},
        LineErrorCase{"TapUnderACover", "tap Shade\ntap Go\ntap after\n", kExitUsage,
                      "2: tap Go: covered by Veil"},
        LineErrorCase{"PressUnderACover", "tap Shade\npress Pedal\ntap after\n", kExitUsage,
                      "2: press Pedal: covered by Veil"},
        LineErrorCase{"ReleaseUnderACover", "press Pedal\ntap Shade\nrelease Pedal\ntap after\n",
                      kExitUsage, "3: release Pedal: covered by Veil"},
        LineErrorCase{"TypeUnderACover", "tap Shade\ntype Name \"Kim\"\ntap after\n", kExitUsage,
                      "2: type Name \"Kim\": covered by Veil"},
        LineErrorCase{"PressWithoutHandler", "press Go\ntap after\n", kExitUsage,
                      "1: press Go: 'Go' has nothing that can be held"},
        LineErrorCase{"ReleaseMissing", "release Brake\ntap after\n", kExitUsage,
                      "1: release Brake: no active object named 'Brake'"},
        LineErrorCase{"SceneNotYetLoaded", "tap Go\nexpect-scene Next\ntap after\n", kExitFailed,
                      "2: expect-scene Next: the scene is 'Start', not 'Next'"},
        LineErrorCase{"WrongScene", "wait 1\nexpect-scene Garage\ntap after\n", kExitFailed,
                      "2: expect-scene Garage: the scene is 'Start', not 'Garage'"},
        LineErrorCase{"ExpectActiveOnHidden", "expect-active Hidden\ntap after\n", kExitFailed,
                      "1: expect-active Hidden: no active object named 'Hidden'"},
        LineErrorCase{"ExpectHiddenOnShown", "expect-hidden Go\ntap after\n", kExitFailed,
                      "1: expect-hidden Go: 'Go' is active"},
        LineErrorCase{"ExpectTextDiffers", "expect-text Label \"Bye\\n\"\ntap after\n", kExitFailed,
                      "1: expect-text Label \"Bye\\n\": 'Label' reads \"\", not \"Bye\\n\""},
        LineErrorCase{"ExpectTextWithoutText", "expect-text Go \"\"\ntap after\n", kExitFailed,
                      "1: expect-text Go \"\": 'Go' has no text"},
        LineErrorCase{"ExpectTextOfHidden", "expect-text Hidden \"\"\ntap after\n", kExitFailed,
                      "1: expect-text Hidden \"\": no active object named 'Hidden'"},
        LineErrorCase{"TypeIntoNothing", "type Nobody \"Kim\"\ntap after\n", kExitUsage,
                      "1: type Nobody \"Kim\": no active object named 'Nobody'"},
        LineErrorCase{"TypeIntoAButton", "type Go \"Kim\"\ntap after\n", kExitUsage,
                      "1: type Go \"Kim\": 'Go' has no text input"},
        LineErrorCase{"TypeIntoAFrozenInput", "type Frozen \"Kim\"\ntap after\n", kExitUsage,
                      "1: type Frozen \"Kim\": not interactable"},
        LineErrorCase{"ExpectTimeScale", "tap Slow\nexpect-timescale 1\ntap after\n", kExitFailed,
                      "2: expect-timescale 1: the time scale is 0.250, not 1.000"}),
    [](const auto& info) { return std::string(info.param.name); });

// With no seconds given, the length of the run follows from the script.
struct LengthCase {
  const char* name;
  const char* script;
  int fps;
  std::optional<double> seconds;
  int frames;
};

void PrintTo(const LengthCase& c, std::ostream* os) {
  *os << c.name;
}

class RunnerLength : public ::testing::TestWithParam<LengthCase> {};

// Frames are counted by the scene's own component, so the test measures updates that took place,
// not what the runner says about itself.
TEST_P(RunnerLength, StepsFramesOfTheChosenLengthForTheChosenTime) {
  PlayConfig config;
  config.fps = GetParam().fps;
  config.seconds = GetParam().seconds;
  const Played run = playScript(GetParam().script, config);
  EXPECT_EQ(run.code, kExitOk) << run.err;
  EXPECT_EQ(g_frames, GetParam().frames) << run.out;
}

// Without a set time a run lasts as long as the script plus a tail of one second: 1 + 0.5 + 1 s at
// 60 frames a second make 150 frames, and 1 + 1 s at 10 make 20. A set time replaces both: 0.5 s
// gives 30 frames although the script wants 5 s, and 2 s gives 120 with no tail added.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerLength,
    ::testing::Values(LengthCase{"ScriptPlusTail", "wait 1\nwait 0.5\n", 60, std::nullopt, 150},
                      LengthCase{"EmptyScriptIsTheTail", "# nothing\n", 60, std::nullopt, 60},
                      LengthCase{"SlowerSteps", "wait 1\n", 10, std::nullopt, 20},
                      LengthCase{"SecondsCutTheScript", "wait 5\n", 60, 0.5, 30},
                      LengthCase{"SecondsOutlastTheScript", "wait 0.5\n", 60, 2.0, 120},
                      LengthCase{"ZeroSeconds", "wait 1\n", 60, 0.0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunnerPlay, SecondsShorterThanTheScriptNameTheFirstLineNotPlayed) {
  PlayConfig config;
  config.seconds = 0.5;
  // "wait 0.25" ends in time. "wait 5" starts at 0.25 but is cut off at 0.5, so it counts as not
  // played along with the tap, which makes 2 lines. Nothing was being checked, so the exit code
  // stays kExitOk.
  const Played plain = playScript("wait 0.25\nwait 5\ntap Go\n", config);
  EXPECT_EQ(plain.code, kExitOk);
  EXPECT_NE(plain.err.find("before script:2: wait 5 was played (2 lines not played)"),
            std::string::npos)
      << plain.err;
  const Played unmet = playScript("wait 5\ntap Go\nexpect-scene Next\n", config);
  EXPECT_EQ(unmet.code, kExitFailed);
  EXPECT_NE(unmet.err.find("script:3: expect-scene Next: an expectation was not played"),
            std::string::npos)
      << unmet.err;
  // The wait and the run both last 0.5 s. A line that ends exactly with the run counts as played,
  // so no message is due.
  EXPECT_EQ(playScript("wait 0.5\n", config).err, "") << "a script played to its end";
}

// A terminal, a pipe or a file: each line reaches it as it happens.
struct LineSink : std::stringbuf {
  int flushes = 0;
  // Flushing an ostream ends up here, which makes flushes countable. The text stays in the
  // stringbuf, and 0 reports success.
  int sync() override {
    ++flushes;
    return 0;
  }
};

// Standard output on a full disk.
struct FullSink : std::streambuf {
  // The base class has no buffer of its own, so each character written comes here and is refused,
  // which sets the stream's error state.
  int overflow(int) override { return traits_type::eof(); }
};

TEST(RunnerPlay, EveryTraceLineIsFlushedAndAFailedWriteEndsTheRun) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("rudeza-runner-flush-" + std::to_string(getpid()));
  // Process ids are reused, so a folder left by an earlier run could bring an old prefs file into
  // this one.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string prefs = (dir / "p.db").string();
  const std::string script = (dir / "short.script").string();
  std::ofstream(script) << "wait 12\n";
  LineSink lines;
  std::ostream out(&lines);
  std::ostringstream err;
  EXPECT_EQ(runMain({"--prefs", prefs, "--script", script}, out, err), kExitOk) << err.str();
  const std::string trace = lines.str();
  // Makes sure that there are lines to compare, as the next check would also hold for an empty
  // trace with no flushes.
  EXPECT_GT(std::count(trace.begin(), trace.end(), '\n'), 3);
  EXPECT_EQ(lines.flushes, std::count(trace.begin(), trace.end(), '\n'));

  FullSink full;
  std::ostream nowhere(&full);
  std::ostringstream why;
  // The same arguments have just succeeded with a working stream, so the different exit code can
  // be put down to the output.
  EXPECT_EQ(runMain({"--prefs", prefs, "--script", script}, nowhere, why), kExitOutput);
  EXPECT_NE(why.str().find("cannot write the trace"), std::string::npos) << why.str();
  std::filesystem::remove_all(dir);
}

TEST(RunnerPlay, ALineStartsWhenTheOneBeforeEnds) {
  const Played run = playScript("wait 0.25\nwait 0\nwait 0.5\n");
  EXPECT_NE(run.out.find("0.000 script 1 wait 0.25\n"
                         "0.250 script 2 wait 0\n"
                         "0.250 script 3 wait 0.5\n"),
            std::string::npos)
      << run.out;
}

TEST(RunnerPlay, ExpectationsThatHoldLetTheRunGoOn) {
  // "Nobody" does not exist at all, and expect-hidden accepts that just like an inactive object.
  // The time scale is read before and after "Slow", so both the starting 1 and the new 0.25 are
  // seen. "Gauge" can be read although it is not traced, and the last line holds because the wait
  // gives "Next" time to replace the scene.
  const Played run = playScript(
      "expect-active Go\nexpect-hidden Hidden\nexpect-hidden Nobody\nexpect-text Label \"\"\n"
      "timescale\nexpect-timescale 1\ntap Slow\ntimescale\nexpect-timescale 0.25\n"
      "tap Go\nexpect-text Label \"Hi \\\"you\\\"\\nthere\"\nexpect-text Gauge \"88 km/h\"\n"
      "wait 0.5\nexpect-hidden Go\n");
  EXPECT_EQ(run.code, kExitOk) << run.err;
  EXPECT_NE(run.out.find("0.000 log info time scale 1.000\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("0.000 log info time scale 0.250\n"), std::string::npos) << run.out;
}

}  // namespace

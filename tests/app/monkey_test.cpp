#include "app/monkey.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "app/runner.h"
#include "platform/app.h"
#include "platform/headless/log.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"

using namespace platform;
using namespace runner;

namespace {

struct Pedal : Component, PointerHandler {
  void onPointerDown() override { Log::info("pedal down"); }
  void onPointerUp() override { Log::info("pedal up"); }
};

// One room of buttons: "Fault" does what the test asks; "Pay" adds a coin;
// the rest are there to be tapped, or not. A kept canvas rides along with
// four buttons of its own and a dialog's "Shut".
std::function<void()> g_fault;

const SceneRegistry& room() {
  static const SceneRegistry r = [] {
    SceneRegistry s;
    s.add("Room", 0, [] {
      Object::create("Pay").addComponent<Button>().addListener(
          [] { Prefs::setInt("Bucks", Prefs::getInt("Bucks") + 1); });
      Object::create("Fault").addComponent<Button>().addListener([] {
        if (g_fault) g_fault();
      });
      Object::create("Locked").addComponent<Button>().interactable = false;
      Object& hidden = Object::create("Hidden");
      hidden.addComponent<Button>();
      hidden.setActive(false);
      Object::create("Pedal").addComponent<Pedal>();
      Object& canvas = Object::create("Ride");
      canvas.addComponent<Canvas>();
      for (const char* name : {"Ride1", "Ride2", "Ride3", "Ride4"})
        Object::create(name, &canvas).addComponent<Button>();
      Object::create("Shut", &Object::create("Dialog", &canvas)).addComponent<Button>();
      keepAcrossLoads(canvas);
    });
    return s;
  }();
  return r;
}

// Nothing of its own but a kept canvas's button: a scene still to be built.
const SceneRegistry& bare() {
  static const SceneRegistry r = [] {
    SceneRegistry s;
    s.add("Bare", 0, [] {
      Object& canvas = Object::create("Ride");
      canvas.addComponent<Canvas>();
      Object::create("Ride1", &canvas).addComponent<Button>();
      keepAcrossLoads(canvas);
    });
    s.add("MainMenu", 2, [] { Object::create("Pay").addComponent<Button>(); });
    return s;
  }();
  return r;
}

struct MonkeyRun {
  int code = -1;
  std::string out, err;
};

MonkeyRun monkey(int actions, std::uint64_t seed, std::function<void()> fault = nullptr,
                 std::shared_ptr<PrefsStore> store = nullptr,
                 const SceneRegistry& scenes = room()) {
  g_fault = std::move(fault);
  platform::headless::LogControl::clear();
  std::ostringstream out, err;
  MonkeyRun run;
  {
    Trace trace(out);
    PlayConfig config;
    config.scenes = &scenes;
    config.prefs = std::move(store);
    config.seed = seed;
    config.monkey = actions;
    run.code = play(config, {}, trace, err);
  }
  g_fault = nullptr;
  run.out = out.str();
  run.err = err.str();
  return run;
}

TEST(Monkey, PlaysOnlyWhatTheSceneOffersTheSameWayForTheSameSeed) {
  const MonkeyRun a = monkey(300, 5);
  EXPECT_EQ(a.code, kExitOk) << a.err;
  EXPECT_EQ(a.out, monkey(300, 5).out);
  EXPECT_NE(a.out, monkey(300, 6).out);
  for (const char* taken :
       {" monkey 300 ", " tap Pay\n", " press Pedal\n", " release Pedal\n", " wait 0."})
    EXPECT_NE(a.out.find(taken), std::string::npos) << taken;
  for (const char* never : {"tap Locked", "tap Hidden", "tap Pedal", "press Pay"})
    EXPECT_EQ(a.out.find(never), std::string::npos) << never;
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Buttons on a kept canvas are on screen everywhere: a few taps go to them,
// most to the scene's own and to a kept dialog's.
TEST(Monkey, ButtonsThatRideIntoEverySceneGetAFewTapsOnly) {
  const MonkeyRun run = monkey(600, 5);
  ASSERT_EQ(run.code, kExitOk) << run.err;
  const int riders = count(run.out, " tap Ride");
  EXPECT_GT(riders, 0);
  EXPECT_LT(riders * 3, count(run.out, " tap Pay\n"));
  EXPECT_LT(riders * 3, count(run.out, " tap Shut\n"));

  // A scene that offers only them is one still to be built.
  EXPECT_NE(monkey(100, 5, nullptr, nullptr, bare()).out.find(" load-scene MainMenu\n"),
            std::string::npos);
}

// A table of faults: each fails the run with exit 1, naming the action.
TEST(Monkey, ABrokenInvariantFailsTheRunNamingTheAction) {
  struct Case {
    const char* name;
    std::function<void()> fault;
    const char* says;
  };
  const Case cases[] = {
      {"an error line", [] { Log::error("boom"); }, "an error was logged (boom)"},
      {"a negative balance", [] { Prefs::setInt("Bucks", -5); }, "the balance is negative (-5)"},
      {"slow time nothing explains", [] { Time::setTimeScale(0.5f); },
       "the time scale has been 0.500 for 10 s with no popup, panel or pause on show"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MonkeyRun run = monkey(2000, 1, c.fault);
    EXPECT_EQ(run.code, kExitFailed);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("rudeza: monkey action "), std::string::npos) << run.err;
  }
}

TEST(Monkey, SlowTimeWithAPanelOnShowIsExplained) {
  const MonkeyRun run = monkey(2000, 1, [] {
    Time::setTimeScale(0.5f);
    if (!findObject("PausePanel")) Object::create("PausePanel");
  });
  EXPECT_EQ(run.code, kExitOk) << run.err;
}

// A store whose file lost the balance: what it holds is not what was paid.
struct ForgetfulStore : PrefsStore {
  std::optional<Value> stored(const std::string&) const override { return 0; }
};

TEST(Monkey, TheStoredBalanceMustBeTheBalance) {
  const MonkeyRun run = monkey(300, 2, nullptr, std::make_shared<ForgetfulStore>());
  EXPECT_EQ(run.code, kExitFailed);
  EXPECT_NE(run.err.find("the store holds 0 for \"Bucks\", the balance is 1"), std::string::npos)
      << run.err;
}

}  // namespace

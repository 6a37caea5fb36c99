#include "app/monkey.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "app/runner.h"
#include "platform/app.h"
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
// the rest are there to be tapped, or not.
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
    });
    return s;
  }();
  return r;
}

struct MonkeyRun {
  int code = -1;
  std::string out, err;
};

MonkeyRun monkey(int actions, std::uint64_t seed, std::function<void()> fault = nullptr,
                 std::shared_ptr<PrefsStore> store = nullptr) {
  g_fault = std::move(fault);
  Log::clear();
  std::ostringstream out, err;
  MonkeyRun run;
  {
    Trace trace(out);
    PlayConfig config;
    config.scenes = &room();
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

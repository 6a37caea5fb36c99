/*
 * Pins down the object lifecycle: hook order, routines, scene loads, references, fixed steps and
 * transform poses. The table-driven part has probes append their hook calls to one shared log,
 * runs a scene frame by frame and compares the whole log, with "--" marking the end of the load
 * and of each frame. The later tests use small components that count or record, and step time
 * through a Harness. Several rules recur: waking is held back while a scene or template builds,
 * starting waits for a frame, and destruction and scene changes wait for the end of one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/log.h"
#include "platform/physics.h"
#include "platform/run_state.h"
#include "tests/support/harness.h"

using namespace platform;
using Calls = std::vector<std::string>;

namespace {

// A new Harness does not reset this. Tests that compare it clear it once their harness is built,
// so entries left by earlier tests do not count.
Calls g_calls;

// Records every hook; `onUpdate` lets a case act from inside the update pass.
struct Probe : Component {
  std::string id;
  // Runs after ".update" is logged, so the effects of a handler follow that entry. One-shot
  // handlers set this to null as their last statement.
  std::function<void(Probe&)> onUpdate;
  void awake() override { g_calls.push_back(id + ".awake"); }
  void onEnable() override { g_calls.push_back(id + ".onEnable"); }
  void start() override { g_calls.push_back(id + ".start"); }
  void update() override {
    g_calls.push_back(id + ".update");
    if (onUpdate) onUpdate(*this);
  }
  void lateUpdate() override { g_calls.push_back(id + ".late"); }
  void onDisable() override { g_calls.push_back(id + ".onDisable"); }
  void onDestroy() override { g_calls.push_back(id + ".onDestroy"); }
};

// Adds the contact hooks, which put it on no per-frame list.
struct ContactProbe : Probe {
  // c belongs to the other object, so the entry reads "gate.enter car" for a car that enters the
  // gate.
  void onTriggerEnter(Collider& c) override {
    g_calls.push_back(id + ".enter " + c.object().name());
  }
  void onTriggerStay(Collider& c) override { g_calls.push_back(id + ".stay " + c.object().name()); }
};

template <class P = Probe>
P& probe(const std::string& id, Object* parent = nullptr) {
  auto& p = Object::create(id, parent).addComponent<P>();
  // Set after addComponent(), yet "a.awake" already carries the id: probes are made inside a scene
  // or template build, where waking waits until the build has returned. Called outside such a
  // build, awake() might log an empty id.
  p.id = id;
  return p;
}

// Takes id by value so that the coroutine holds its own copy across suspensions; a reference could
// dangle after the first one. The loop has no exit, so the routine runs until it is stopped from
// outside.
Routine ticker(std::string id) {
  for (;;) {
    g_calls.push_back(id + ".tick");
    co_await nextFrame();
  }
}

struct Case {
  const char* name;
  std::function<void()> build;  // scene "A"
  int frames;
  // Holds one "--" for the load plus one per frame, so a case of 2 frames has three.
  Calls expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class FrameOrder : public ::testing::TestWithParam<Case> {};

TEST_P(FrameOrder, MatchesExpectedCalls) {
  const Case& c = GetParam();
  // Declared before the harness, which receives a pointer to it, so that it is destroyed after the
  // harness.
  SceneRegistry reg;
  reg.add("A", 0, c.build);
  reg.add("B", 1, [] { probe("b"); });
  testing_support::Harness h(&reg);
  g_calls.clear();
  // Loading wakes and enables the probes but starts none: the first start() calls come in the
  // frame after the first "--".
  h.app().loadSceneNow("A");
  g_calls.push_back("--");
  for (int i = 0; i < c.frames; ++i) {
    h.runFrames(1);
    g_calls.push_back("--");
  }
  EXPECT_EQ(g_calls, c.expected);
}

Template probeTemplate(const std::string& id) {
  // The lambda copies id, since the reference parameter may be gone by the time the template
  // builds its probe.
  return {[id]() -> Object& { return probe(id).object(); }};
}

// The function at the end turns case names into test names, so these must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Lifecycle, FrameOrder,
    ::testing::Values(
        Case{"SceneLoadWakesAllBeforeAnyStarts",
             [] {
               // Waking goes object by object, with a's awake and onEnable before b's. From the
               // first frame on, start, update and late update each run as a full pass over both.
               probe("a");
               probe("b");
             },
             2,
             {"a.awake", "a.onEnable", "b.awake", "b.onEnable", "--", "a.start", "b.start",
              "a.update", "b.update", "a.late", "b.late", "--", "a.update", "b.update", "a.late",
              "b.late", "--"}},
        Case{"InstantiateDuringUpdateWakesAtOnceStartsNextFrame",
             [] {
               probe("a").onUpdate = [](Probe& self) {
                 // n wakes inside a's update, but its start waits for frame 2, so it gets neither
                 // update nor late update in frame 1.
                 if (Time::frameCount() == 1) instantiate(probeTemplate("n"));
                 self.onUpdate = nullptr;
               };
             },
             2,
             {"a.awake", "a.onEnable", "--", "a.start", "a.update", "n.awake", "n.onEnable",
              "a.late", "--", "n.start", "a.update", "n.update", "a.late", "n.late", "--"}},
        Case{"InactiveObjectWakesOnFirstActivationAndMissesTheCurrentPass",
             [] {
               auto& late = probe("x");
               // Switched off while the scene still builds, so x has not woken when the load ends
               // and its first activation does the waking.
               late.object().setActive(false);
               probe("a").onUpdate = [](Probe& self) {
                 // x wakes at once but joins no pass of this frame. In frame 2 it updates ahead of
                 // a, although it woke later, because it was created first.
                 findObjectIncludingInactive("x")->setActive(true);
                 self.onUpdate = nullptr;
               };
             },
             2,
             {"a.awake", "a.onEnable", "--", "a.start", "a.update", "x.awake", "x.onEnable",
              "a.late", "--", "x.start", "x.update", "a.update", "x.late", "a.late", "--"}},
        Case{"ActivatedWhileATemplateBuildsWakesWithIt",
             [] {
               probe("x").object().setActive(false);
               probe("a").onUpdate = [](Probe& self) {
                 instantiate({[]() -> Object& {
                   Object& n = probe("n").object();
                   // x becomes active during n's build, so its waking is held back too and lands
                   // behind n's. In frame 2 the starts follow the order of waking (n, x), while
                   // the updates follow the order of creation (x, a, n).
                   findObjectIncludingInactive("x")->setActive(true);
                   return n;
                 }});
                 self.onUpdate = nullptr;
               };
             },
             2,
             {"a.awake",  "a.onEnable", "--",     "a.start", "a.update", "n.awake", "n.onEnable",
              "x.awake",  "x.onEnable", "a.late", "--",      "n.start",  "x.start", "x.update",
              "a.update", "n.update",   "x.late", "a.late",  "n.late",   "--"}},
        Case{"ReactivatedDuringUpdateSkipsThatUpdateButGetsLateUpdate",
             [] {
               probe("a").onUpdate = [](Probe& self) {
                 // Waits for frame 2, so y has already started. That is why y gets its late update
                 // here, while a component that was never started misses it as well, and why no
                 // second start is logged.
                 if (Time::frameCount() != 2) return;
                 Object* y = findObjectIncludingInactive("y");
                 y->setActive(false);
                 y->setActive(true);
                 self.onUpdate = nullptr;
               };
               probe("y");
             },
             2,
             {"a.awake", "a.onEnable", "y.awake", "y.onEnable", "--", "a.start", "y.start",
              "a.update", "y.update", "a.late", "y.late", "--", "a.update", "y.onDisable",
              "y.onEnable", "a.late", "y.late", "--"}},
        Case{
            "DestroyDuringPassStopsCallsAndTearsDownAtFrameEnd",
            [] {
              probe("a").onUpdate = [](Probe& self) {
                // z has started but not yet updated in this pass. It loses both update and late
                // update at once, while its onDisable and onDestroy come after the late pass.
                destroy(findObject("z"));
                self.onUpdate = nullptr;
              };
              probe("z");
            },
            2,
            {"a.awake", "a.onEnable", "z.awake", "z.onEnable", "--", "a.start", "z.start",
             "a.update", "a.late", "z.onDisable", "z.onDestroy", "--", "a.update", "a.late", "--"}},
        Case{"DeactivateStopsRunningRoutinesForGood",
             [] {
               // Stays installed, as it acts in three different frames. Frame 1 logs "r.tick"
               // inside a's update because a routine runs at once up to its first wait. In frame 2
               // the tick follows the update pass. Frame 5 has r updating again but no tick, since
               // reactivation does not bring the routine back.
               probe("a").onUpdate = [](Probe&) {
                 Object* r = findObjectIncludingInactive("r");
                 if (Time::frameCount() == 1) r->getComponent<Probe>()->startRoutine(ticker("r"));
                 if (Time::frameCount() == 3) r->setActive(false);
                 if (Time::frameCount() == 4) r->setActive(true);
               };
               probe("r");
             },
             5,
             {"a.awake",    "a.onEnable", "r.awake",     "r.onEnable", "--",       "a.start",
              "r.start",    "a.update",   "r.tick",      "r.update",   "a.late",   "r.late",
              "--",         "a.update",   "r.update",    "r.tick",     "a.late",   "r.late",
              "--",         "a.update",   "r.onDisable", "a.late",     "--",       "a.update",
              "r.onEnable", "a.late",     "r.late",      "--",         "a.update", "r.update",
              "a.late",     "r.late",     "--"}},
        Case{"DisabledComponentStillReceivesContacts",
             [] {
               auto& gate = probe<ContactProbe>("gate");
               // Disabled during the build, so the gate wakes but logs no onEnable, start or
               // update.
               gate.setEnabled(false);
               gate.object().addComponent<BoxCollider>().isTrigger = true;
               Object& car = Object::create("car");
               // Without gravity the car stays where it was created, overlapping the gate, so the
               // second step reports a stay.
               car.addComponent<Rigidbody>().useGravity = false;
               car.addComponent<BoxCollider>();
             },
             3,
             // Frames of 1/60 s: the first fixed step falls in the second frame.
             {"gate.awake", "--", "--", "gate.enter car", "--", "gate.stay car", "--"}},
        Case{"ChildrenFollowTheirParent",
             [] {
               auto& p = probe("p");
               probe("c", &p.object());
               p.onUpdate = [](Probe& self) {
                 // Takes effect inside the update pass: both onDisable calls are logged right
                 // away, parent first, and c loses its update. Neither gets a late update.
                 self.object().setActive(false);
                 self.onUpdate = nullptr;
               };
             },
             1,
             {"p.awake", "p.onEnable", "c.awake", "c.onEnable", "--", "p.start", "c.start",
              "p.update", "p.onDisable", "c.onDisable", "--"}},
        Case{"SceneLoadMidHandlerLetsTheFrameFinish",
             [] {
               probe("a").onUpdate = [](Probe& self) {
                 // Just requests the change. The handler goes on, k still updates and the late
                 // pass runs; then a and k are torn down and b wakes before the frame ends. b
                 // starts in the next frame.
                 SceneManager::loadScene("B");
                 g_calls.push_back("after-load-call");
                 self.onUpdate = nullptr;
               };
               probe("k");
             },
             2,
             {"a.awake",     "a.onEnable",  "k.awake",
              "k.onEnable",  "--",          "a.start",
              "k.start",     "a.update",    "after-load-call",
              "k.update",    "a.late",      "k.late",
              "a.onDisable", "a.onDestroy", "k.onDisable",
              "k.onDestroy", "b.awake",     "b.onEnable",
              "--",          "b.start",     "b.update",
              "b.late",      "--"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// Routines -----------------------------------------------------------------------

struct Waiter : Component {
  std::vector<std::string> marks;
  // Counts scaled game time, so it stands still at time scale 0; real() below ignores the scale.
  Routine game(double s) {
    co_await waitSeconds(s);
    marks.push_back("game");
  }
  Routine real(double s) {
    co_await waitRealSeconds(s);
    marks.push_back("real");
  }
  // "f0" is recorded before the first wait, inside startRoutine() itself, and each later mark
  // takes one more frame.
  Routine frames() {
    marks.push_back("f0");
    co_await nextFrame();
    marks.push_back("f1");
    co_await nextFrame();
    marks.push_back("f2");
  }
};

// GoogleTest builds a new fixture per test, so marks starts empty. w is borrowed from the app
// inside h.
struct RoutineTest : ::testing::Test {
  testing_support::Harness h;
  Waiter* w = nullptr;
  void SetUp() override {
    w = &Object::create("w").addComponent<Waiter>();
    h.runFrames(1);
  }
  bool has(const std::string& m) const {
    return std::find(w->marks.begin(), w->marks.end(), m) != w->marks.end();
  }
};

TEST_F(RoutineTest, GameWaitFreezesAtTimeScaleZeroWhileRealWaitRuns) {
  Time::setTimeScale(0);
  w->startRoutine(w->game(0.5));
  w->startRoutine(w->real(0.5));
  // Slightly longer than the wait of 0.5, so that rounding to whole frames cannot leave it short.
  h.runFor(0.55);
  EXPECT_TRUE(has("real"));
  EXPECT_FALSE(has("game"));
  h.runFor(10);
  EXPECT_FALSE(has("game"));
  // The game wait has made no progress in over ten real seconds, so it needs its full 0.5 s from
  // here.
  Time::setTimeScale(1);
  h.runFor(0.55);
  EXPECT_TRUE(has("game"));
}

TEST_F(RoutineTest, OneGameSecondTakesTwentyRealSecondsAtSlowMotion) {
  // 1 game second divided by 0.05 is 20 real seconds. After 19.9 s the wait stands at 0.995, and
  // the further 0.2 s takes it to 1.005.
  Time::setTimeScale(0.05f);
  w->startRoutine(w->game(1));
  h.runFor(19.9);
  EXPECT_FALSE(has("game"));
  h.runFor(0.2);
  EXPECT_TRUE(has("game"));
}

TEST_F(RoutineTest, RunsEagerlyThenOnceAFrame) {
  w->startRoutine(w->frames());
  EXPECT_EQ(w->marks, (std::vector<std::string>{"f0"}));
  h.runFrames(1);
  EXPECT_EQ(w->marks, (std::vector<std::string>{"f0", "f1"}));
  h.runFrames(1);
  EXPECT_EQ(w->marks.size(), 3u);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesForGoodButDisablingDoesNot) {
  w->startRoutine(w->game(0.1));
  // Disabling the component leaves its routine running; switching its object off further down ends
  // the routine even though it is switched on again at once.
  w->setEnabled(false);
  h.runFor(0.2);
  EXPECT_TRUE(has("game"));

  w->marks.clear();
  w->startRoutine(w->game(0.1));
  w->object().setActive(false);
  w->object().setActive(true);
  h.runFor(0.5);
  EXPECT_TRUE(w->marks.empty());
  // The reactivated object accepts new routines: the id returned differs from the default one.
  EXPECT_FALSE(w->startRoutine(w->game(0)) == RoutineId{});
}

TEST_F(RoutineTest, StoppingOneRoutineLeavesTheOthers) {
  RoutineId a = w->startRoutine(w->game(0.1));
  w->startRoutine(w->real(0.1));
  // Both waits last 0.1 s, so without this call both marks would be present.
  w->stopRoutine(a);
  h.runFor(0.3);
  EXPECT_EQ(w->marks, (std::vector<std::string>{"real"}));
}

TEST_F(RoutineTest, NamedInvokesRunOnGameTimeAndSurviveDeactivation) {
  int fired = 0;
  w->invoke("LoadScene", 1.0, [&] { ++fired; });
  // Adds 10 rather than 1, so that a cancelled call that ran anyway would show up as 11.
  w->invoke("Other", 1.0, [&] { fired += 10; });
  w->cancelInvoke("Other");
  EXPECT_TRUE(w->isInvoking("LoadScene"));
  EXPECT_FALSE(w->isInvoking("Other"));
  // Would end a routine, but a named call lives on: nothing has fired at 0.9 s, and it has fired
  // once by 1.1 s. After that its name is no longer pending.
  w->object().setActive(false);
  h.runFor(0.9);
  EXPECT_EQ(fired, 0);
  h.runFor(0.2);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(w->isInvoking("LoadScene"));
}

TEST(Lifecycle, StartsWaitForEnabledAndActive) {
  testing_support::Harness h;
  g_calls.clear();
  Probe* made = nullptr;
  instantiate({[&]() -> Object& {
    made = &probe("p");
    // Disabled before the template returns, so the probe wakes without onEnable. start() then
    // waits for the component to be enabled, however many frames pass.
    made->setEnabled(false);
    return made->object();
  }});
  Probe& p = *made;
  h.runFrames(2);
  EXPECT_EQ(g_calls, (Calls{"p.awake"}));
  p.setEnabled(true);
  // Enabling took place between frames, so start, update and late update all fall in this one
  // frame.
  h.runFrames(1);
  EXPECT_EQ(g_calls, (Calls{"p.awake", "p.onEnable", "p.start", "p.update", "p.late"}));
}

TEST(Lifecycle, GoingToTheBackgroundReachesAwakeComponentsOfActiveObjects) {
  struct Focus : Component {
    std::vector<bool> seen;
    void onApplicationPause(bool paused) override { seen.push_back(paused); }
  };
  testing_support::Harness h;
  auto& shown = Object::create("shown").addComponent<Focus>();
  auto& off = Object::create("off").addComponent<Focus>();
  // A disabled component on an active object still hears pause and resume, whereas one on an
  // inactive object hears neither.
  off.setEnabled(false);
  auto& hidden = Object::create("hidden").addComponent<Focus>();
  hidden.object().setActive(false);
  h.app().pause();
  h.app().resume();
  EXPECT_EQ(shown.seen, (std::vector<bool>{true, false}));
  EXPECT_EQ(off.seen, (std::vector<bool>{true, false}));
  EXPECT_TRUE(hidden.seen.empty());
}

// References and scenes --------------------------------------------------------------

struct Keeper : Component {
  int ticks = 0;
  // Loops without end, one tick per 0.1 s of game time, so a growing count shows that the routine
  // survived the scene change.
  Routine tick() {
    for (;;) {
      co_await waitSeconds(0.1);
      ++ticks;
    }
  }
};

TEST(Scenes, RefsEmptyAfterDestroyAndSceneChangeWhileKeptObjectsGoOn) {
  SceneRegistry reg;
  reg.add("A", 0, [] {
    Object::create("local");
    auto& keeper = Object::create("keeper");
    Object::create("child", &keeper);
    // Keeping the parent keeps its child as well, which the findChild() check after the load
    // relies on.
    keepAcrossLoads(keeper);
  });
  reg.add("B", 1, [] { Object::create("other"); });
  testing_support::Harness h(&reg);
  h.app().loadSceneNow("A");
  Ref<Object> local = findObject("local");
  Ref<Object> keeper = findObject("keeper");
  auto& k = keeper->addComponent<Keeper>();
  k.startRoutine(k.tick());
  Ref<Keeper> kref = &k;
  ASSERT_TRUE(local);

  auto& temp = Object::create("temp");
  Ref<Object> tempRef = &temp;
  destroy(temp);
  // A Ref stays set after destroy() and empties when the frame ends.
  EXPECT_TRUE(tempRef) << "destruction is deferred to the end of the frame";
  h.runFrames(1);
  EXPECT_FALSE(tempRef);

  // Accepts the request by build index and returns true, but A stays the active scene until the
  // next frame has run.
  EXPECT_TRUE(SceneManager::loadScene(1));
  EXPECT_EQ(SceneManager::activeSceneName(), "A");
  h.runFrames(1);
  EXPECT_EQ(SceneManager::activeSceneName(), "B");
  EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 1);
  EXPECT_FALSE(local);
  ASSERT_TRUE(keeper);
  EXPECT_NE(keeper->findChild("child"), nullptr);
  int before = kref->ticks;
  h.runFor(0.5);
  EXPECT_GT(kref->ticks, before);
  // An unknown name is refused with false, and the name appears in an error log line.
  EXPECT_FALSE(SceneManager::loadScene("Nowhere"));
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Error, "Nowhere"));
}

TEST(Scenes, AsyncLoadCompletesOnALaterFrame) {
  SceneRegistry reg;
  reg.add("A", 0, [] {});
  reg.add("B", 1, [] {});
  testing_support::Harness h(&reg);
  h.app().loadSceneNow(0);
  SceneManager::loadSceneAsync(1);
  // One frame is not enough for an async load: the old scene is still active here and is replaced
  // in the second frame, one later than with loadScene().
  h.runFrames(1);
  EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 0);
  h.runFrames(1);
  EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 1);
}

TEST(Scenes, NewAppIsANewRun) {
  static Ref<Object> slot;
  static int counter = 0;
  // Static, like the two variables it resets, so the callback needs no captures and remains valid
  // after this test ends.
  static OnNewRun reset([] {
    slot.reset();
    counter = 0;
  });
  {
    testing_support::Harness h;
    slot = &Object::create("s");
    counter = 5;
  }
  testing_support::Harness h;
  EXPECT_FALSE(slot);
  // The stronger of the two checks: slot could be empty merely because its object died with the
  // first app, but counter returns to 0 through the callback.
  EXPECT_EQ(counter, 0);
}

TEST(Scenes, BoundListenerDoesNothingOnceItsTargetIsGone) {
  struct Counter : Component {
    int total = 0;
    void add(int n) { total += n; }
  };
  testing_support::Harness h;
  Object& o = Object::create("counter");
  auto& counter = o.addComponent<Counter>();
  // Binds the argument 3 along with the target, so two calls give 6.
  std::function<void()> listener = bindRef(&counter, &Counter::add, 3);
  listener();
  listener();
  // Checked before the destroy, since the counter reference must not be used once the object is
  // gone.
  EXPECT_EQ(counter.total, 6);
  destroy(o);
  h.runFrames(1);
  listener();  // would touch freed memory if it held a plain pointer
}

TEST(Time, FixedStepsFollowGameTimeAndCapLongFrames) {
  struct Fixed : Component {
    int steps = 0;
    void fixedUpdate() override { ++steps; }
  };
  testing_support::Harness h;
  auto& f = Object::create("f").addComponent<Fixed>();
  h.runFor(1.0);
  // 50 steps per game second means a fixed step of 0.02 s. The tolerance of 1 allows for time left
  // over between steps.
  EXPECT_NEAR(f.steps, 50, 1);
  f.steps = 0;
  h.app().step(5.0f);  // a stall counts as at most a third of a second
  // A third of a second holds 0.333 / 0.02 = 16.7 steps, so 16 or 17 depending on the time carried
  // over. Uncapped, 5 s would give 250.
  EXPECT_NEAR(f.steps, 16, 1);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 3.0f);
  f.steps = 0;
  Time::setTimeScale(0);
  h.runFor(1.0);
  EXPECT_EQ(f.steps, 0);
}

TEST(Transform, WorldAndLocalFollowTheParent) {
  testing_support::Harness h;
  auto& parent = Object::create("p");
  parent.transform().setPosition({10, 0, 0});
  // A quarter turn about y takes local +z to world +x, so a child at local (0, 0, 1) lands at (11,
  // 0, 0).
  parent.transform().setRotation(Quat::euler(0, 90, 0));
  auto& child = Object::create("c", &parent);
  child.transform().setLocalPosition({0, 0, 1});
  Vec3 w = child.transform().position();
  EXPECT_NEAR(w.x, 11, 1e-4);
  EXPECT_NEAR(w.z, 0, 1e-4);
  child.transform().setPosition({10, 0, -2});
  // The child is now at a world offset of (0, 0, -2) from its parent. Undoing the quarter turn
  // makes that local x = 2.
  EXPECT_NEAR(child.transform().localPosition().x, 2, 1e-4);
  child.transform().lookAt({10, 0, 5});
  Vec3 f = child.transform().forward();
  EXPECT_NEAR(f.z, 1, 1e-4);
  // lookAt() works in world space: the world angle is 0 although the parent is turned by 90.
  EXPECT_NEAR(child.transform().eulerAngles().y, 0, 1e-3);
}

// World poses are kept between reads; after any mix of moves, re-parentings
// and partial reads they must be exactly what composing the parents' poses at
// each read gives (the same floats, bit for bit).
struct Composed {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};
// The reference result, built recursively from local poses alone so that it cannot pick up a kept
// world pose. With an unturned parent at x = 10 and scale 2, a child at local x = 1 comes out at
// 10 + 2 * 1 = 12. The order of the operations matters, because the test compares exact floats and
// regrouping could change the rounding.
Composed composeUp(const Transform& t) {
  if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
  const Composed up = composeUp(*t.parent());
  return {up.position + up.rotation * scaled(up.scale, t.localPosition()),
          up.rotation * t.localRotation(), scaled(up.scale, t.localScale())};
}

// Members initialise in declaration order, so each parent exists before its child is created from
// it. other stands apart as the target for re-parenting.
struct PoseTree {
  Object& root = Object::create("root");
  Object& a = Object::create("a", &root);
  Object& b = Object::create("b", &a);
  Object& c = Object::create("c", &b);
  Object& other = Object::create("other");
  PoseTree() {
    root.transform().setPosition({1, 2, 3});
    a.transform().setLocalPosition({0.3f, 0, 1.7f});
    a.transform().setLocalRotation(Quat::euler(10, 33, 5));
    // Uneven scale combined with odd angles makes a stale or differently composed pose show up in
    // the numbers.
    a.transform().setLocalScale({1.5f, 0.5f, 2});
    b.transform().setLocalPosition({-2, 1, 0.1f});
    b.transform().setLocalRotation(Quat::euler(0, -71, 12));
    c.transform().setLocalPosition({0.7f, 0.2f, 3});
    other.transform().setPositionAndRotation({-5, 0, 9}, Quat::euler(0, 140, 0));
  }
};

TEST(Transform, KeptPosesAreTheComposedPosesAfterEveryKindOfChange) {
  struct Case {
    const char* name;
    std::function<void(PoseTree&)> change;
  };
  // Reads a pose and discards it, so that the transform has one kept before the change. Which
  // nodes are read, and when, is what sets the cases apart.
  auto read = [](Object& o) { (void)o.transform().position(); };
  const Case cases[] = {
      {"nothing read", [](PoseTree&) {}},
      {"the root moves after the leaf was read",
       [&](PoseTree& t) {
         read(t.c);
         t.root.transform().setPosition({4, 0, -1});
       }},
      {"a middle node turns and scales after only its parent was read",
       [&](PoseTree& t) {
         read(t.a);
         t.b.transform().rotate({0, 20, 0});
         // a has a kept pose while b and c were not read, and the new scale has to reach all
         // three.
         t.a.transform().setLocalScale({2, 2, 0.25f});
       }},
      {"two moves with a read of the leaf between",
       [&](PoseTree& t) {
         t.root.transform().translate({1, 1, 1});
         // Brings the leaf up to date after the root's move, so the turn of a below must make it
         // stale a second time.
         read(t.c);
         t.a.transform().setLocalRotation(Quat::euler(0, 90, 0));
       }},
      {"the leaf moves in world space under moved parents",
       [&](PoseTree& t) {
         t.root.transform().setRotation(Quat::euler(0, 45, 0));
         // Turning the world position into a local one needs the parents' poses after the root's
         // turn, which nobody has read yet.
         t.c.transform().setPosition({7, 7, 7});
       }},
      {"re-parented keeping its world pose",
       [&](PoseTree& t) {
         read(t.c);
         // Passing true keeps the world pose, so b's local pose is rewritten against other. The
         // move of other that follows must then carry b and c along.
         t.b.setParent(&t.other, true);
         t.other.transform().translate({0, 3, 0});
       }},
      {"re-parented keeping its local pose",
       [&](PoseTree& t) {
         read(t.c);
         // Passing false keeps the local numbers, so the world poses of b and c jump and the one
         // kept for c is out of date.
         t.b.setParent(&t.other, false);
       }},
      {"taken out to the top",
       [&](PoseTree& t) {
         read(t.c);
         t.root.transform().translate({0, 0, 5});
         // Refreshes a alone: the pose kept for c still predates the root's move when b leaves the
         // tree.
         read(t.a);
         t.b.setParent(nullptr, false);
       }},
      {"orbited and looking",
       [&](PoseTree& t) {
         read(t.b);
         t.a.transform().rotateAround({0, 0, 0}, Vec3::up(), 30);
         t.c.transform().lookAt({0, 0, 0});
       }},
  };
  for (const Case& k : cases) {
    // A new app and tree per case, so no kept pose carries over from the case before.
    testing_support::Harness h;
    PoseTree tree;
    k.change(tree);
    for (Object* o : {&tree.root, &tree.a, &tree.b, &tree.c, &tree.other}) {
      const Composed want = composeUp(o->transform());
      const Vec3 p = o->transform().position(), s = o->transform().lossyScale();
      const Quat q = o->transform().rotation();
      // Compares with == and no tolerance on purpose: a kept pose must equal the composed one
      // exactly, not nearly.
      EXPECT_TRUE(p.x == want.position.x && p.y == want.position.y && p.z == want.position.z &&
                  q.x == want.rotation.x && q.y == want.rotation.y && q.z == want.rotation.z &&
                  q.w == want.rotation.w && s.x == want.scale.x && s.y == want.scale.y &&
                  s.z == want.scale.z)
          << k.name << ": " << o->name();
    }
  }
}

// A collider's shape follows an ancestor that moves after the collider's own
// pose was read (and kept) since the last step.
TEST(Transform, AColliderFollowsAnAncestorMovedAfterItsPoseWasRead) {
  testing_support::Harness h;
  Object& root = Object::create("root");
  Object& mid = Object::create("mid", &root);
  Object& leaf = Object::create("leaf", &mid);
  leaf.addComponent<BoxCollider>();
  h.runFrames(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, -10}, {0, 0, 1}, hit, 20));
  root.transform().setPosition({0, 0, 5});
  // No frame has run since the move, so the query itself must pick up the new pose. The box, now
  // centred at z = 5, is hit on its near face, 0.5 in front.
  ASSERT_TRUE(Physics::raycast({0, 0, -10}, {0, 0, 1}, hit, 20));
  EXPECT_FLOAT_EQ(hit.point.z, 4.5f);
  (void)leaf.transform().position();  // read, then an ancestor moves again
  // Puts the leaf at (50, 0, 5) through a middle node. The old ray must now miss, and one shifted
  // to x = 50 hits at the same depth.
  mid.transform().setLocalPosition({50, 0, 0});
  EXPECT_FALSE(Physics::raycast({0, 0, -10}, {0, 0, 1}, 20));
  ASSERT_TRUE(Physics::raycast({50, 0, -10}, {0, 0, 1}, hit, 20));
  EXPECT_FLOAT_EQ(hit.point.z, 4.5f);
}

TEST(Transform, RotateAroundOrbitsAPointAndTurnsWithIt) {
  testing_support::Harness h;
  auto& cam = Object::create("cam");
  cam.transform().setPosition({0, 2, -5});
  cam.transform().lookAt({0, 2, 0});
  // Turning by 90 about the vertical axis takes z = -5 to x = -5 and leaves the height of 2 alone.
  // The camera turns by the same angle, so its forward goes from +z to +x.
  cam.transform().rotateAround({0, 0, 0}, Vec3::up(), 90);
  const Vec3 p = cam.transform().position();
  EXPECT_NEAR(p.x, -5, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  // Still facing the centre.
  EXPECT_NEAR(cam.transform().forward().x, 1, 1e-4);
}

}  // namespace

/*
 * Owns the objects of the one running app and drives them frame by frame. step() moves the clock,
 * runs the start hooks, passes, routines and delayed calls in a fixed order, and ends with
 * destruction and any due scene load. A component enters through registerComponent and wake;
 * liveChanged then moves it in and out of the pass lists. Hooks may change these lists while they
 * are walked, so the loops swap queues out, go by index or leave holes, and destroyPending frees
 * dead objects together.
 */
#include "platform/app.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "platform/dispatcher.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/run_state.h"

namespace platform {

namespace {
App* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-9;
// After a five-second stall, with the default 0.02 fixed step and a time scale of 1, this cut
// leaves at most 17 fixed steps to run instead of about 250.
constexpr float kMaxFrame = 1.0f / 3.0f;
}  // namespace

void Routine::promise_type::unhandled_exception() {
  std::terminate();
}

// Scene registry ------------------------------------------------------------

void SceneRegistry::add(std::string name, int buildIndex, std::function<void()> build) {
  scenes_.push_back({std::move(name), buildIndex, std::move(build)});
}

// The first entry wins when names repeat. The pointer leads into scenes_, so a later add() can
// invalidate it, and a pending load holds one across frames.
const SceneDef* SceneRegistry::find(const std::string& name) const {
  for (const auto& s : scenes_)
    if (s.name == name) return &s;
  return nullptr;
}

const SceneDef* SceneRegistry::find(int buildIndex) const {
  for (const auto& s : scenes_)
    if (s.buildIndex == buildIndex) return &s;
  return nullptr;
}

// App -------------------------------------------------------------------------

App::App(Config config) : config_(std::move(config)) {
  if (g_current) std::abort();  // one app at a time
  // Set before the seeding below, which goes through App::current().
  g_current = this;
  prefs_ = config_.prefs ? config_.prefs : PrefsStore::memory();
  dispatcher_ = std::make_shared<Dispatcher>();
  Random::setSeed(config_.seed);
  OnNewRun::resetAll();
}

App::~App() {
  dispatcher_->joinWorkers();  // no worker outlives the app it was given
  for (auto& o : objects_)
    if (!o->parent() && !o->destroying()) destroy(*o);
  // The objects' last hooks run here, while services, routines and App::current() still work.
  destroyPending();
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  invokes_.clear();
  serviceOrder_.clear();
  services_.clear();
  g_current = nullptr;
}

App& App::current() {
  return *g_current;
}
bool App::exists() {
  return g_current != nullptr;
}

Object& App::newObject(std::string name, Object* parent) {
  auto owned = std::unique_ptr<Object>(new Object(std::move(name)));
  Object& o = *owned;
  o.serial_ = nextObject_++;
  objects_.push_back(std::move(owned));
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
    o.kept_ = parent->kept_;
    o.activeInHierarchy_ = parent->activeInHierarchy_;
  }
  return o;
}

// The growing order_ number fixes the component's place in the passes. Inside a batch, waking is
// put off to endBatch; on an inactive object it waits for activate.
void App::registerComponent(Component* c, unsigned hooks) {
  c->hooks_ = hooks;
  c->order_ = nextOrder_++;
  if (batchDepth_ > 0)
    wakeQueue_.push_back(c);
  else if (c->object_->activeInHierarchy_)
    wake(c);
}

void App::endBatch() {
  if (--batchDepth_ > 0) return;
  std::vector<Component*> queue;
  queue.swap(wakeQueue_);
  // A component can be queued twice, by registerComponent and by activate, so awoken_ is checked
  // again here. Those on an object switched off meanwhile stay asleep until activate.
  for (Component* c : queue)
    if (!c->awoken_ && c->object_->activeInHierarchy_ && c->alive()) wake(c);
}

void App::wake(Component* c) {
  // Set before any hook runs, so that activate, reached from inside awake(), doesn't wake it a
  // second time.
  c->awoken_ = true;
  if (!c->inStartQueue_) {
    c->inStartQueue_ = true;
    startQueue_.push_back(c);
  }
  c->awake();
  if (c->enabled_ && c->object_->activeInHierarchy_) c->onEnable();
  c->refreshLive();
}

void App::activate(Object& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    if (!o.activeInHierarchy_) break;  // a hook switched it off again
    if (!c->awoken_) {
      // Inside a load or instantiate it wakes with the rest of the batch.
      if (batchDepth_ == 0)
        wake(c);
      else
        wakeQueue_.push_back(c);
      continue;
    }
    if (c->enabled_) c->onEnable();
    // runStarts drops a component that is disabled or inactive when its turn comes; this puts it
    // back in line.
    if (!c->started_ && !c->inStartQueue_) {
      c->inStartQueue_ = true;
      startQueue_.push_back(c);
    }
    c->refreshLive();
  }
}

void App::deactivate(Object& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    c->refreshLive();
    stopRoutines(c);
    if (c->awoken_ && c->enabled_) c->onDisable();
  }
}

void App::runStarts() {
  startScratch_.clear();
  // Components woken by a start() land in the emptied startQueue_ and wait for the next frame, so
  // the list being walked doesn't grow.
  startScratch_.swap(startQueue_);
  for (Component* c : startScratch_) {
    c->inStartQueue_ = false;
    if (!c->alive() || c->started_) continue;
    if (c->object_->destroying_) continue;
    if (c->awoken_ && c->enabled_ && c->object_->activeInHierarchy_) {
      c->started_ = true;
      c->start();
      c->refreshLive();
    }
  }
}

// slot_[k] is the component's index in pass k, or negative when it isn't listed. Becoming live
// only queues it in joining; ceasing to be live empties its slot at once. With B of A, B, C
// switched off, the list reads A, null, C, and the other indices still hold.
void App::liveChanged(Component* c) {
  for (int k = 0; k < 3; ++k) {
    const unsigned bit = 1u << k;
    if (!(c->hooks_ & bit)) continue;
    Pass& pass = passes_[k];
    if (c->live_) {
      if (c->slot_[k] < 0 && !(c->joining_ & bit)) {
        c->joining_ |= bit;
        pass.joining.push_back(c);
      }
    } else if (c->slot_[k] >= 0) {
      pass.list[static_cast<size_t>(c->slot_[k])] = nullptr;
      c->slot_[k] = -1;
      ++pass.holes;
    }
  }
}

// Between passes only: the list keeps its length while a pass runs over it.
void App::preparePass(int k) {
  // Rebuilds the list by merging two runs sorted by order_, skipping holes. Orders 1, hole, 5 with
  // a joiner of order 3 become 1, 3, 5.
  Pass& pass = passes_[k];
  if (pass.joining.empty() && pass.holes == 0) return;
  const unsigned bit = 1u << k;
  // liveChanged leaves a joiner queued even if it stops being live, so it is filtered here. The
  // bit is cleared for dropped ones too, so they can queue again.
  std::erase_if(pass.joining, [bit, k](Component* c) {
    c->joining_ &= ~bit;
    return !c->live_ || c->slot_[k] >= 0;
  });
  std::sort(pass.joining.begin(), pass.joining.end(),
            [](const Component* a, const Component* b) { return a->order_ < b->order_; });
  passScratch_.clear();
  auto listed = pass.list.begin();
  auto joining = pass.joining.begin();
  auto next = [&] {
    while (listed != pass.list.end() && !*listed) ++listed;
  };
  next();
  while (listed != pass.list.end() || joining != pass.joining.end()) {
    if (joining == pass.joining.end() ||
        (listed != pass.list.end() && (*listed)->order_ < (*joining)->order_)) {
      passScratch_.push_back(*listed++);
      next();
    } else {
      passScratch_.push_back(*joining++);
    }
  }
  pass.list.swap(passScratch_);
  pass.joining.clear();
  pass.holes = 0;
  for (size_t i = 0; i < pass.list.size(); ++i)
    pass.list[i]->slot_[k] = static_cast<std::int32_t>(i);
}

// No test per component: what stops being live during the pass has left a
// hole, and what becomes live waits for the next pass.
void App::runPass(int k, void (Component::*hook)()) {
  preparePass(k);
  std::vector<Component*>& list = passes_[k].list;
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = list[i]) (c->*hook)();
}

void App::step(float dt) {
  if (dt < 0) dt = 0;
  if (dt > kMaxFrame) dt = kMaxFrame;
  time.frameCount++;
  inStep_ = true;
  time.unscaledDeltaTime = dt;
  time.deltaTime = dt * time.timeScale;
  time.time += time.deltaTime;
  time.unscaledTime += dt;

  prefs_->retry();  // writes that found the store busy
  // By index, since a hook may create a service and grow the vector; the newcomer is then reached
  // by the same loop.
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->beforeFrame();
  dispatcher_->drain();
  runStarts();

  time.fixedAccumulator += time.deltaTime;
  const float frameDelta = time.deltaTime;
  // With frames of 1/60 and steps of 0.02, the first frame gathers 0.0167 and runs none; the
  // second reaches 0.0333, runs one and carries 0.0133 over. The second condition keeps a zero
  // step from looping forever.
  while (time.fixedAccumulator + kTimeEpsilon >= time.fixedDeltaTime && time.fixedDeltaTime > 0) {
    time.fixedAccumulator -= time.fixedDeltaTime;
    time.fixedTime += time.fixedDeltaTime;
    // Time::deltaTime() reads as the fixed step inside fixedUpdate; the frame's value returns
    // after the loop.
    time.deltaTime = time.fixedDeltaTime;
    runPass(0, &Component::fixedUpdate);
    for (size_t i = 0; i < serviceOrder_.size(); ++i)
      serviceOrder_[i]->fixedStep(time.fixedDeltaTime);
  }
  if (time.fixedAccumulator < 0) time.fixedAccumulator = 0;
  time.deltaTime = frameDelta;

  runPass(1, &Component::update);
  runRoutines();
  runInvokes();
  for (size_t i = 0; i < serviceOrder_.size(); ++i)
    serviceOrder_[i]->afterRoutines(time.deltaTime, time.unscaledDeltaTime);
  runPass(2, &Component::lateUpdate);
  destroyPending();
  inStep_ = false;

  if (pendingLoad_.scene && time.frameCount >= pendingLoad_.dueFrame) {
    const SceneDef* def = pendingLoad_.scene;
    // Cleared before the load, so that a request made while the new scene builds or wakes isn't
    // wiped.
    pendingLoad_ = {};
    loadScene(*def);
  }
}

// Routines ----------------------------------------------------------------------

void WaitAwaiter::await_suspend(Routine::Handle h) const noexcept {
  RoutineRecord* r = h.promise().record;
  App& app = App::current();
  r->kind = kind;
  // The frame the wait began in: runRoutines resumes it in a later one, so even a wait of 0
  // seconds takes a frame.
  r->frame = app.time.frameCount;
  if (kind == WaitKind::GameSeconds)
    r->target = app.time.time + seconds;
  else if (kind == WaitKind::RealSeconds)
    r->target = app.time.unscaledTime + seconds;
}

// For an Async, the signal pointer shares ownership of the result's state, which keeps the flag
// alive while the routine waits.
void awaitSignal(Routine::Handle h, std::shared_ptr<const std::atomic<bool>> signal) noexcept {
  RoutineRecord* r = h.promise().record;
  r->kind = WaitKind::Signal;
  r->frame = App::current().time.frameCount;
  r->signal = std::move(signal);
}

RoutineId App::startRoutine(Component* owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  if (!owner->object_->activeInHierarchy_ || owner->object_->destroying_) {
    Log::warning("routine not started: object '" + owner->object_->name() + "' is inactive");
    h.destroy();
    return {};
  }
  auto rec = std::make_unique<RoutineRecord>();
  rec->id = nextRoutineId_++;
  rec->handle = h;
  rec->owner = owner;
  // Must precede the first resume: await_suspend reaches the record through the promise.
  h.promise().record = rec.get();
  RoutineRecord& r = *rec;
  routines_.push_back(std::move(rec));
  owner->hadRoutine_ = true;
  RoutineId id{r.id};
  r.running = true;
  // Runs the routine at once up to its first wait. If that starts more routines, r stays valid,
  // because routines_ holds pointers.
  h.resume();
  finishResume(r);
  return id;
}

// Comes after each resume, when the coroutine is suspended or finished and its frame may be
// destroyed. The record itself stays until compactRoutines, so finishing a routine doesn't shift
// the indices runRoutines walks.
void App::finishResume(RoutineRecord& r) {
  r.running = false;
  if (r.handle && r.handle.done()) r.done = true;
  if ((r.done || r.stopped) && r.handle) {
    r.handle.destroy();
    r.handle = {};
    r.done = true;
  }
}

// A running routine is destroyed once it suspends (finishResume).
void App::stopRoutine(RoutineRecord& r) {
  r.stopped = true;
  if (!r.running && r.handle) {
    r.handle.destroy();
    r.handle = {};
    r.done = true;
  }
}

void App::stopRoutines(Component* owner) {
  if (!owner->hadRoutine_) return;  // keeps deactivating and unloading linear
  for (auto& r : routines_)
    if (r->owner == owner && !r->done) stopRoutine(*r);
}

void App::runRoutines() {
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineRecord& r = *routines_[i];
    if (r.done || r.stopped || r.running || !r.handle) continue;
    if (r.frame >= time.frameCount) continue;  // waits begun this frame resume later
    bool due = false;
    switch (r.kind) {
      case WaitKind::NextFrame: due = true; break;
      case WaitKind::GameSeconds: due = time.time + kTimeEpsilon >= r.target; break;
      case WaitKind::RealSeconds: due = time.unscaledTime + kTimeEpsilon >= r.target; break;
      // Pairs with the release store in Async::settle, so the routine sees the value written
      // before the flag.
      case WaitKind::Signal: due = r.signal->load(std::memory_order_acquire); break;
      case WaitKind::None: due = false; break;
    }
    if (!due) continue;
    r.kind = WaitKind::None;
    r.signal.reset();
    r.running = true;
    r.handle.resume();
    finishResume(*routines_[i]);
  }
  compactRoutines();
}

void App::compactRoutines() {
  std::erase_if(routines_, [](const std::unique_ptr<RoutineRecord>& r) {
    return (r->done || r->stopped) && !r->running && !r->handle;
  });
}

void App::runInvokes() {
  const size_t n = invokes_.size();
  for (size_t i = 0; i < n; ++i) {
    if (invokes_[i].cancelled || invokes_[i].frame >= time.frameCount) continue;
    if (time.time + kTimeEpsilon < invokes_[i].target) continue;
    // Marked spent before it runs and erased after the loop, so entries the action adds are kept.
    invokes_[i].cancelled = true;
    auto action = std::move(invokes_[i].action);  // the vector may grow while it runs
    if (action) action();
  }
  std::erase_if(invokes_, [](const Invoke& i) { return i.cancelled; });
}

// Destruction and scenes ------------------------------------------------------------

void App::teardown(Object& o) {
  // Cuts off routines and delayed calls first, then runs hooks from parent to child. For P with
  // child C: P's onDisable and onDestroy, then C's, then C is marked dead, then P, so C's hooks
  // still find P alive.
  for (auto& c : o.components_) {
    c->refreshLive();
    stopRoutines(c.get());
    if (c->hadInvoke_)
      for (auto& i : invokes_)
        if (i.owner == c.get()) i.cancelled = true;
  }
  if (o.activeInHierarchy_)
    for (auto& c : o.components_)
      if (c->awoken_ && c->enabled_) c->onDisable();
  for (auto& c : o.components_)
    if (c->awoken_) c->onDestroy();
  forEachChildNow(o, [this](Object& child) { teardown(child); });
  for (auto& c : o.components_) c->markDead();
  o.markDead();
}

void App::destroyNow(Object& root) {
  root.destroying_ = true;
  teardown(root);
  if (root.parent_) {
    auto& sib = root.parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &root), sib.end());
    root.parent_ = nullptr;
    root.transform_.moved();
  }
  listsDirty_ = true;
}

void App::destroyPending() {
  // Hooks may queue more objects, so it repeats until the queue stays empty. An object that
  // already died with its parent is skipped by the alive() test.
  while (!destroyQueue_.empty()) {
    std::vector<Object*> queue;
    queue.swap(destroyQueue_);
    for (Object* o : queue)
      if (o->alive()) destroyNow(*o);
  }
  if (!listsDirty_) return;
  listsDirty_ = false;
  auto dead = [](Component* c) { return !c->alive(); };
  for (Pass& pass : passes_) std::erase_if(pass.joining, dead);  // listed ones left at destroy
  std::erase_if(startQueue_, dead);
  std::erase_if(wakeQueue_, dead);
  std::erase_if(invokes_, [](const Invoke& i) { return !i.owner->alive(); });
  compactRoutines();
  // Last, because the purges above read alive() through pointers into these objects.
  std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return !o->alive(); });
}

void App::unloadScene() {
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->sceneUnloading();
  for (auto& o : objects_)
    if (!o->kept_ && !o->parent_ && !o->destroying_) destroy(*o);
  destroyPending();
}

bool App::loadScene(const SceneDef& def) {
  unloadScene();
  activeScene.name = def.name;
  activeScene.buildIndex = def.buildIndex;
  // Holds back awake() until the whole scene is built, so that one can find objects built after
  // it. start() waits for the next step().
  beginBatch();
  if (def.build) def.build();
  endBatch();
  onSceneLoaded(def.name, def.buildIndex);
  return true;
}

const SceneDef* App::findScene(const std::string& name) const {
  const SceneDef* def = config_.scenes ? config_.scenes->find(name) : nullptr;
  if (!def) Log::error("unknown scene '" + name + "'");
  return def;
}

const SceneDef* App::findScene(int buildIndex) const {
  const SceneDef* def = config_.scenes ? config_.scenes->find(buildIndex) : nullptr;
  if (!def) Log::error("unknown scene build index " + std::to_string(buildIndex));
  return def;
}

bool App::loadSceneNow(const std::string& name) {
  const SceneDef* def = findScene(name);
  return def && loadScene(*def);
}

bool App::loadSceneNow(int buildIndex) {
  const SceneDef* def = findScene(buildIndex);
  return def && loadScene(*def);
}

// There is one pending load, so a later request replaces an earlier one. Asked during frame 10, a
// load is due in frame 10, or 11 if async; asked after frame 10 has ended, in frame 11 or 12.
void App::requestLoad(const SceneDef* def, bool async) {
  pendingLoad_.scene = def;
  // Between frames, the next frame counts as the one that asked.
  pendingLoad_.dueFrame = time.frameCount + (inStep_ ? 0 : 1) + (async ? 1 : 0);
}

void App::pause() {
  sendPause(true);
}

void App::resume() {
  sendPause(false);
}

void App::sendPause(bool paused) {
  for (size_t i = 0; i < objects_.size(); ++i) {
    Object& o = *objects_[i];
    if (!o.activeInHierarchy_ || o.destroying_) continue;
    for (size_t k = 0; k < o.components_.size(); ++k)
      if (o.components_[k]->awoken_) o.components_[k]->onApplicationPause(paused);
  }
}

// SceneManager ---------------------------------------------------------------

bool SceneManager::loadScene(const std::string& name) {
  App& app = App::current();
  const SceneDef* def = app.findScene(name);
  if (def) app.requestLoad(def, false);
  return def != nullptr;
}

bool SceneManager::loadScene(int buildIndex) {
  App& app = App::current();
  const SceneDef* def = app.findScene(buildIndex);
  if (def) app.requestLoad(def, false);
  return def != nullptr;
}

bool SceneManager::loadSceneAsync(int buildIndex) {
  App& app = App::current();
  const SceneDef* def = app.findScene(buildIndex);
  if (def) app.requestLoad(def, true);
  return def != nullptr;
}

// Random -----------------------------------------------------------------------

static std::uint64_t nextRandom() {
  std::uint64_t& s = App::current().randomState;
  // splitmix64: tiny, fast, and the same on every platform.
  std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void Random::setSeed(std::uint64_t seed) {
  App::current().randomState = seed;
}

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened because the span can exceed an int. For range(-2, 3) the span is 5, the remainder 0 to
  // 4, the result -2 to 2.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                  static_cast<std::int64_t>(minInclusive));
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(nextRandom() % span));
}

float Random::value() {
  // The top 53 bits fit a double exactly, and dividing by 2^53 - 1 makes the largest give exactly
  // 1.
  return static_cast<float>(static_cast<double>(nextRandom() >> 11) /
                            static_cast<double>((1ull << 53) - 1));
}

float Random::range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace platform

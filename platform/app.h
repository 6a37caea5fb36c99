#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
#include "platform/signal.h"

namespace platform {

class PrefsStore;
class Dispatcher;

// Per-app state of a platform kind (physics world, tweens, audio listener...).
// Created on first use; the frame loop calls its hooks in creation order.
class AppService {
 public:
  virtual ~AppService() = default;
  virtual void beforeFrame() {}            // start of each frame
  virtual void fixedStep(float /*dt*/) {}  // after fixedUpdate, each fixed step
  virtual void afterRoutines(float /*dt*/, float /*unscaledDt*/) {}
  virtual void sceneUnloading() {}  // before a scene's objects go
};

// The backend a binding put behind an SDK façade, for the whole process
// (empty: the headless stand-in answers).
template <class B>
std::shared_ptr<B>& installedBackend() {
  static std::shared_ptr<B> installed;
  return installed;
}

struct SceneDef {
  std::string name;
  int buildIndex = -1;
  std::function<void()> build;
};

class SceneRegistry {
 public:
  void add(std::string name, int buildIndex, std::function<void()> build);
  const SceneDef* find(const std::string& name) const;
  const SceneDef* find(int buildIndex) const;
  const std::vector<SceneDef>& all() const { return scenes_; }

 private:
  std::vector<SceneDef> scenes_;
};

struct RoutineRecord {
  std::uint64_t id = 0;
  Routine::Handle handle;
  Component* owner = nullptr;
  WaitKind kind = WaitKind::None;
  double target = 0;
  std::uint64_t frame = 0;
  std::shared_ptr<const std::atomic<bool>> signal;  // WaitKind::Signal
  bool running = false;
  bool stopped = false;
  bool done = false;
};

class App {
 public:
  struct Config {
    const SceneRegistry* scenes = nullptr;
    std::shared_ptr<PrefsStore> prefs;  // memory store when empty
    std::uint64_t seed = 1;
  };

  explicit App(Config config);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  static App& current();
  static bool exists();

  // One frame of `dt` seconds of real time.
  void step(float dt = 1.0f / 60.0f);
  // Loads a scene at once, outside the frame loop (start-up and tests).
  bool loadSceneNow(const std::string& name);
  bool loadSceneNow(int buildIndex);
  void pause();   // the app goes to the background
  void resume();  // and comes back

  PrefsStore& prefs() { return *prefs_; }
  // The main-thread dispatcher, drained at the start of each frame.
  const std::shared_ptr<Dispatcher>& dispatcherShared() const { return dispatcher_; }
  const SceneRegistry* scenes() const { return config_.scenes; }

  template <class T>
  T& service();
  // The service when it exists, without creating it.
  template <class T>
  T* findService() const;

  // Fired after each scene load with the scene's name and build index.
  Signal<const std::string&, int> onSceneLoaded;

  // Time state.
  struct TimeState {
    float deltaTime = 0, unscaledDeltaTime = 0, fixedDeltaTime = 0.02f, timeScale = 1;
    // Writes through Time::setTimeScale: a panel that stopped the game tells
    // by it whether another part set the scale meanwhile.
    std::uint64_t timeScaleSets = 0;
    double time = 0, unscaledTime = 0, fixedTime = 0;
    std::uint64_t frameCount = 0;
    double fixedAccumulator = 0;
  } time;

  struct SceneState {
    std::string name;
    int buildIndex = -1;
  } activeScene;

  // Random state (SplitMix-seeded xorshift).
  std::uint64_t randomState = 0;

  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }

 private:
  friend class Object;
  friend class Component;
  friend struct WaitAwaiter;
  friend class SceneManager;
  friend Object& instantiate(const Template&, Vec3, Quat, Object*);
  friend Object& instantiate(const Template&, Object*);
  friend void destroy(Object&);

  struct Invoke {
    Component* owner;
    std::string name;
    double target;
    std::uint64_t frame;
    std::function<void()> action;
    bool cancelled = false;
  };
  struct PendingLoad {
    const SceneDef* scene = nullptr;
    std::uint64_t dueFrame = 0;
  };

  Object& newObject(std::string name, Object* parent);
  void registerComponent(Component* c, unsigned hooks);
  void beginBatch() { ++batchDepth_; }
  void endBatch();
  void sendPause(bool paused);
  void wake(Component* c);
  void activate(Object& o);    // became active in hierarchy
  void deactivate(Object& o);  // became inactive in hierarchy
  void runStarts();
  // The components of one pass, in registration order. A component that
  // stops being live leaves a hole; one that becomes live waits in `joining`.
  struct Pass {
    std::vector<Component*> list, joining;
    size_t holes = 0;
  };
  void liveChanged(Component* c);
  void preparePass(int index);
  void runPass(int index, void (Component::*hook)());
  void runRoutines();
  void runInvokes();
  void destroyPending();
  void destroyNow(Object& o);
  void teardown(Object& o);
  // Visits the children the object has now, though hooks run meanwhile may
  // rearrange the hierarchy: they wait on the app's scratch stack, not in a
  // copy.
  template <class Visit>
  void forEachChildNow(const Object& o, Visit visit) {
    const size_t base = hierarchyScratch_.size();
    hierarchyScratch_.insert(hierarchyScratch_.end(), o.children_.begin(), o.children_.end());
    const size_t top = hierarchyScratch_.size();
    for (size_t i = base; i < top; ++i) visit(*hierarchyScratch_[i]);
    hierarchyScratch_.resize(base);
  }
  void unloadScene();
  bool loadScene(const SceneDef& def);
  void requestLoad(const SceneDef* def, bool async);
  // Null (and logged) for a scene the registry does not have.
  const SceneDef* findScene(const std::string& name) const;
  const SceneDef* findScene(int buildIndex) const;
  RoutineId startRoutine(Component* owner, Routine r);
  void stopRoutine(RoutineRecord& r);
  void stopRoutines(Component* owner);
  void finishResume(RoutineRecord& r);
  void compactRoutines();

  Config config_;
  std::shared_ptr<PrefsStore> prefs_;
  std::shared_ptr<Dispatcher> dispatcher_;
  std::vector<std::unique_ptr<Object>> objects_;
  Pass passes_[3];  // fixed, update, late: the HookBits order
  std::vector<Component*> passScratch_;
  std::vector<Object*> hierarchyScratch_;  // children being walked, as a stack
  std::uint64_t nextOrder_ = 1;
  std::uint64_t nextObject_ = 1;
  std::vector<Component*> startQueue_, startScratch_;
  std::vector<Component*> wakeQueue_;
  std::vector<Object*> destroyQueue_;
  std::vector<std::unique_ptr<RoutineRecord>> routines_;
  std::vector<Invoke> invokes_;
  std::uint64_t nextRoutineId_ = 1;
  int batchDepth_ = 0;
  bool inStep_ = false;
  bool listsDirty_ = false;
  PendingLoad pendingLoad_;
  std::unordered_map<std::type_index, std::unique_ptr<AppService>> services_;
  std::vector<AppService*> serviceOrder_;
};

template <class T>
T& App::service() {
  if (T* found = findService<T>()) return *found;
  auto owned = std::make_unique<T>();
  T& ref = *owned;
  serviceOrder_.push_back(owned.get());
  services_.emplace(typeid(T), std::move(owned));
  return ref;
}

template <class T>
T* App::findService() const {
  auto it = services_.find(typeid(T));
  return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
}

class Time {
 public:
  static float deltaTime() { return App::current().time.deltaTime; }
  static float unscaledDeltaTime() { return App::current().time.unscaledDeltaTime; }
  static float fixedDeltaTime() { return App::current().time.fixedDeltaTime; }
  static float timeScale() { return App::current().time.timeScale; }
  static void setTimeScale(float s) {
    App::TimeState& t = App::current().time;
    t.timeScale = s < 0 ? 0 : s;
    ++t.timeScaleSets;
  }
  static double time() { return App::current().time.time; }
  static double realtimeSinceStartup() { return App::current().time.unscaledTime; }
  static std::uint64_t frameCount() { return App::current().time.frameCount; }
};

// The first enabled component of type T on an active object, or null.
template <class T>
T* findObjectOfType() {
  for (const auto& o : App::current().objects())
    if (o->activeInHierarchy() && !o->destroying())
      for (T* c : o->getComponents<T>())
        if (c->enabled()) return c;
  return nullptr;
}

class SceneManager {
 public:
  // Both take effect at the end of the frame; false for an unknown scene.
  static bool loadScene(const std::string& name);
  static bool loadScene(int buildIndex);
  // Completes at the end of the next frame.
  static bool loadSceneAsync(int buildIndex);
  static const std::string& activeSceneName() { return App::current().activeScene.name; }
  static int activeSceneBuildIndex() { return App::current().activeScene.buildIndex; }
};

// Seeded by the app. Integer ranges exclude the maximum, float ranges include it.
class Random {
 public:
  static int range(int minInclusive, int maxExclusive);
  static float range(float minInclusive, float maxInclusive);
  static float value();  // 0..1 inclusive
  static void setSeed(std::uint64_t seed);
};

}  // namespace platform

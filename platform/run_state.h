#pragma once

#include "platform/ref.h"

namespace platform {

// Static state the game keeps for one run of the app (per-run sets, flags).
// Each piece registers its reset once; every new App calls them all, so tests
// in one process never see each other's state.
class OnNewRun {
 public:
  explicit OnNewRun(void (*reset)());
  OnNewRun(void (*reset)(void*), void* context);
  static void resetAll();
};

// A static slot for the one live instance of a component: a Ref that empties
// itself at each new run. Declare it `static inline` in the class.
template <class T>
class Slot : public Ref<T> {
 public:
  Slot() : run_(&Slot::clear, this) {}
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;
  Slot& operator=(const Ref<T>& r) {
    Ref<T>::operator=(r);
    return *this;
  }
  Slot& operator=(T* p) { return *this = Ref<T>(p); }

 private:
  static void clear(void* self) { static_cast<Slot*>(self)->reset(); }
  OnNewRun run_;
};

}  // namespace platform

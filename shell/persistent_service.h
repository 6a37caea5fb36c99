#pragma once

#include "platform/object.h"
#include "platform/ref.h"

// The first live copy of a persistent service keeps its slot and survives
// scene loads; a later copy removes its own object and must do nothing more.
template <class T>
bool ClaimPersistentSlot(platform::Ref<T>& slot, T& self) {
  if (slot && slot.get() != &self) {
    platform::destroy(self.object());
    return false;
  }
  slot = &self;
  platform::keepAcrossLoads(self.object());
  return true;
}

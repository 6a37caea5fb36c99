#pragma once

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/run_state.h"
#include "platform/ui.h"

// The persistent offer manager, as far as the menus reach it; its panels are
// not built yet.
class InAppManager : public platform::Component {
 public:
  static inline platform::Slot<InAppManager> instance;

  platform::Ref<platform::Button> ContinueBtn;  // goes on past the remove-ads offer
  platform::Ref<platform::Object> inAppCanvas;
  platform::Ref<platform::Object> removeAds;  // the remove-ads panel

  void showRemoveAds() {}
  void Hidebanner() {}
  void ShowRandomly() {}
};


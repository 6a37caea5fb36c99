#pragma once

#include <vector>

#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/run_state.h"

class AdRequests;

// The persistent offer manager: three panels on one canvas that unlock their
// grant after a number of rewarded ads watched on them: removing ads (5),
// all cars (6), both (7). Its counters live for the run; the all-cars count
// is the stored "BuyCarsCounter" that the garage's store shares.
class InAppManager : public platform::Component {
 public:
  static inline platform::Slot<InAppManager> instance;

  platform::Ref<platform::Object> inAppCanvas;
  platform::Ref<platform::Object> removeAds;  // the three panels
  platform::Ref<platform::Object> unlockAllCars;
  platform::Ref<platform::Object> unlockEverything;
  platform::Ref<platform::Object> SuccessremoveAds;  // their grants' messages
  platform::Ref<platform::Object> SuccesunlockAllCars;
  platform::Ref<platform::Object> SuccesunlockEverything;
  platform::Ref<AdRequests> Ads;  // without it the watch buttons do nothing
  // The close cross of each panel (remove ads, all cars, both), each with a
  // picture; hidden at scale 0 until the panel has been up for a second.
  std::vector<platform::Ref<platform::Object>> CrossButtons;
  int CrossCounter = 0;  // the cross the reveal and Hidebanner act on
  int RemoveAdsCounter = 0;
  int UnlockCarsCounter = 0;
  int EverythingCounter = 0;
  platform::Ref<platform::Text> RemoveAdsCounterText;
  platform::Ref<platform::Text> UnlockCarsCounterText;
  platform::Ref<platform::Text> EverthinhCounterText;
  platform::Ref<platform::Button> ContinueBtn;  // goes on past the remove-ads offer

  void awake() override;  // claims the slot, or removes this copy
  void start() override;  // hides ContinueBtn

  void showRemoveAds();
  void ShowCarsPanel();
  void showEverythingPanel();
  void CrossActive(int i);
  void Hidebanner();
  void ShowRandomly();  // the all-cars panel 0.2 s later

  void purchaseAds();
  void purchaseCars();
  void purchaseEverything();
  void PurchaseAdsSuccess();
  void purchaseCarSuccess();
  void purchaseEverythingSuccess();

  // One more rewarded ad toward all cars, on the stored counter both panels
  // share; true when it unlocks them.
  static bool CountAllCarsAd();
  // Every car of the garage table owned, "PurchaseCars" = 2.
  static void UnlockAllCars();
  static bool AllCarsUnlocked();

 private:
  void OpenPanel(const platform::Ref<platform::Object>& panel, int cross);
  void GrantRemoveAds();
  void GrantAllCars();
  platform::Routine _CrossActiveDelay();
  platform::Routine _InAppDelay();
};

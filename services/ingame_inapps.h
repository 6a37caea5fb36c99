#pragma once

#include <vector>

#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/run_state.h"

// Names one offer page's car and shows its unlock button only when the page
// was opened from a parked car.
class InappCarId : public platform::Component {
 public:
  int CarId = 0;  // index into the parked-car table; "Car" + CarId in the store
  platform::Ref<platform::Object> UnlockWithRewardButton;

  void onEnable() override;
};

// The in-game car offers: one page per offer id, opened from a locked parked
// car or by the timed countdown; a car driven once for an ad or unlocked for
// good after a series of them.
class IngameInapps : public platform::Component {
 public:
  static inline platform::Slot<IngameInapps> Instance;

  platform::Ref<platform::Object> inappsPanel;                // the backdrop of all pages
  std::vector<platform::Ref<platform::Object>> inapps;        // the pages, by offer id
  std::vector<platform::Ref<platform::Object>> CrossButtons;  // by offer id
  std::vector<int> inAppInts;                                 // offer ids still on offer, ascending
  std::vector<platform::Ref<InappCarId>> inAppCarIDs;         // by offer id
  float inappTimer = 0;                              // seconds left until the next timed offer
  float inappShowTimer = 0;                          // between timed offers
  int RandomNum = 0;                                 // the offer id the timer drew
  platform::Ref<platform::Object> C632ndLightening;  // on the page of offer 6
  std::vector<int> RewardsRequired;                  // ads that unlock, by offer id
  int RewardCounter = 0;  // unlock taps on the open page, from the stored count
  std::vector<platform::Ref<platform::Text>> RewardSeenText;  // by offer id
  int PopUpId = 0;                                            // the offer id of the open page
  bool ShowRandomInapp = false;  // a timed offer is open: the countdown holds
  bool showOfferSwitch = true;   // timed offers are on
  bool offerCar = false;         // the open page was opened by the timer
  bool OfferCarEnter = false;    // a car granted on foot may be entered
  bool OfferSwitchCar = false;   // a car granted while driving stands in the old one's place
  platform::Ref<platform::Text> OfferLoadingText;  // its parent shows and hides with it

  // The countdown shows for its last seconds; the timed page slows the game.
  static constexpr float kCountdownShown = 5.5f;
  static constexpr float kOfferTimeScale = 0.02f;
  static constexpr double kLighteningDelay = 0.8;
  static constexpr int kLighteningOffer = 6;
  // An ad pushes a near offer back by this much, when less than the limit is left.
  static constexpr float kAdPushBack = 15;
  static constexpr float kAdPushBackBelow = 20;

  void awake() override;
  void start() override;
  void update() override;

  void ShowTimerInapp();
  void showInapps(int id);
  void lighteningDelay();
  void showAd(int id);  // drive once
  void Success();
  void buycar();  // unlock by ads
  void CrossPress();
  void ResetInappTimer();

 private:
  bool HasPage(int id) const;
  void ShowCountdown(bool shown);
  void ClosePage();
  void CountAd();
  void Unlock();
  void PlaceAndMark(bool purchased);
  int shownSecond_ = -1;  // the figure the countdown text holds, -1 before any
};

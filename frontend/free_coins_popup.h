#pragma once

#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace Zorvat::RudezaGame {

// The free-coins popup that the main menu, the garage and the mask stand
// each carry: a rewarded ad pays the coins, also once the screen has gone.
class FreeCoinsPopup : public platform::Component {
 public:
  platform::Ref<platform::Object> AdPannel;  // the popup's backdrop
  platform::Ref<platform::Object> AdPopup;
  platform::Ref<platform::Object> AdNotready;
  platform::Ref<platform::Object> RewardGiven;
  bool onetimeRewardAd2 = false;  // a free-coins ad is pending

  void OpenAdpopup();
  void ShowAD();
  void Success();
  void Failed();

 protected:
  explicit FreeCoinsPopup(int freeCoins) : freeCoins_(freeCoins) {}

 private:
  int freeCoins_;
};

}  // namespace Zorvat::RudezaGame

#pragma once

#include <string>
#include <vector>

#include "frontend/free_coins_popup.h"
#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace Zorvat::RudezaGame {

// What the garage and the mask stand of the "MainMenu" scene do alike: one
// item at a time behind two arrows, bought for coins, the way back to the
// modes and the free coins. Arrays are indexed by the item.
class Showroom : public FreeCoinsPopup {
 public:
  int currentActive = 0;
  std::vector<int> CarPrice;  // coins per item
  platform::Ref<platform::Text> priceText;
  platform::Ref<platform::Object> buyWithCoinBtn;
  platform::Ref<platform::Object> testDriveBtn;
  platform::Ref<platform::Object> driveBtn;
  platform::Ref<platform::Object> NotEnoughCoins;
  platform::Ref<platform::Button> RightBtn;
  platform::Ref<platform::Button> LeftBtn;
  bool onetimeRewardAd = false;  // a rewarded ad for the shown item is pending

  // Refreshes everything for the shown item.
  virtual void SetupButtons() = 0;
  void NextCar();
  void PreviousCar();
  // Short of coins, the free-coins popup opens with its "not enough" note.
  void BuyWithCoins();
  void Home();
  void CoinWithAd();  // pays at once: no ad is shown
  void playsound();

 protected:
  explicit Showroom(const char* name);
  virtual void Browse(int step) = 0;
  // The store key that marks item `index` bought.
  virtual std::string ownedKey(int index) const = 0;
  // The arrows for the shown item of `count`.
  void showArrows(int count) const;
  // Built up in place: gcc 12 sees a false overlap in "$" + std::to_string(...).
  static std::string priceLabel(int price);

  bool ready_ = false;  // the per-item arrays cover every item

 private:
  const char* name_;  // in the log
};

}  // namespace Zorvat::RudezaGame

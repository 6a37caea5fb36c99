#pragma once

#include <vector>

#include "frontend/free_coins_popup.h"
#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace Zorvat::RudezaGame {

// The mask stand of the "MainMenu" scene: browse the masks, buy one for
// coins or wear a locked one for the coming play after a rewarded ad. The
// camera flies from the garage to the stand before its panel shows.
class MaskSelection : public FreeCoinsPopup {
 public:
  MaskSelection();

  int currentActive = 0;
  std::vector<platform::Ref<platform::Object>> Masks;  // exactly the shown one is active
  std::vector<int> CarPrice;                           // coins per mask
  platform::Ref<platform::Text> priceText;
  platform::Ref<platform::Object> buyWithCoinBtn;
  platform::Ref<platform::Object> testDriveBtn;  // wear after an ad
  platform::Ref<platform::Object> driveBtn;      // wear
  platform::Ref<platform::Object> NotEnoughCoins;
  platform::Ref<platform::Object> Cam;        // the menu camera
  platform::Ref<platform::Object> CameraPos;  // its place at the stand
  float moveSpeed = 1;                        // seconds of the flight
  platform::Ref<platform::Button> RightBtn;
  platform::Ref<platform::Button> LeftBtn;
  platform::Ref<platform::Object> CarSelectionPanel;
  platform::Ref<platform::Object> MaskSelectionPanel;
  bool onetimeRewardAd = false;   // a wear-after-an-ad request is pending

  void start() override;  // shows the stored mask

  void CameraFocus();
  void SetupButtons();
  void NextCar();
  void PreviousCar();
  void BuyWithCoins();
  void TestDrive();
  void TestDriveReward();
  void Drive();
  void Home();
  void CoinWithAd();
  void playsound();

 private:
  int count() const { return static_cast<int>(Masks.size()); }
  void Browse(int step);
  void Wear();
  void ArrivedAtStand();
  bool ready_ = false;       // the prices cover every mask
  bool arrowsWired_ = false;  // in this visit
};

}  // namespace Zorvat::RudezaGame

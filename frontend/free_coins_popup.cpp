/*
 * Opens the free-coins popup, asks for a rewarded ad and pays a fixed sum when it succeeds.
 */
#include "frontend/free_coins_popup.h"

#include "frontend/menu_calls.h"
#include "shell/ad_requests.h"
#include "shell/game_manager.h"
#include "shell/game_play_sound_manager.h"

using namespace platform;

namespace Zorvat::RudezaGame {

void FreeCoinsPopup::OpenAdpopup() {
  setActive(AdPannel, true);
  setActive(AdPopup, true);
}

void FreeCoinsPopup::ShowAD() {
  AdRequests* ads = GameManager::AdsOrNull();
  if (ads && !onetimeRewardAd2) {
    // Set before the request, so further presses ask for no second ad until Success clears it. The
    // sum is copied into the callback because freeCoins_ goes away with this object.
    onetimeRewardAd2 = true;
    // Unowned: the coins are paid also once the screen has gone.
    ads->ShowRewardedWithMediation({}, [self = Ref<FreeCoinsPopup>(this), coins = freeCoins_] {
      if (self)
        self->Success();
      else
        menu::pay(coins);
    });
  }
  GamePlaySoundManager::PlayClick();
}

void FreeCoinsPopup::Success() {
  setActive(AdPopup, false);
  setActive(RewardGiven, true);
  menu::pay(freeCoins_);
  onetimeRewardAd2 = false;
}

void FreeCoinsPopup::Failed() {
  setActive(AdPopup, false);
  setActive(AdNotready, true);
}

}  // namespace Zorvat::RudezaGame

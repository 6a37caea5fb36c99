#include "frontend/showroom.h"

#include <string>

#include "frontend/menu_calls.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "shell/economy.h"
#include "shell/game_manager.h"
#include "shell/game_play_sound_manager.h"

using namespace platform;

namespace Zorvat::RudezaGame {

namespace {

constexpr int kFreeCoins = 100;
constexpr int kCoinsWithoutAd = 1000;

}  // namespace

Showroom::Showroom(const char* name) : FreeCoinsPopup(kFreeCoins), name_(name) {}

void Showroom::NextCar() {
  Browse(1);
}

void Showroom::PreviousCar() {
  Browse(-1);
}

void Showroom::BuyWithCoins() {
  Economy* wallet = Economy::instance.get();
  if (!wallet) Log::error(std::string(name_) + ": no wallet to buy with");
  if (ready_ && wallet) {
    const int price = CarPrice[currentActive];
    if (wallet->GetCoins() < price) {
      setActive(AdPannel, true);
      setActive(NotEnoughCoins, true);
      if (GameManager* gm = GameManager::Instance.get()) gm->ShowMediumBanner();
    } else {
      Prefs::Batch together;
      wallet->SubCoins(price);
      Prefs::setInt(ownedKey(currentActive), 1);
      SetupButtons();
    }
  }
  GamePlaySoundManager::PlayClick();
}

void Showroom::Home() {
  menu::markPreviousScene();
  if (GameManager* gm = GameManager::Instance.get()) gm->LoadScene(gm->scene.ModeSelection);
  GamePlaySoundManager::PlayClick();
}

void Showroom::CoinWithAd() {
  menu::pay(kCoinsWithoutAd);
}

void Showroom::playsound() {
  GamePlaySoundManager::PlayClick();
}

void Showroom::showArrows(int count) const {
  setActive(LeftBtn, currentActive != 0);
  setActive(RightBtn, currentActive != count - 1);
}

std::string Showroom::priceLabel(int price) {
  std::string label = "$";
  label += std::to_string(price);
  return label;
}

}  // namespace Zorvat::RudezaGame

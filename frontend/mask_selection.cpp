#include "frontend/mask_selection.h"

#include <string>

#include "frontend/menu_calls.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "shell/ad_requests.h"
#include "shell/game_manager.h"
#include "shell/game_play_sound_manager.h"

using namespace platform;

namespace Zorvat::RudezaGame {

namespace {

constexpr const char* kShownKey = "CurrentActiveMask";

}  // namespace

MaskSelection::MaskSelection() : Showroom("MaskSelection") {}

std::string MaskSelection::ownedKey(int index) const {
  return "Mask" + std::to_string(index);
}

void MaskSelection::start() {
  if (Masks.empty()) {
    Log::error("MaskSelection: the stand has no masks");
    return;
  }
  if (CarPrice.size() < Masks.size()) {
    Log::error("MaskSelection: CarPrice has " + std::to_string(CarPrice.size()) + " entries for " +
               std::to_string(Masks.size()) + " masks; the stand stays empty");
    return;
  }
  ready_ = true;
  currentActive = Prefs::getInt(kShownKey);
  if (currentActive < 0 || currentActive >= count()) {
    Log::warning("MaskSelection: stored CurrentActiveMask " + std::to_string(currentActive) +
                 " is no mask of the stand; mask 0 shows");
    currentActive = 0;
  }
  setActive(Masks[currentActive], true);
}

void MaskSelection::CameraFocus() {
  setActive(CarSelectionPanel, false);
  SetupButtons();
  Object* cam = Cam.get();
  const Object* spot = CameraPos.get();
  if (!cam || !spot) {
    Log::warning("MaskSelection: no camera or camera spot; the stand's panel shows at once");
    ArrivedAtStand();
    return;
  }
  tweens::rotate(*cam, Quat::euler(spot->transform().eulerAngles()), moveSpeed);
  tweens::move(*cam, spot->transform().position(), moveSpeed)
      .onComplete(bindRef(this, &MaskSelection::ArrivedAtStand));
}

void MaskSelection::ArrivedAtStand() {
  setActive(MaskSelectionPanel, true);
  if (arrowsWired_) return;
  arrowsWired_ = true;
  if (RightBtn) RightBtn->addListener(bindRef(this, &MaskSelection::NextCar));
  if (LeftBtn) LeftBtn->addListener(bindRef(this, &MaskSelection::PreviousCar));
}

void MaskSelection::SetupButtons() {
  if (!ready_) return;
  const int i = currentActive;
  const bool owned = i == 0 || Prefs::getInt(ownedKey(i)) != 0;
  setActive(buyWithCoinBtn, !owned);
  setActive(testDriveBtn, !owned);
  setActive(driveBtn, owned);
  if (!owned)
    if (Text* t = priceText.get()) t->setText(priceLabel(CarPrice[i]));
  showArrows(count());
}

void MaskSelection::Browse(int step) {
  const int next = currentActive + step;
  if (ready_ && next >= 0 && next < count()) {
    setActive(Masks[currentActive], false);
    currentActive = next;
    SetupButtons();
    setActive(Masks[currentActive], true);
    Prefs::setInt(kShownKey, currentActive);
  }
  GamePlaySoundManager::PlayClick();
}

void MaskSelection::TestDrive() {
  if (AdRequests* ads = GameManager::AdsOrNull()) {
    if (!onetimeRewardAd) {
      onetimeRewardAd = true;
      // Owned: a late reward must not pull the player out of whatever came after.
      ads->ShowRewardedWithMediation(this, bindRef(this, &MaskSelection::TestDriveReward));
    }
    Log::info("ShowingRewardAd");
  }
  GamePlaySoundManager::PlayClick();
}

// Worn for the coming play only: the mask is not bought.
void MaskSelection::Wear() {
  menu::markPreviousScene();
  if (GameManager* gm = GameManager::Instance.get()) {
    gm->SelectedMask = currentActive;
    gm->LoadScene(gm->scene.ModeSelection);
  }
  GamePlaySoundManager::PlayClick();
}

void MaskSelection::TestDriveReward() {
  Wear();
  onetimeRewardAd = false;
  GameManager::LogWhenRunning("Kelvor_SelectedFaceMask_" + std::to_string(currentActive));
}

void MaskSelection::Drive() {
  Wear();
  GameManager::LogWhenRunning("Kelvor_SelectedFaceMask_" + std::to_string(currentActive));
}

}  // namespace Zorvat::RudezaGame

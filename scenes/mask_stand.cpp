#include "scenes/mask_stand.h"

#include <string>

#include "frontend/mask_selection.h"
#include "platform/ui.h"
#include "scenes/garage.h"
#include "scenes/kit.h"

using namespace platform;
using Zorvat::RudezaGame::MaskSelection;

namespace scenes {

namespace {

// Mask 1 and car 1 together cost no more than the first-launch coins, day
// 1's reward and the garage's free 1000, so a new player can have both.
constexpr int kMaskPrices[] = {0, 200, 1500, 3000};
constexpr Vec3 kStandSpot{4, 1.6f, -3};
constexpr Vec3 kStandView{0, 90, 0};
constexpr float kFlight = 1;  // seconds

}  // namespace

// The stand's buttons share the garage's field names: theirs take "Mask".
void addMaskStand(Object& canvas, Object& garagePanel) {
  Object& stand = Object::create("MaskStand");
  auto& masks = stand.addComponent<MaskSelection>();
  const Ref<MaskSelection> m(masks);
  for (size_t i = 0; i < std::size(kMaskPrices); ++i) {
    masks.Masks.emplace_back(&child(stand, "Mask" + std::to_string(i), false));
    masks.CarPrice.push_back(kMaskPrices[i]);
  }
  Object& spot = point(stand, "CameraPos", kStandSpot);
  spot.transform().setEulerAngles(kStandView);
  masks.CameraPos = spot;
  masks.Cam = findObjectIncludingInactive("ShowroomCamera");
  masks.moveSpeed = kFlight;
  masks.CarSelectionPanel = garagePanel;
  button(garagePanel, "CameraFocus", bindRef(m, &MaskSelection::CameraFocus));

  Object& panel = child(canvas, "MaskSelectionPanel", false);
  masks.MaskSelectionPanel = panel;
  masks.priceText = text(panel, "MaskpriceText");
  masks.buyWithCoinBtn =
      button(panel, "MaskbuyWithCoinBtn", bindRef(m, &MaskSelection::BuyWithCoins)).object();
  masks.testDriveBtn =
      button(panel, "MasktestDriveBtn", bindRef(m, &MaskSelection::TestDrive)).object();
  masks.driveBtn = button(panel, "MaskdriveBtn", bindRef(m, &MaskSelection::Drive)).object();
  masks.RightBtn = button(panel, "MaskRightBtn");
  masks.LeftBtn = button(panel, "MaskLeftBtn");
  button(panel, "MaskHome", bindRef(m, &MaskSelection::Home));
  button(panel, "MaskCoinWithAd", bindRef(m, &MaskSelection::CoinWithAd));

  addFreeCoinsPopup(masks, panel, "Mask", "MaskNotEnoughCoins");
}

}  // namespace scenes

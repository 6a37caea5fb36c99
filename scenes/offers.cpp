/*
 * Builds the car offer director and its panel. The loop adds one page per offer id and appends the
 * page's parts to the director's lists in the same pass, so entry id of each list belongs to the
 * same offer.
 */
#include "scenes/offers.h"

#include <string>

#include "platform/object.h"
#include "platform/ui.h"
#include "scenes/kit.h"
#include "services/ingame_inapps.h"
#include "shell/world.h"

using namespace platform;

namespace scenes {

void addOffers(Object& canvas) {
  Object& director = Object::create("IngameInapps");
  auto& offers = director.addComponent<IngameInapps>();
  const Ref<IngameInapps> self = offers;
  offers.inappTimer = kOfferInterval;
  offers.inappShowTimer = kOfferInterval;

  // With three ads required this is "/3", the second half of a figure whose first half,
  // RewardSeenText, starts at "0".
  const std::string required = std::string("/").append(std::to_string(kOfferAdsRequired));
  Object& panel = child(canvas, "inappsPanel", false);
  cover(panel);
  offers.inappsPanel = panel;
  for (int id = 0; id < world::kOfferCount; ++id) {
    const std::string n = std::to_string(id);
    Object& page = child(panel, "inapps" + n, false);
    offers.inapps.emplace_back(&page);
    offers.CrossButtons.emplace_back(
        &button(page, "CrossButtons" + n, "Cross", bindRef(self, &IngameInapps::CrossPress), false)
             .object());
    offers.RewardSeenText.emplace_back(&text(page, "RewardSeenText" + n, "0"));
    text(page, "RewardsRequired" + n, required);
    offers.RewardsRequired.push_back(kOfferAdsRequired);
    button(page, "showAd" + n, "DriveOnce", bindRef(self, &IngameInapps::showAd, id));
    auto& car = page.addComponent<InappCarId>();
    // Offer ids count from 0 and car ids from kFirstLockedCar, so page 2 offers car
    // kFirstLockedCar + 2.
    car.CarId = world::kFirstLockedCar + id;
    car.UnlockWithRewardButton = button(page, "UnlockWithRewardButton" + n, "UnlockByAds",
                                        bindRef(self, &IngameInapps::buycar))
                                     .object();
    offers.inAppCarIDs.emplace_back(&car);
    if (id == IngameInapps::kLighteningOffer)
      offers.C632ndLightening = child(page, "C632ndLightening", false);
  }
  // The frame hangs from the canvas and not from the panel, so the countdown can show while the
  // panel is inactive.
  Object& frame = child(canvas, "OfferLoadingFrame", false);
  offers.OfferLoadingText = text(frame, "OfferLoadingText", "", false);
}

}  // namespace scenes

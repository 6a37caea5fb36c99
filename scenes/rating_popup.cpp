/*
 * Builds the rating popup and its RateUsManager, which sits on an object of its own and so stays
 * active while the popup is not.
 */
#include "scenes/rating_popup.h"

#include <string>

#include "platform/ui.h"
#include "scenes/kit.h"
#include "services/rate_us_manager.h"

using namespace platform;

namespace scenes {

namespace {
constexpr int kStars = 5;
}  // namespace

void addRatingPopup(Object& canvas) {
  auto& rate = Object::create("RateUsManager").addComponent<RateUsManager>();
  const Ref<RateUsManager> r(rate);
  Object& popup = child(canvas, "rateUsPopup", false);
  cover(popup);
  rate.rateUsPopup = popup;
  text(popup, "RateUsTitle", "Enjoying the game? Rate us!");
  // Names and OnStarClicked count from 1 but the Stars list from 0: Star3 passes 3, and its fill
  // is Stars[2].
  for (int i = 1; i <= kStars; ++i) {
    const std::string name = "Star" + std::to_string(i);
    Button& star = button(popup, name, "StarEmpty", bindRef(r, &RateUsManager::OnStarClicked, i));
    rate.Stars.emplace_back(&image(star.object(), name + "Fill", "StarFull", false).object());
  }
  rate.HandIcon = image(popup, "HandIcon", "Hand").object();
}

}  // namespace scenes

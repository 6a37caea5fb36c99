#pragma once

#include "platform/fwd.h"

namespace scenes {

// Seconds between timed car offers when no remote value arrives.
inline constexpr float kOfferInterval = 60;
inline constexpr int kOfferAdsRequired = 3;  // rewarded ads that unlock an offered car

// The car-offer director with its panel: a page per offer id, each with its
// cross, figure of ads watched, drive-once and unlock buttons; the countdown
// text in its frame.
void addOffers(platform::Object& canvas);

}  // namespace scenes

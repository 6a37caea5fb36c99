/*
 * Takes the rate-us popup from opening to closing on the headless platform and checks the stored
 * flag, the pause, the lit stars and the review requests. The fixture builds a popup with five
 * numbered star buttons; a test opens it with ShowRateUs, taps a star and runs frames so that the
 * timed close can happen. Review answers come by hand: a test resolves or fails the pending
 * request, then runs frames before looking at the result.
 */
#include "services/rate_us_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "gameplay/level_manager.h"
#include "platform/app.h"
#include "platform/headless/log.h"
#include "platform/headless/review.h"
#include "platform/headless/ui.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/review.h"
#include "platform/ui.h"
#include "tests/support/harness.h"

using namespace platform;
using Zorvat::RudezaGame::LevelManager;

namespace {

class RateUsTest : public ::testing::Test {
 protected:
  RateUsTest() {
    level = Object::create("LevelManager").addComponent<LevelManager>();
    Object& holder = Object::create("RateUsManager");
    rate = holder.addComponent<RateUsManager>();
    Object& popup = Object::create("rateUsPopup");
    popup.setActive(false);
    rate->rateUsPopup = popup;
    rate->HandIcon = Object::create("HandIcon", &popup);
    // Names and ratings count from 1 but Stars counts from 0, so Star3 reports 3 and its fill is
    // Stars[2].
    for (int i = 1; i <= 5; ++i) {
      Object& star = Object::create("Star" + std::to_string(i), &popup);
      star.addComponent<Image>();
      star.addComponent<Button>().addListener(bindRef(rate, &RateUsManager::OnStarClicked, i));
      Object& fill = Object::create("Fill" + std::to_string(i), &star);
      fill.addComponent<Image>();
      fill.setActive(false);
      rate->Stars.push_back(fill);
    }
    h.runFrames(1);
  }
  bool tap(int star) {
    return platform::headless::click(
        *findObject("Star" + std::to_string(star))->getComponent<Button>());
  }
  // Counts each fill's own flag, which hiding the popup above it does not change, so 0 after the
  // close means the fills themselves were switched off.
  int lit() {
    int n = 0;
    for (const auto& s : rate->Stars) n += s->activeSelf();
    return n;
  }
  bool popupShown() { return rate->rateUsPopup->activeSelf(); }

  // Declared first so that it exists before the constructor body creates objects, and outlives
  // both references.
  testing_support::Harness h;
  Ref<LevelManager> level;
  Ref<RateUsManager> rate;
};

class RateUsStars : public RateUsTest, public ::testing::WithParamInterface<int> {};

TEST_P(RateUsStars, StoresTheRatingAndClosesHalfASecondOfRealTimeLater) {
  const int stars = GetParam();
  rate->ShowRateUs();
  EXPECT_TRUE(popupShown());
  EXPECT_TRUE(level->PopupOn);
  EXPECT_EQ(Time::timeScale(), 0);

  ASSERT_TRUE(tap(stars));
  EXPECT_EQ(Prefs::getInt("ShowRateUs"), 1);
  EXPECT_EQ(lit(), stars);
  EXPECT_FALSE(rate->HandIcon->activeSelf());
  // Ratings 4 and 5 ask for a review, 1 to 3 do not.
  EXPECT_EQ(platform::headless::ReviewControl::requests().size(), stars > 3 ? 1u : 0u);
  EXPECT_FALSE(tap(5)) << "a second tap counts";

  // The close is due 0.5 s after the tap: still open at 0.45 s, gone at 0.55 s. The time scale is
  // 0 meanwhile, so game time could not get there.
  h.runFor(0.45);
  EXPECT_TRUE(popupShown());
  EXPECT_EQ(Time::timeScale(), 0);
  h.runFor(0.1);
  EXPECT_FALSE(popupShown());
  EXPECT_FALSE(level->PopupOn);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(lit(), 0);
  EXPECT_TRUE(rate->HandIcon->activeSelf());
  EXPECT_EQ(platform::headless::ReviewControl::requests().size(), stars > 3 ? 1u : 0u);

  rate->ShowRateUs();  // rated once: never again
  EXPECT_FALSE(popupShown());
  EXPECT_EQ(Time::timeScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(OneToFive, RateUsStars, ::testing::Range(1, 6));

TEST_F(RateUsTest, TheReviewRunsOnPastTheCloseAndAFailedRequestEndsIt) {
  rate->ShowRateUs();
  tap(5);
  h.runFor(0.6);
  EXPECT_EQ(Time::timeScale(), 1);
  ASSERT_EQ(platform::headless::ReviewControl::requests().size(), 1u);
  Async<ReviewInfo>(platform::headless::ReviewControl::requests()[0]).resolve({42});
  h.runFrames(2);
  ASSERT_EQ(platform::headless::ReviewControl::launches().size(), 1u);
  ASSERT_TRUE(rate->playReviewInfo);
  EXPECT_EQ(rate->playReviewInfo->id, 42);
  Async<ReviewDone>(platform::headless::ReviewControl::launches()[0]).resolve({});
  h.runFrames(2);
  EXPECT_FALSE(rate->playReviewInfo);

  // With the stored rating still in place, the second ShowRateUs would not open the popup.
  Prefs::deleteKey("ShowRateUs");
  rate->ShowRateUs();
  tap(4);
  ASSERT_EQ(platform::headless::ReviewControl::requests().size(), 2u);
  Async<ReviewInfo>(platform::headless::ReviewControl::requests()[1]).fail({3, "no store"});
  h.runFor(1);
  EXPECT_EQ(platform::headless::ReviewControl::launches().size(), 1u);
  EXPECT_FALSE(rate->playReviewInfo);
}

TEST_F(RateUsTest, ABadStarIsLoggedAndChangesNothing) {
  rate->ShowRateUs();
  // Called directly because no button carries these values; 0 and 6 lie just outside the range 1
  // to 5.
  for (int stars : {0, 6, -1}) rate->OnStarClicked(stars);
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Error, "6 stars is no rating"));
  EXPECT_FALSE(Prefs::hasKey("ShowRateUs"));
  h.runFor(1);
  EXPECT_TRUE(popupShown());
  EXPECT_EQ(Time::timeScale(), 0);
}

}  // namespace

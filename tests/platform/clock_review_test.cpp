/*
 * Checks the wall clock with its two text formats, the parts of a TimeSpan, and the review flow,
 * whose answers come after a set delay. The headless controls stand in for the outside world: one
 * sets or shifts the time, the other decides when and with what code a review operation ends. Both
 * work on a running Harness, while the text and TimeSpan tests need none.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "platform/headless/clock.h"
#include "platform/headless/review.h"
#include "platform/review.h"
#include "tests/support/harness.h"

using namespace platform;

namespace {

TEST(Clock, RoundTripTextIsExactBothWays) {
  // One tick is 100 ns, so 1234567 ticks are 0.1234567 s and fill all seven decimals of the text.
  const DateTime t = DateTime::local(2027, 1, 1, 7, 3, 21) + TimeSpan{1234567};
  EXPECT_EQ(formatRoundTrip(t), "2027-01-01T07:03:21.1234567+00:00");
  EXPECT_EQ(parseRoundTrip(formatRoundTrip(t)), t);
  // The last argument is the offset in minutes: 330 is +05:30, and -480 further down is -08:00.
  // The date is a leap day.
  const DateTime east = DateTime::local(2024, 2, 29, 23, 59, 59, 330);
  EXPECT_EQ(formatRoundTrip(east), "2024-02-29T23:59:59.0000000+05:30");
  EXPECT_EQ(parseRoundTrip(formatRoundTrip(east)), east);
  EXPECT_EQ(formatRoundTrip(DateTime{}), "0001-01-01T00:00:00.0000000+00:00");
  EXPECT_EQ(formatRoundTrip(DateTime::local(9999, 12, 31, 0, 0, 0, -480)),
            "9999-12-31T00:00:00.0000000-08:00");
}

TEST(Clock, ParsesOnlyWhatItCanReadExactly) {
  // The format is fixed: seven decimals and a numeric offset, with nothing after them. Impossible
  // values such as 30 February, hour 24 or year 0 fail as well and are not rolled over.
  for (const char* bad : {"", "garbage", "2027-01-01T07:03:21", "2027-01-01T07:03:21.000000+00:00",
                          "2027-01-01T07:03:21.0000000Z", "2027-02-30T07:03:21.0000000+00:00",
                          "2027-01-01T24:00:00.0000000+00:00", "2027-01-01T07:03:21.0000000+00:00x",
                          "0000-01-01T00:00:00.0000000+00:00"})
    EXPECT_FALSE(parseRoundTrip(bad)) << bad;
  // This parser is looser: seconds, fraction and offset may be left out, and a missing offset
  // reads as zero, just like Z. A time of day is still required.
  EXPECT_EQ(parseIso8601("2027-01-01T07:03"), DateTime::local(2027, 1, 1, 7, 3));
  EXPECT_EQ(parseIso8601("2027-01-01T07:03:21Z"), DateTime::local(2027, 1, 1, 7, 3, 21));
  EXPECT_EQ(parseIso8601("2027-01-01T07:03:21.5+02:00"),
            DateTime::local(2027, 1, 1, 7, 3, 21, 120) + TimeSpan::seconds(0.5));
  for (const char* bad : {"2027-01-01", "2027-13-01T00:00", "2027-01-01T00:00+2", "tomorrow"})
    EXPECT_FALSE(parseIso8601(bad)) << bad;
}

TEST(Clock, MovesWithRealTimeAndTheTestControls) {
  testing_support::Harness h;
  const DateTime start = DateTime::local(2027, 1, 1, 12, 0, 0);
  platform::headless::ClockControl::set(start);
  h.app().time.timeScale = 0;  // the wall clock ignores the game's time scale
  h.runFor(2.0, 0.25f);
  EXPECT_NEAR((Clock::now() - start).totalSeconds(), 2.0, 1e-6);
  // An advance may be negative. The 2 s already run remain in the sum, hence 2 / 3600 of an hour
  // on top of -30.
  platform::headless::ClockControl::advance(TimeSpan::hours(-30));
  EXPECT_NEAR((Clock::now() - start).totalHours(), -30 + 2.0 / 3600, 1e-6);
}

TEST(TimeSpan, ComponentsCutTowardZero) {
  // 7 * 60 + 9.9 s added to 5 h is 5:07:09.9, and the part of a second is dropped, not rounded to
  // 10.
  const TimeSpan s = TimeSpan::hours(5) + TimeSpan::seconds(7 * 60 + 9.9);
  EXPECT_EQ(s.hoursPart(), 5);
  EXPECT_EQ(s.minutesPart(), 7);
  EXPECT_EQ(s.secondsPart(), 9);
  // Cutting toward zero gives -30, where rounding down would give -31.
  EXPECT_EQ(TimeSpan::hours(-30.5).wholeHours(), -30);
}

TEST(Review, AnswerRuleEndsEachOperationAfterItsDelay) {
  testing_support::Harness h;
  platform::headless::ReviewControl::answerAfter(1.0);
  std::vector<int> answers;
  int launched = 0;
  platform::headless::ReviewControl::onRequestAnswered().connect(
      [&](int code) { answers.push_back(code); });
  platform::headless::ReviewControl::onLaunchDone().connect([&] { ++launched; });
  ReviewManager manager;
  Async<ReviewInfo> request = manager.RequestReviewFlow();
  h.runFor(0.9);
  // Checked at 0.9 s and again at 1.1 s, on both sides of the 1 s delay.
  EXPECT_TRUE(request.pending());
  h.runFor(0.2);
  ASSERT_TRUE(request.done());
  EXPECT_EQ(answers, std::vector<int>{0});
  // The launch takes the value of the finished request, so it can start only after a request that
  // succeeded, and it waits out a delay of its own.
  Async<ReviewDone> launch = manager.LaunchReviewFlow(request.value());
  h.runFor(1.1);
  EXPECT_TRUE(launch.done());
  EXPECT_EQ(launched, 1);

  // A code other than 0 makes the request fail and comes back as the error's code. Even with no
  // delay the answer is looked for a frame later.
  platform::headless::ReviewControl::answerAfter(0.0, 7);
  Async<ReviewInfo> refused = manager.RequestReviewFlow();
  h.runFrames(1);
  ASSERT_TRUE(refused.failed());
  EXPECT_EQ(refused.error().code, 7);
  // The refused request is counted too; the launch is not.
  EXPECT_EQ(platform::headless::ReviewControl::requests().size(), 2u);
}

}  // namespace

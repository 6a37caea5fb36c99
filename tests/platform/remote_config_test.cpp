#include "platform/remote_config.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/device.h"
#include "platform/headless/device.h"
#include "platform/headless/remote_config.h"
#include "platform/log.h"
#include "tests/support/harness.h"

using namespace platform;

namespace {

using Answer = platform::headless::RemoteConfigControl::FetchAnswer;

// Fetches, answers it and activates, so that reads see `values`.
void activate(std::map<std::string, std::string> values) {
  // The order is fixed: the values must be on the server before the fetch is answered, and the
  // fetch answered before activation. No frame is run, because the values become readable with the
  // answer itself; only callbacks wait for a frame.
  platform::headless::RemoteConfigControl::setServerValues(std::move(values));
  RemoteConfig::fetch(0);
  platform::headless::RemoteConfigControl::answerFetch({});
  RemoteConfig::activate();
  platform::headless::RemoteConfigControl::answerActivate();
}

// One text and what each typed read should make of it. The name becomes part of the test's name,
// so it must be unique and made of letters and digits.
struct ReadCase {
  const char* name;
  std::optional<std::string> text;  // none: the key is missing
  std::optional<bool> asBool;       // none: raises
  std::optional<long long> asLong;
  std::optional<double> asDouble;
};

class RemoteConfigReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RemoteConfigReads, ConvertOrRaise) {
  testing_support::Harness h;
  const ReadCase& c = GetParam();
  std::map<std::string, std::string> values;
  // When there is no text the map stays empty, which is how the missing key is produced.
  if (c.text) values["key"] = *c.text;
  activate(values);
  const ConfigValue v = RemoteConfig::getValue("key");
  EXPECT_EQ(v.exists(), c.text.has_value());
  // A missing key reads as an empty string and as false, while the two number reads raise.
  EXPECT_EQ(v.asString(), c.text.value_or(""));
  if (c.asBool)
    EXPECT_EQ(v.asBool(), *c.asBool);
  else
    EXPECT_THROW(v.asBool(), RemoteConfigError);
  if (c.asLong)
    EXPECT_EQ(v.asLong(), *c.asLong);
  else
    EXPECT_THROW(v.asLong(), RemoteConfigError);
  if (c.asDouble)
    EXPECT_EQ(v.asDouble(), *c.asDouble);
  else
    EXPECT_THROW(v.asDouble(), RemoteConfigError);
}

// Numbers must use the whole text, so "45s" raises, and "1.5" raises as a long instead of being
// cut to 1. "45" is no bool, and "inf" is refused although it is a common spelling of a
// floating-point value. Of these texts only "1" converts to all three types.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteConfigReads,
    ::testing::Values(ReadCase{"Missing", std::nullopt, false, std::nullopt, std::nullopt},
                      ReadCase{"True", "true", true, std::nullopt, std::nullopt},
                      ReadCase{"FalseInCapitals", "FALSE", false, std::nullopt, std::nullopt},
                      ReadCase{"One", "1", true, 1, 1.0},
                      ReadCase{"WholeNumber", "45", std::nullopt, 45, 45.0},
                      ReadCase{"Decimal", "1.5", std::nullopt, std::nullopt, 1.5},
                      ReadCase{"Text", "maybe", std::nullopt, std::nullopt, std::nullopt},
                      ReadCase{"NumberWithUnit", "45s", std::nullopt, std::nullopt, std::nullopt},
                      ReadCase{"NotFinite", "inf", std::nullopt, std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RemoteConfig, FetchedValuesAreReadOnlyOnceActivated) {
  testing_support::Harness h;
  platform::headless::RemoteConfigControl::setServerValues({{"a", "1"}});
  std::optional<FetchResult> fetched;
  RemoteConfig::fetch(0).then([&](const Async<FetchResult>& f) { fetched = f.value(); });
  h.runFrames(2);
  EXPECT_FALSE(fetched);  // answered by hand only
  // Returns true when a fetch was waiting for an answer; the last line of the test relies on false
  // when none is.
  ASSERT_TRUE(platform::headless::RemoteConfigControl::answerFetch({}));
  h.runFrames(1);
  ASSERT_TRUE(fetched);
  EXPECT_EQ(fetched->info.status, FetchStatus::Success);
  // The fetch has succeeded, but its values stay invisible until activation.
  EXPECT_FALSE(RemoteConfig::getValue("a").exists());

  std::optional<bool> changed;
  RemoteConfig::activate().then([&](const Async<bool>& a) { changed = a.value(); });
  platform::headless::RemoteConfigControl::answerActivate();
  h.runFrames(1);
  // An empty optional is not equal to true, so this also fails if the callback never ran.
  EXPECT_EQ(changed, true);
  EXPECT_TRUE(RemoteConfig::getValue("a").asBool());
  EXPECT_FALSE(platform::headless::RemoteConfigControl::answerFetch({}));  // nothing left to answer
}

TEST(RemoteConfig, EachFetchHasItsOwnStatusWhileTheClientsIsPendingUntilAllAreDone) {
  testing_support::Harness h;
  // Moves the clock to two seconds, so that the times checked below differ from its start.
  h.runFor(2);
  std::optional<FetchResult> first, second;
  RemoteConfig::fetch(0).then([&](const Async<FetchResult>& f) { first = f.value(); });
  RemoteConfig::fetch(0).then([&](const Async<FetchResult>& f) { second = f.value(); });
  EXPECT_EQ(RemoteConfig::info().status, FetchStatus::Pending);

  // Answers go to the fetches in the order they were asked, so this one settles the first and
  // leaves the second running.
  platform::headless::RemoteConfigControl::answerFetch({});
  h.runFrames(1);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->info.status, FetchStatus::Success);
  EXPECT_EQ(RemoteConfig::timeText(first->info.fetchTime), "2026-01-01T00:00:02.000Z");
  EXPECT_EQ(RemoteConfig::info().status, FetchStatus::Pending);  // the second still runs

  platform::headless::RemoteConfigControl::answerFetch(
      {TaskOutcome::Faulted, FetchStatus::Failure, FetchFailureReason::Throttled, 60});
  h.runFrames(1);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->outcome, TaskOutcome::Faulted);
  EXPECT_EQ(second->info.failureReason, FetchFailureReason::Throttled);
  // The first fetch was answered at 2.000 s. One frame later, about 17 ms, the clock shows 2.017
  // s, and the 60 s of throttling end at 1 min 2.017 s.
  EXPECT_EQ(RemoteConfig::timeText(second->info.throttledEndTime), "2026-01-01T00:01:02.017Z");
  // The last successful fetch's time stays.
  EXPECT_EQ(second->info.fetchTime, first->info.fetchTime);
  // With nothing left running the client takes the status of the last answer, although the first
  // fetch succeeded.
  EXPECT_EQ(RemoteConfig::info().status, FetchStatus::Failure);
}

TEST(RemoteConfig, SetDefaultsCanBeMadeToRaiseOnce) {
  testing_support::Harness h;
  platform::headless::RemoteConfigControl::failNextSetDefaults("no client");
  // The error is thrown by the call itself and not delivered through the Async. It is used up
  // here, so the same call works below.
  EXPECT_THROW(RemoteConfig::setDefaults({}), RemoteConfigError);
  bool done = false;
  RemoteConfig::setDefaults({}).then([&](const Async<Done>&) { done = true; });
  platform::headless::RemoteConfigControl::answerSetDefaults();
  h.runFrames(1);
  EXPECT_TRUE(done);
}

// The runner's rule: one frame per answer, a fetch without server values fails.
TEST(RemoteConfig, AnsweredAutomaticallyEachInTheFrameAfterItWasAsked) {
  for (bool withServer : {true, false}) {
    // A new Harness for each pass: the first pass activates "a", and the second expects it to be
    // absent, so nothing may carry over.
    testing_support::Harness h;
    const std::map<std::string, std::string> server{{"a", "7"}};
    platform::headless::RemoteConfigControl::answerAutomatically(withServer ? std::optional(server)
                                                                            : std::nullopt);
    std::vector<std::string> steps;
    // Each callback makes the next request, so four requests need four frames and add one step in
    // each. A faulted fetch does not break the chain, since the activation is asked for either
    // way.
    RemoteConfig::checkAndFixDependencies().then([&](const Async<DependencyStatus>& s) {
      steps.push_back(dependencyStatusName(s.value()));
      RemoteConfig::setDefaults({}).then([&](const Async<Done>&) {
        steps.push_back("defaults");
        RemoteConfig::fetch(0).then([&](const Async<FetchResult>& f) {
          steps.push_back(f.value().outcome == TaskOutcome::Completed ? "fetched" : "faulted");
          RemoteConfig::activate().then([&](const Async<bool>&) { steps.push_back("active"); });
        });
      });
    });
    for (size_t frame = 1; frame <= 4; ++frame) {
      h.runFrames(1);
      EXPECT_EQ(steps.size(), frame) << withServer;
    }
    // Extra frames, to show that no further step follows the fourth.
    h.runFrames(2);
    if (withServer) {
      EXPECT_EQ(steps, (std::vector<std::string>{"Available", "defaults", "fetched", "active"}));
      EXPECT_EQ(RemoteConfig::getValue("a").asLong(), 7);
    } else {
      EXPECT_EQ(steps.back(), "active");
      EXPECT_EQ(steps[2], "faulted");
      EXPECT_EQ(RemoteConfig::info().status, FetchStatus::Failure);
      EXPECT_FALSE(RemoteConfig::getValue("a").exists());
    }
  }
}

TEST(Device, HeadRequestIsAnsweredInTheNextFrameWithTheAnswerSetThenOrNever) {
  testing_support::Harness h;
  Async<HttpResult> first = Device::sendHeadRequest("https://example.com/");
  EXPECT_TRUE(first.pending());
  h.runFrames(1);
  ASSERT_FALSE(first.pending());
  EXPECT_EQ(first.value(), HttpResult::Success);

  platform::headless::DeviceControl::setHeadAnswer(HttpResult::ProtocolError);
  Async<HttpResult> second = Device::sendHeadRequest("https://example.com/");
  // The answer is withdrawn after the request was sent but before a frame ran. The request then
  // stays pending, so the answer is looked up in the frame and not when the request is sent.
  platform::headless::DeviceControl::setHeadAnswer(std::nullopt);
  h.runFor(30);
  EXPECT_TRUE(second.pending());
  platform::headless::DeviceControl::setHeadAnswer(HttpResult::ConnectionError);
  h.runFrames(1);
  EXPECT_EQ(second.value(), HttpResult::ConnectionError);
  // Frames spent waiting do not send the request again: two calls, two recorded requests.
  EXPECT_EQ(platform::headless::DeviceControl::headRequests().size(), 2u);
}

}  // namespace

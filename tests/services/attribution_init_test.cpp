/*
 * Runs the attribution start-up against a recording fake, first checking the calls it makes and
 * then firing its callbacks by hand to check the log lines.
 */
#include "services/attribution_init.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/attribution.h"
#include "platform/headless/attribution.h"
#include "platform/headless/log.h"
#include "platform/log.h"
#include "tests/support/harness.h"

using namespace platform;

namespace {

TEST(AttributionInit, PreInitialisesThenInitialisesWithTheKeyAndLogsBothCallbacks) {
  testing_support::Harness h;
  // The key is assigned after the component is added, which works because no call is made before
  // the first frame.
  Object::create("Attribution").addComponent<AttributionInit>().AppKey = "app-key-7";
  EXPECT_TRUE(platform::headless::AttributionControl::calls().empty());  // when it begins to run
  h.runFrames(1);
  const auto& calls = platform::headless::AttributionControl::calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, Attribution::Call::Kind::PreInit);
  EXPECT_EQ(calls[0].appKey, "app-key-7");
  EXPECT_EQ(calls[1].kind, Attribution::Call::Kind::Init);
  EXPECT_EQ(calls[1].appKey, "app-key-7");
  EXPECT_TRUE(calls[1].logging);
  EXPECT_TRUE(calls[1].remoteSettings);

  // The code chooses the line: 12 logs only the code and drops the payload, while 0 logs the
  // payload. Comparing the whole list also rules out extra lines.
  platform::headless::AttributionControl::completeInit("7");
  platform::headless::AttributionControl::reportAttribution(12, "ignored");
  platform::headless::AttributionControl::reportAttribution(0, "{\"network\":\"organic\"}");
  std::vector<std::string> lines;
  for (const auto& l : platform::headless::LogControl::lines()) lines.push_back(l.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"initialization Success: 7", "errorCode = 12",
                                             "attSuccessCallback ={\"network\":\"organic\"}"}));
  // The application key must not reach the log.
  for (const auto& l : lines) EXPECT_EQ(l.find("app-key-7"), std::string::npos);
}

}  // namespace

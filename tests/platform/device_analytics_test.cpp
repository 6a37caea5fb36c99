/*
 * Drives the headless device and analytics back ends from both sides: a control class injects
 * input or reads back requests, and the game-facing class is called as a game would call it. The
 * input tests attach a component that samples the device once per update, step frames through a
 * Harness and compare the recorded sequence. Two tests change state under a Harness in an inner
 * scope, then build a second one and expect the defaults back, so this state belongs to a run and
 * not to the process.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/analytics.h"
#include "platform/device.h"
#include "platform/headless/analytics.h"
#include "platform/headless/device.h"
#include "tests/support/harness.h"

using namespace platform;

namespace {

// One entry per update, so an index into seen is a frame counted from the probe's creation.
struct BackKeyProbe : Component {
  std::vector<bool> seen;
  void update() override { seen.push_back(Device::backKeyDown()); }
};

TEST(Device, BackKeyReadsPressedInExactlyOneFrame) {
  testing_support::Harness h;
  auto& probe = Object::create("Menu").addComponent<BackKeyProbe>();
  h.runFrames(1);
  platform::headless::DeviceControl::pressBackKey();
  EXPECT_FALSE(Device::backKeyDown());  // not before the frame that follows
  // Three frames, not one: the first reads true, the other two show that the press clears itself
  // without a release call.
  h.runFrames(3);
  EXPECT_EQ(probe.seen, (std::vector<bool>{false, true, false, false}));
}

// Packs a frame into one string: the down edge, the up edge, then the x axis cut to an integer.
// "d0" is a press without movement, "5" a move without an edge.
struct PointerProbe : Component {
  std::vector<std::string> seen;
  void update() override {
    seen.push_back(std::string(Device::pointerWentDown() ? "d" : "") +
                   (Device::pointerWentUp() ? "u" : "") +
                   std::to_string(static_cast<int>(Device::pointerAxisX())));
  }
};

TEST(Device, PointerPressMoveAndReleaseEachReadInTheFrameThatFollows) {
  testing_support::Harness h;
  auto& probe = Object::create("Showroom").addComponent<PointerProbe>();
  platform::headless::DeviceControl::pressPointer();
  h.runFrames(1);
  platform::headless::DeviceControl::movePointer(2);
  platform::headless::DeviceControl::movePointer(3);  // moves within one frame add up
  h.runFrames(1);
  platform::headless::DeviceControl::releasePointer();
  // The first frame shows the up edge with the axis back at 0, the second that the edge lasts a
  // single frame.
  h.runFrames(2);
  EXPECT_EQ(probe.seen, (std::vector<std::string>{"d0", "5", "u0", "0"}));
}

TEST(Device, FactsAndRequestsBelongToOneRun) {
  {
    testing_support::Harness h;
    platform::headless::DeviceControl::setSystemMemorySize(1024);
    Device::setTargetFrameRate(60);
    Device::setSleepTimeout(Device::kNeverSleep);
    platform::headless::DeviceControl::setInternetReachability(NetworkReachability::NotReachable);
    Device::openURL("market://details?id=com.zorvat.rudezagame");
    Device::openWifiSettings();
    // Armed after the successful openWifiSettings() call, which would otherwise throw here. It is
    // left armed so that the second run can show it was dropped.
    platform::headless::DeviceControl::setWifiSettingsFailure("no activity");
    Device::quit();
    EXPECT_EQ(platform::headless::DeviceControl::openedUrls().size(), 1u);
  }
  testing_support::Harness h;
  EXPECT_EQ(Device::systemMemorySize(), 4096);
  EXPECT_EQ(Device::appVersion(), "1.0");
  EXPECT_EQ(Device::packageId(), "com.zorvat.rudezagame");
  EXPECT_EQ(Device::targetFrameRate(), -1);
  EXPECT_EQ(Device::sleepTimeout(), 0);
  EXPECT_EQ(Device::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_TRUE(platform::headless::DeviceControl::openedUrls().empty());
  // Must be read before the openWifiSettings() call below, which would raise the count to 1.
  EXPECT_EQ(platform::headless::DeviceControl::wifiSettingsOpened(), 0);
  EXPECT_NO_THROW(Device::openWifiSettings());
  EXPECT_FALSE(platform::headless::DeviceControl::quitRequested());
}

TEST(Device, AFailingWifiSettingsRequestThrowsItsMessageAndOpensNothing) {
  testing_support::Harness h;
  platform::headless::DeviceControl::setWifiSettingsFailure("No Activity found to handle Intent");
  try {
    Device::openWifiSettings();
    ADD_FAILURE() << "no error";
  } catch (const DeviceError& e) {
    EXPECT_STREQ(e.what(), "No Activity found to handle Intent");
  }
  EXPECT_EQ(platform::headless::DeviceControl::wifiSettingsOpened(), 0);
  // An empty optional disarms the failure, so the next request goes through and is counted.
  platform::headless::DeviceControl::setWifiSettingsFailure(std::nullopt);
  Device::openWifiSettings();
  EXPECT_EQ(platform::headless::DeviceControl::wifiSettingsOpened(), 1);
}

TEST(Analytics, RecordsEveryEventInOrderAndTellsTheListener) {
  {
    testing_support::Harness h;
    std::vector<std::string> heard;
    platform::headless::AnalyticsControl::onEvent().connect([&](const Analytics::Event& e) {
      heard.push_back(e.name);
      // The name check ends the recursion: "nested" does not match, so the inner logEvent() call
      // logs nothing further.
      if (e.name == "ad_impression") Analytics::logEvent("nested");
    });
    Analytics::logEvent("level_start");
    Analytics::logEvent("ad_impression", {{"value", "0.5"}, {"currency", "USD"}});
    // Switching collection off does not stop the headless recording: the event logged next is
    // still the fourth entry and still reaches the listener.
    Analytics::setCollectionEnabled(false);
    Analytics::logEvent("level_start");

    const auto& events = platform::headless::AnalyticsControl::events();
    // An ASSERT, because the lines below index into the list and must not run on a shorter one.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].name, "ad_impression");
    ASSERT_EQ(events[1].params.size(), 2u);
    EXPECT_EQ(events[1].params[1].name, "currency");
    EXPECT_EQ(events[1].params[1].value, "USD");
    // "nested" comes after the event whose listener logged it, so an event is stored before its
    // listeners are told.
    EXPECT_EQ(events[2].name, "nested");
    EXPECT_EQ(heard,
              (std::vector<std::string>{"level_start", "ad_impression", "nested", "level_start"}));
    EXPECT_EQ(platform::headless::AnalyticsControl::count("level_start"), 2);
    // count() compares whole names; a prefix such as "level" matches nothing.
    EXPECT_EQ(platform::headless::AnalyticsControl::count("level"), 0);
  }
  testing_support::Harness h;
  EXPECT_TRUE(platform::headless::AnalyticsControl::events().empty());
  EXPECT_TRUE(Analytics::collectionEnabled());
}

}  // namespace

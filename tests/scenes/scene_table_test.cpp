#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/headless/log.h"
#include "platform/log.h"
#include "scenes/registry.h"
#include "tests/support/harness.h"

using namespace platform;

namespace {

constexpr double kBootLimit = 40;  // s: the launch reaches the main menu well before
constexpr double kRunSeconds = 5;

std::vector<std::string> registeredScenes() {
  std::vector<std::string> names;
  for (const SceneDef& def : scenes::registry().all()) names.push_back(def.name);
  return names;
}

// Every registered scene, reached as in play: the entry scene first (so the
// persistent services exist), then the scene itself for a few seconds. A
// builder that leaves a component without what it needs shows here.
class EveryScene : public testing::TestWithParam<std::string> {};

TEST_P(EveryScene, LoadsAndRunsWithoutAWarningOrAnError) {
  platform::headless::LogControl::clear();
  testing_support::Harness h(&scenes::registry());
  h.app().loadSceneNow(0);
  ASSERT_TRUE(h.runUntil([] { return SceneManager::activeSceneName() == world::kMainMenuScene; },
                         kBootLimit));
  ASSERT_TRUE(h.app().loadSceneNow(GetParam()));
  h.runFor(kRunSeconds);
  for (const Log::Line& line : platform::headless::LogControl::lines())
    EXPECT_EQ(line.level, Log::Level::Info) << Log::levelName(line.level) << ": " << line.text;
}

INSTANTIATE_TEST_SUITE_P(Registry, EveryScene, testing::ValuesIn(registeredScenes()),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace

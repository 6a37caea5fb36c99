#include <gtest/gtest.h>

#include "tests/support/harness.h"

using namespace platform;

namespace {
struct Probe : Component {
  std::vector<std::string>* out;
  std::string id;
  void awake() override { out->push_back(id + ".awake"); }
  void onEnable() override { out->push_back(id + ".onEnable"); }
  void start() override { out->push_back(id + ".start"); }
  void update() override { out->push_back(id + ".update"); }
  void onDisable() override { out->push_back(id + ".onDisable"); }
  void onDestroy() override { out->push_back(id + ".onDestroy"); }
};
}  // namespace

TEST(Lifecycle, Smoke) {
  std::vector<std::string> log;
  SceneRegistry reg;
  reg.add("A", 0, [&] {
    auto& p = Object::create("p").addComponent<Probe>();
    p.out = &log;
    p.id = "p";
  });
  testing_support::Harness h(&reg);
  h.app().loadSceneNow("A");
  h.runFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"p.awake", "p.onEnable", "p.start", "p.update"}));
}

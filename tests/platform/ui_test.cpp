#include "platform/ui.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/harness.h"

using namespace platform;

namespace {

struct ClickCase {
  const char* name;
  std::function<void(Object& parent, Button& button)> prepare;
  bool clicks;
};

void PrintTo(const ClickCase& c, std::ostream* os) {
  *os << c.name;
}

class ButtonClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ButtonClick, RunsListenersOnlyWhenTappable) {
  testing_support::Harness h;
  Object& parent = Object::create("Panel");
  Button& button = Object::create("Play", &parent).addComponent<Button>();
  int clicks = 0;
  button.addListener([&] { ++clicks; });
  GetParam().prepare(parent, button);
  EXPECT_EQ(button.click(), GetParam().clicks);
  EXPECT_EQ(clicks, GetParam().clicks ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ButtonClick,
    ::testing::Values(
        ClickCase{"Tappable", [](Object&, Button&) {}, true},
        ClickCase{"InactiveParent", [](Object& p, Button&) { p.setActive(false); }, false},
        ClickCase{"InactiveSelf", [](Object&, Button& b) { b.object().setActive(false); }, false},
        ClickCase{"NotInteractable", [](Object&, Button& b) { b.interactable = false; }, false},
        ClickCase{"Disabled", [](Object&, Button& b) { b.setEnabled(false); }, false},
        ClickCase{"BeingDestroyed", [](Object&, Button& b) { destroy(b.object()); }, false},
        ClickCase{
            "PictureTakesNoTaps",
            [](Object&, Button& b) { b.object().addComponent<Image>().receivesPointer = false; },
            false},
        ClickCase{"PictureOff",
                  [](Object&, Button& b) { b.object().addComponent<Image>().setEnabled(false); },
                  false},
        ClickCase{"PictureTakesTaps", [](Object&, Button& b) { b.object().addComponent<Image>(); },
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ButtonClick, ListenersRunInOrderOverTheListAsItWasAtTheTap) {
  testing_support::Harness h;
  Button& button = Object::create("Play").addComponent<Button>();
  std::vector<std::string> calls;
  button.addListener([&] {
    calls.push_back("first");
    button.removeAllListeners();
    button.addListener([&] { calls.push_back("added"); });
    destroy(button.object());
  });
  button.addListener([&] { calls.push_back("second"); });

  EXPECT_TRUE(button.click());
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(button.click());  // on its way out
  h.runFrames(1);
}

TEST(Text, NotifiesOnlyWhenTheContentChanges) {
  testing_support::Harness h;
  std::vector<std::string> seen;
  App::current().service<UiEvents>().onTextChanged.connect(
      [&](const Text& t) { seen.push_back(t.text()); });
  Text& text = Object::create("Coins").addComponent<Text>();
  text.setText("");
  text.setText("100");
  text.setText("100");
  text.setText("150");
  EXPECT_EQ(seen, (std::vector<std::string>{"100", "150"}));
}

TEST(Image, CrossFadeRunsOnGameTimeAndALaterFadeReplacesIt) {
  testing_support::Harness h;
  Image& image = Object::create("Overlay").addComponent<Image>();
  image.color.a = 0;
  Time::setTimeScale(0.5f);
  image.crossFadeAlpha(1, 1);
  h.runFor(1);  // half a second of game time
  EXPECT_NEAR(image.color.a, 0.5f, 1e-3f);
  image.crossFadeAlpha(0, 0.5f);  // from where it stands
  h.runFor(0.5);
  EXPECT_NEAR(image.color.a, 0.25f, 1e-3f);
  h.runFor(1);
  EXPECT_EQ(image.color.a, 0);
  image.crossFadeAlpha(0.8f, 0);
  EXPECT_EQ(image.color.a, 0.8f);
}

TEST(Image, FillAmountIsClamped) {
  testing_support::Harness h;
  Image& image = Object::create("Fuel").addComponent<Image>();
  for (auto [in, out] : {std::pair{-0.5f, 0.0f}, {0.3f, 0.3f}, {1.5f, 1.0f}}) {
    image.setFillAmount(in);
    EXPECT_EQ(image.fillAmount(), out) << in;
  }
}

struct Hold : Component, PointerHandler {
  std::vector<std::string>* calls = nullptr;
  void onPointerDown() override { calls->push_back("down"); }
  void onPointerUp() override { calls->push_back("up"); }
};

TEST(Pointer, ReachesEnabledHandlersOfAnActiveObject) {
  testing_support::Harness h;
  std::vector<std::string> calls;
  Object& brake = Object::create("Brake");
  brake.addComponent<Image>();
  brake.addComponent<Hold>().calls = &calls;
  Object& plain = Object::create("Label");
  plain.addComponent<Text>();

  EXPECT_TRUE(pointerDown(brake));
  EXPECT_TRUE(pointerUp(brake));
  EXPECT_FALSE(pointerDown(plain));
  brake.setActive(false);
  EXPECT_FALSE(pointerDown(brake));
  EXPECT_EQ(calls, (std::vector<std::string>{"down", "up"}));
}

TEST(Slider, TellsListenersOfEachChangeWithinItsRange) {
  testing_support::Harness h;
  Slider& slider = Object::create("Sound").addComponent<Slider>();
  std::vector<float> seen;
  slider.addListener([&](float v) { seen.push_back(v); });
  slider.setValue(0.4f);
  slider.setValue(0.4f);
  slider.setValue(3);
  EXPECT_EQ(seen, (std::vector<float>{0.4f, 1.0f}));
}

TEST(InputField, OnlyThePlayersEditIsAnEndOfEdit) {
  testing_support::Harness h;
  InputField& input = Object::create("Name").addComponent<InputField>();
  std::vector<std::string> seen;
  input.addEndEditListener([&](const std::string& s) { seen.push_back(s); });
  input.setText("stored");
  EXPECT_TRUE(input.endEdit("Ana"));
  input.object().setActive(false);
  EXPECT_FALSE(input.endEdit("Bo"));
  EXPECT_EQ(seen, (std::vector<std::string>{"Ana"}));
  EXPECT_EQ(input.text(), "Ana");
}

}  // namespace

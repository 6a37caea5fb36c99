/*
 * Checks which taps, presses and edits reach a widget, and how widgets report changes, by driving
 * them through the platform's headless input calls. A test builds a small object tree under a
 * harness, changes one condition, then compares the reason given by tappable() with what a
 * simulated tap does. The harness has to exist before the first object is created and outlive the
 * last use of it. Time moves on only when a test asks the harness for frames or seconds, so
 * everything between two such calls sees the same frame.
 */
#include "platform/ui.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/headless/ads.h"
#include "platform/headless/ui.h"
#include "tests/support/harness.h"

using namespace platform;

namespace {

// One condition put on a button. prepare gets the parent as well, because a button can be switched
// off from above without being touched itself.
struct ClickCase {
  const char* name;
  std::function<void(Object& parent, Button& button)> prepare;
  bool clicks;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in a
// failure instead of the raw bytes of the struct.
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
  // The listener is attached before the condition is applied, so a count of 0 means the tap was
  // refused and not that nobody was listening.
  GetParam().prepare(parent, button);
  EXPECT_EQ(platform::headless::click(button), GetParam().clicks);
  EXPECT_EQ(clicks, GetParam().clicks ? 1 : 0);
}

// A button without any Image takes taps, as the first case shows. Once it has one, that picture
// must be enabled and receive the pointer: a default Image passes, one switched off either way
// blocks the tap. In the BeingDestroyed case the button is still used after destroy(), which
// relies on the object living on until later.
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

// Two canvases as a player sees them: the HUD under a popup canvas.
struct Screens {
  // Members are initialised in the order they are declared, so the harness must stay first: the
  // initialisers below already create objects in its app.
  testing_support::Harness h;
  Object& hud = Object::create("Hud");
  Canvas& hudCanvas = hud.addComponent<Canvas>();
  Button& pause = button(hud, "PauseButton");
  // Created after the HUD, and that order matters: with neither sort order changed, a cover in
  // this canvas hides the HUD's buttons.
  Object& popups = Object::create("Popups");
  Canvas& popupCanvas = popups.addComponent<Canvas>();
  Object& panel = Object::create("ResultPanel", &popups);
  Button& next = button(panel, "Next");
  Button& beside = button(popups, "Beside");  // a later sibling: drawn over the panel
  // The cover is attached but hidden, so a fresh Screens has nothing covered. A test brings the
  // cover into play with panel.setActive(true).
  Screens() {
    panel.addComponent<ScreenCover>();
    panel.setActive(false);
  }
  static Button& button(Object& parent, const char* name) {
    return Object::create(name, &parent).addComponent<Button>();
  }
};

// Each row changes a fresh pair of canvases, picks one button and names the refusal expected. The
// reason text is compared exactly, so rewording a refusal in the platform code breaks this table.
TEST(TapReach, EachCoverRuleRefusesWithItsReason) {
  struct Case {
    const char* name;
    std::function<void(Screens&)> prepare;
    // Picked through a function because the Screens it belongs to does not exist until the loop
    // builds it. The explicit Button& return type in the rows keeps the lambdas from returning a
    // copy.
    std::function<Button&(Screens&)> button;
    const char* reason;  // empty: the tap lands
  };
  const Case cases[] = {
      {"nothing on show", [](Screens&) {}, [](Screens& s) -> Button& { return s.pause; }, ""},
      {"a covered button", [](Screens& s) { s.panel.setActive(true); },
       [](Screens& s) -> Button& { return s.pause; }, "covered by ResultPanel"},
      {"a button inside the cover stays tappable", [](Screens& s) { s.panel.setActive(true); },
       [](Screens& s) -> Button& { return s.next; }, ""},
      {"a later sibling is drawn over it", [](Screens& s) { s.panel.setActive(true); },
       [](Screens& s) -> Button& { return s.beside; }, ""},
      {"a later sort order lifts the HUD over the panel",
       [](Screens& s) {
         s.panel.setActive(true);
         s.hudCanvas.sortOrder = 1;
       },
       [](Screens& s) -> Button& { return s.pause; }, ""},
      {"an earlier sort order puts the panel's canvas under the HUD's",
       [](Screens& s) {
         s.panel.setActive(true);
         s.popupCanvas.sortOrder = -1;
       },
       [](Screens& s) -> Button& { return s.pause; }, ""},
      {"a disabled cover covers nothing",
       [](Screens& s) {
         s.panel.setActive(true);
         s.panel.getComponent<ScreenCover>()->setEnabled(false);
       },
       [](Screens& s) -> Button& { return s.pause; }, ""},
      {"a disabled canvas", [](Screens& s) { s.hudCanvas.setEnabled(false); },
       [](Screens& s) -> Button& { return s.pause; }, "canvas off"},
      {"a group not interactable", [](Screens& s) { s.hudCanvas.interactable = false; },
       [](Screens& s) -> Button& { return s.pause; }, "group not interactable"},
      {"inactive", [](Screens& s) { s.pause.object().setActive(false); },
       [](Screens& s) -> Button& { return s.pause; }, "inactive"},
      {"not interactable", [](Screens& s) { s.pause.interactable = false; },
       [](Screens& s) -> Button& { return s.pause; }, "not interactable"},
      {"picture takes no touches",
       [](Screens& s) { s.pause.object().addComponent<Image>().receivesPointer = false; },
       [](Screens& s) -> Button& { return s.pause; }, "picture takes no touches"},
  };
  for (const Case& c : cases) {
    // Built anew for each row, so a panel shown or a canvas disabled by one case cannot leak into
    // the next.
    Screens s;
    c.prepare(s);
    Button& b = c.button(s);
    int clicks = 0;
    b.addListener([&] { ++clicks; });
    EXPECT_EQ(b.tappable().reason(), c.reason) << c.name;
    // An empty reason has the terminator as its first character, so *c.reason == 0 means the tap
    // should land. With "inactive" the first character is 'i', click must return false and the
    // count must stay at 0.
    EXPECT_EQ(platform::headless::click(b), *c.reason == 0) << c.name;
    EXPECT_EQ(clicks, *c.reason == 0 ? 1 : 0) << c.name;
  }
}

// Sort order 5 puts the second cover above both canvases, so even the button inside ResultPanel is
// refused, and the reason names the upper cover for both buttons.
TEST(TapReach, TheTopmostOfTwoCoversIsNamed) {
  Screens s;
  s.panel.setActive(true);
  Object& top = Object::create("LoadingAdPanel");
  top.addComponent<Canvas>().sortOrder = 5;
  top.addComponent<ScreenCover>();
  EXPECT_EQ(s.pause.tappable().reason(), "covered by LoadingAdPanel");
  EXPECT_EQ(s.next.tappable().reason(), "covered by LoadingAdPanel");
  destroy(top);
  // No frame has run since destroy(), so a cover on its way out must stop counting at once. After
  // the frame below, the HUD button is back under the lower cover.
  EXPECT_EQ(s.next.tappable().reason(), "");
  s.h.runFrames(1);
  EXPECT_EQ(s.pause.tappable().reason(), "covered by ResultPanel");
}

// A lock over one button of a row covers that button only, and takes the tap
// itself.
TEST(TapReach, ALockCoversOnlyTheButtonItLiesOver) {
  Screens s;
  Button& first = Screens::button(s.hud, "Video0");
  Button& second = Screens::button(s.hud, "Video1");
  Button& lock = Screens::button(second.object(), "Lock1");
  // Setting over limits the cover to that one object. The lock is a child of the button it covers
  // and still takes taps itself, while its neighbours on either side stay free.
  lock.object().addComponent<ScreenCover>().over = second.object();
  Button& third = Screens::button(s.hud, "Video2");
  EXPECT_TRUE(first.tappable());
  EXPECT_EQ(second.tappable().reason(), "covered by Lock1");
  EXPECT_TRUE(lock.tappable());
  EXPECT_TRUE(third.tappable());
  // Hiding the lock is enough to free the button; the cover component need not be removed.
  lock.object().setActive(false);
  EXPECT_TRUE(second.tappable());
}

TEST(TapReach, NoGameButtonTakesATapWhileAFullScreenAdIsOnScreen) {
  Screens s;
  // The load stays pending until the test resolves it, so the ad arrives at a known point and no
  // real network is involved.
  NetworkAds::load(AdFormat::Interstitial, "unit", AdRequest{}, [](NetworkAdPtr, auto) {});
  const auto loads = platform::headless::NetworkAdsControl::pendingLoads();
  ASSERT_EQ(loads.size(), 1u);
  NetworkAdPtr ad = platform::headless::NetworkAdsControl::resolveLoad(loads[0].id, true);
  ASSERT_TRUE(ad);
  // From show() to close() the ad refuses the button, although no cover in the scene is active.
  // Closing it frees the button without a frame in between.
  ad->show();
  EXPECT_EQ(s.pause.tappable().reason(), "an ad on screen");
  EXPECT_FALSE(platform::headless::click(s.pause));
  platform::headless::NetworkAdsControl::close(*ad);
  EXPECT_TRUE(s.pause.tappable());
}

// A press has to pass the cover rules, but a lift is delivered even if a panel came up meanwhile.
// Otherwise a held control would never hear that the finger left. The second press is refused, so
// both counts end at 1.
TEST(TapReach, APressLandsOnlyWhereAFingerReachesButALiftAlwaysDoes) {
  Screens s;
  int downs = 0, ups = 0;
  // A local class cannot capture the test's variables, so it gets pointers to them. Both must be
  // set before the first press, since the handlers dereference them unchecked.
  struct Counter : Component, PointerHandler {
    int* downs = nullptr;
    int* ups = nullptr;
    void onPointerDown() override { ++*downs; }
    void onPointerUp() override { ++*ups; }
  };
  auto& hold = s.pause.object().addComponent<Counter>();
  hold.downs = &downs;
  hold.ups = &ups;
  EXPECT_TRUE(platform::headless::pointerDown(s.pause.object()));
  s.panel.setActive(true);
  EXPECT_TRUE(platform::headless::pointerUp(s.pause.object()));
  EXPECT_FALSE(platform::headless::pointerDown(s.pause.object()));
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
}

// The covered field refuses the edit as a button refuses a tap, and accepts the same edit once the
// panel is hidden.
TEST(TapReach, ATextInputFollowsTheSameRules) {
  Screens s;
  InputField& input = Object::create("Name", &s.hud).addComponent<InputField>();
  s.panel.setActive(true);
  EXPECT_EQ(input.tappable().reason(), "covered by ResultPanel");
  EXPECT_FALSE(platform::headless::endEdit(input, "Ana"));
  s.panel.setActive(false);
  EXPECT_TRUE(platform::headless::endEdit(input, "Ana"));
}

// The first listener clears the list, adds another and destroys the button, all during the tap.
// The second must still run and the added one must not, so the click has to work from the list as
// it stood at the start.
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

  EXPECT_TRUE(platform::headless::click(button));
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(platform::headless::click(button));  // on its way out
  h.runFrames(1);
}

// A new Text is already empty, so setting "" is no change. Of the four calls only the first "100"
// and "150" are reported.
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

// At time scale 0.5 the first second gives 0.5 s of a 1 s fade, so alpha is 0.5. The next fade
// starts there: 0.25 s of its 0.5 s leaves 0.25. One more second runs past the end, and alpha must
// then be exactly 0, not merely near it. A fade of zero length applies at once, without a frame.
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
  // The first element spells out std::pair so that the list's type can be deduced; the bare braces
  // after it convert to that type.
  for (auto [in, out] : {std::pair{-0.5f, 0.0f}, {0.3f, 0.3f}, {1.5f, 1.0f}}) {
    image.setFillAmount(in);
    EXPECT_EQ(image.fillAmount(), out) << in;
  }
}

// Writes presses and lifts into the test's own list. calls must point to it before any pointer
// event, as it is dereferenced unchecked.
struct Hold : Component, PointerHandler {
  std::vector<std::string>* calls = nullptr;
  void onPointerDown() override { calls->push_back("down"); }
  void onPointerUp() override { calls->push_back("up"); }
};

// A call returns true only if a handler got the event: the label has none, and the brake's is out
// of reach once its object is inactive.
TEST(Pointer, ReachesEnabledHandlersOfAnActiveObject) {
  testing_support::Harness h;
  std::vector<std::string> calls;
  Object& brake = Object::create("Brake");
  brake.addComponent<Image>();
  brake.addComponent<Hold>().calls = &calls;
  Object& plain = Object::create("Label");
  plain.addComponent<Text>();

  EXPECT_TRUE(platform::headless::pointerDown(brake));
  EXPECT_TRUE(platform::headless::pointerUp(brake));
  EXPECT_FALSE(platform::headless::pointerDown(plain));
  brake.setActive(false);
  EXPECT_FALSE(platform::headless::pointerDown(brake));
  EXPECT_EQ(calls, (std::vector<std::string>{"down", "up"}));
}

// Repeating 0.4 is no change and stays silent. 3 is cut to 1 before listeners hear of it, so they
// see the stored value and not the one asked for.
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

// setText() changes the content silently, so restoring a saved name does not look like typing. The
// edit on the inactive field is refused as a whole: no listener runs and the text stays "Ana".
TEST(InputField, OnlyThePlayersEditIsAnEndOfEdit) {
  testing_support::Harness h;
  InputField& input = Object::create("Name").addComponent<InputField>();
  std::vector<std::string> seen;
  input.addEndEditListener([&](const std::string& s) { seen.push_back(s); });
  input.setText("stored");
  EXPECT_TRUE(platform::headless::endEdit(input, "Ana"));
  input.object().setActive(false);
  EXPECT_FALSE(platform::headless::endEdit(input, "Bo"));
  EXPECT_EQ(seen, (std::vector<std::string>{"Ana"}));
  EXPECT_EQ(input.text(), "Ana");
}

}  // namespace

// The script's actions. A new action is a class here (an AppAction when it
// is done at once) and a row in the table at the end; those on the open
// world are in world_actions.cpp.
#include "app/actions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ad_rules.h"
#include "app/script.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "platform/headless/clock.h"
#include "platform/headless/device.h"
#include "platform/headless/ui.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace runner {

// The lookup runs again on every poll, so no object pointer is kept from one frame to the next. A
// missing object ends the action with an error at once instead of waiting for it to appear; act is
// reached only with an object that was found.
Progress OnObject::poll(platform::App&) {
  platform::Object* object = platform::findObject(name_);
  if (!object) return Progress::error("no active object named " + quoted(name_));
  return act(*object);
}

// A button decides by its own tappable(), and platform::reach is asked only when the object has no
// button. Pointer runs this for a press and for a release alike.
platform::TapCheck pressCheck(const platform::Object& object) {
  const auto* button = object.getComponent<platform::Button>();
  return button ? button->tappable() : platform::reach(object);
}

namespace {

using platform::App;
using platform::Object;

// Passes once the given number of unscaled seconds has gone by, so the game's time scale does not
// stretch or stall it. The deadline is set on the first poll, not in the constructor: wait 2 first
// polled at 10.0 s is done at about 12.0 s, whenever the action itself was made.
class Wait : public Action {
 public:
  explicit Wait(double seconds) : seconds_(seconds) {}
  Progress poll(App& app) override {
    const double now = app.time.unscaledTime;
    if (!until_) until_ = now + seconds_;
    // The slack lets a clock that lands a rounding error short of the deadline count as having
    // reached it; without it such a wait would last one frame longer.
    return now + kTimeSlack >= *until_ ? Progress::done() : Progress::running();
  }

 private:
  double seconds_;
  std::optional<double> until_;
};

// Taps only what a player could: an object without a button, or a button that tappable() refuses,
// ends in an error and no click is sent.
class Tap : public OnObject {
 public:
  using OnObject::OnObject;

 protected:
  Progress act(Object& object) override {
    auto* button = object.getComponent<platform::Button>();
    if (!button) return Progress::error(quoted(name_) + " has no button");
    // The message follows the line: "tap Resume: covered by LoadingAdPanel".
    if (const platform::TapCheck check = button->tappable(); !check)
      return Progress::error(check.reason());
    platform::headless::click(*button);
    return Progress::done();
  }
};

// One class serves press and release, told apart by down_. The release passes the same check as
// the press, so an object that has become covered in between gives an error and the finger is not
// lifted.
class Pointer : public OnObject {
 public:
  Pointer(std::string name, bool down) : OnObject(std::move(name)), down_(down) {}

 protected:
  Progress act(Object& object) override {
    if (const platform::TapCheck check = pressCheck(object); !check)
      return Progress::error(check.reason());
    // The headless call reports whether anything on the object took the event. False becomes an
    // error, so a press on a plain object does not pass unnoticed.
    const bool handled =
        down_ ? platform::headless::pointerDown(object) : platform::headless::pointerUp(object);
    if (!handled) return Progress::error(quoted(name_) + " has nothing that can be held");
    return Progress::done();
  }

 private:
  bool down_;
};

// Compares the active scene's name exactly, upper and lower case included. A mismatch is reported
// as unmet, not as an error, and names both scenes.
class ExpectScene : public Action {
 public:
  explicit ExpectScene(std::string name) : name_(std::move(name)) {}
  Progress poll(App& app) override {
    if (app.activeScene.name == name_) return Progress::done();
    return Progress::unmet("the scene is " + quoted(app.activeScene.name) + ", not " +
                           quoted(name_));
  }

 private:
  std::string name_;
};

// Asks for the scene on the first poll, then keeps running until that scene is the active one. It
// sets no time limit of its own.
class LoadScene : public Action {
 public:
  explicit LoadScene(std::string name) : name_(std::move(name)) {}
  Progress poll(App& app) override {
    // askedAt_ doubles as the mark that the load was asked for, so later polls do not ask again.
    // It stays empty when the load is refused, and the action ends there with an error.
    if (!askedAt_) {
      if (!platform::SceneManager::loadScene(name_))
        return Progress::error("there is no scene named " + quoted(name_));
      askedAt_ = app.time.frameCount;
    }
    // The name alone is not enough: when the scene asked for is already active, it would match in
    // the same poll as the request. Asked in frame 100, the action can be done in frame 101 at the
    // earliest.
    if (app.time.frameCount > *askedAt_ && app.activeScene.name == name_) return Progress::done();
    return Progress::running();
  }

 private:
  std::string name_;
  std::optional<std::uint64_t> askedAt_;
};

// An action done at once, taking no time: a script's first lines (ad rules,
// the app's focus, the device) apply to the start-up.
class AppAction : public Action {
 public:
  // The callable returns nothing, so an action built on it has no way to report a failure when it
  // runs. Makers therefore have to reject a bad argument while the line is read, and hand over a
  // callable that holds only checked values.
  explicit AppAction(std::function<void(App&)> act) : act_(std::move(act)) {}
  Progress poll(App& app) override {
    act_(app);
    return Progress::done();
  }

 private:
  std::function<void(App&)> act_;
};

// Writes the image's fill to the log with three decimals, as in "Bar fill 0.500". It compares
// nothing; its only failures are a missing object, caught by OnObject, and an object with no
// image.
class Fill : public OnObject {
 public:
  using OnObject::OnObject;

 protected:
  Progress act(Object& object) override {
    auto* image = object.getComponent<platform::Image>();
    if (!image) return Progress::error(quoted(name_) + " has no image");
    char fill[32];
    std::snprintf(fill, sizeof fill, "%.3f", static_cast<double>(image->fillAmount()));
    platform::Log::info(name_ + " fill " + fill);
    return Progress::done();
  }
};

// Expectations: each fails the run (exit 1) when it does not hold.
class ExpectShown : public Action {
 public:
  // The flag is the state that is wanted: expect-active passes true and expect-hidden false.
  // Having no active object of that name therefore satisfies the second and fails the first.
  ExpectShown(std::string name, bool shown) : name_(std::move(name)), shown_(shown) {}
  Progress poll(App&) override {
    const bool shown = platform::findObject(name_) != nullptr;
    if (shown == shown_) return Progress::done();
    // The message tells what was found, which is the opposite of what was wanted: a failed
    // expect-hidden says that the object is active.
    return Progress::unmet(shown ? quoted(name_) + " is active"
                                 : "no active object named " + quoted(name_));
  }

 private:
  std::string name_;
  bool shown_;
};

// Looks the object up itself instead of deriving from OnObject, so a missing object counts as an
// unmet expectation and not as an error. No text component and a different text are unmet too.
class ExpectText : public Action {
 public:
  ExpectText(std::string name, std::string text) : name_(std::move(name)), text_(std::move(text)) {}
  Progress poll(App&) override {
    Object* object = platform::findObject(name_);
    if (!object) return Progress::unmet("no active object named " + quoted(name_));
    auto* text = object->getComponent<platform::Text>();
    if (!text) return Progress::unmet(quoted(name_) + " has no text");
    if (text->text() == text_) return Progress::done();
    // Both texts are escaped, so a line break or a quote inside them stays visible and the message
    // keeps to one line.
    return Progress::unmet(quoted(name_) + " reads \"" + escapeText(text->text()) + "\", not \"" +
                           escapeText(text_) + "\"");
  }

 private:
  std::string name_, text_;
};

// The player types into a text input and leaves it.
class Type : public OnObject {
 public:
  Type(std::string name, std::string text) : OnObject(std::move(name)), text_(std::move(text)) {}

 protected:
  // The input field has to pass its own tappable() before any text goes in, so typing into a
  // covered field fails with the reason, as a tap does.
  Progress act(Object& object) override {
    auto* input = object.getComponent<platform::InputField>();
    if (!input) return Progress::error(quoted(name_) + " has no text input");
    if (const platform::TapCheck check = input->tappable(); !check)
      return Progress::error(check.reason());
    platform::headless::endEdit(*input, text_);
    return Progress::done();
  }

 private:
  std::string text_;
};

// Both the log line and the failure message go through here, so a scale reads the same in each: 1
// becomes "1.000" and 0.25 becomes "0.250".
std::string timeScaleText(double scale) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", scale);
  return text;
}

class TimeScale : public Action {
 public:
  Progress poll(App& app) override {
    platform::Log::info("time scale " + timeScaleText(app.time.timeScale));
    return Progress::done();
  }
};

class ExpectTimeScale : public Action {
 public:
  // The scale is a float: a thousandth is as fine as a script writes it.
  static constexpr double kTolerance = 5e-4;
  explicit ExpectTimeScale(double scale) : scale_(scale) {}
  Progress poll(App& app) override {
    const double now = app.time.timeScale;
    // An exact comparison would fail for most fractions: 0.1 held in a float widens to about
    // 0.1000000015. With the tolerance, an expected 0.5 accepts about 0.4995 to 0.5005.
    if (std::fabs(now - scale_) <= kTolerance) return Progress::done();
    return Progress::unmet("the time scale is " + timeScaleText(now) + ", not " +
                           timeScaleText(scale_));
  }

 private:
  double scale_;
};

// Reseeds the game's random numbers, as --seed does at the start, so that a
// draw later in the script does not hang on everything drawn before it.
std::unique_ptr<Action> makeSeed(std::string_view argument, std::string& error, std::string&) {
  std::uint64_t seed = 0;
  const char* end = argument.data() + argument.size();
  // from_chars skips no blanks and takes no plus sign, and for an unsigned type no minus either.
  // It stops at the first character that is not a digit, so ptr != end is what rejects "12x",
  // while a number beyond 64 bits shows up in ec.
  auto [ptr, ec] = std::from_chars(argument.data(), end, seed);
  if (argument.empty() || ec != std::errc() || ptr != end) {
    error = "seed needs a whole number from 0 to 2^64-1, not " + quoted(argument);
    return nullptr;
  }
  // The seed is copied into the lambda and takes effect when the script reaches the line, not when
  // the line is read.
  return std::make_unique<AppAction>([seed](App&) { platform::Random::setSeed(seed); });
}

std::unique_ptr<Action> makeMemory(std::string_view argument, std::string& error, std::string&) {
  int mb = 0;
  const char* end = argument.data() + argument.size();
  // The type is signed, so "-5" parses without an error and is turned down by the mb <= 0 test, as
  // is "0". A number too large for an int is caught through ec.
  auto [ptr, ec] = std::from_chars(argument.data(), end, mb);
  if (argument.empty() || ec != std::errc() || ptr != end || mb <= 0) {
    error = "memory needs a whole number of megabytes above 0, not " + quoted(argument);
    return nullptr;
  }
  return std::make_unique<AppAction>(
      [mb](App&) { platform::headless::DeviceControl::setSystemMemorySize(mb); });
}

std::unique_ptr<Action> makeNetwork(std::string_view argument, std::string& error, std::string&) {
  if (argument != "on" && argument != "off") {
    error = "network needs on or off, not " + quoted(argument);
    return nullptr;
  }
  // The comparison is made here, so the lambda holds a bool and not a view of the script's text,
  // which need not live until the action runs.
  return std::make_unique<AppAction>([on = argument == "on"](App&) { setNetwork(on); });
}

std::unique_ptr<Action> makeWait(std::string_view argument, std::string& error, std::string&) {
  // parseSeconds gives nothing for a bad argument. An empty one gets its own message, since there
  // is no text to quote back.
  auto seconds = parseSeconds(argument);
  if (!seconds) {
    error = argument.empty()
                ? "wait needs a number of seconds"
                : std::string("wait needs ") + kSecondsRange + ", not " + quoted(argument);
    return nullptr;
  }
  return std::make_unique<Wait>(*seconds);
}

// Writes one character as one, two or three UTF-8 bytes. U+00E9 gives 0xc0 | 3 and 0x80 | 0x29,
// which is C3 A9; U+20AC gives E2 82 AC. There is no four-byte form because the caller reads at
// most four hex digits, so c is at most 0xffff; the caller also turns surrogates away.
void appendUtf8(std::string& out, unsigned c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xc0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    out += static_cast<char>(0xe0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  }
}

// NAME "TEXT", the text written as the trace writes it (\" \\ \n \r \t \xNN
// \uNNNN) and ending the line.
std::optional<std::pair<std::string, std::string>> nameAndText(std::string_view argument,
                                                               std::string& error) {
  // The first double quote parts name from text, so a name may hold spaces but no double quote. In
  // Price Label "5 coins" the name is Price Label, trimmed of the blank before the quote.
  const size_t open = argument.find('"');
  const std::string_view name =
      open == std::string_view::npos ? argument : trim(argument.substr(0, open));
  // This comes before the test for a missing quote, so an empty argument and one that starts with
  // the quote both report the name; a name with nothing quoted after it falls through to the next
  // test.
  if (name.empty()) {
    error = "a name is missing";
    return std::nullopt;
  }
  if (open == std::string_view::npos) {
    error = "the text is missing: write it in double quotes";
    return std::nullopt;
  }
  std::string text;
  for (size_t i = open + 1; i < argument.size(); ++i) {
    const char c = argument[i];
    if (c == '"') {
      // An unescaped quote closes the text and has to be the last character. Anything after it,
      // even a blank, leaves the loop for the error at the end.
      if (i + 1 != argument.size()) break;
      return std::make_pair(std::string(name), std::move(text));
    }
    if (c != '\\') {
      text += c;
      continue;
    }
    // Steps on to the character after the backslash. A backslash that ends the line has none, so
    // the text counts as not closed.
    if (++i == argument.size()) break;
    switch (argument[i]) {
      case '"': text += '"'; break;
      case '\\': text += '\\'; break;
      case 'n': text += '\n'; break;
      case 'r': text += '\r'; break;
      case 't': text += '\t'; break;
      case 'x':
      case 'u': {
        // \xNN is one byte, as the trace writes a control or a stray byte;
        // \uNNNN one character.
        const bool byte = argument[i] == 'x';
        const size_t digits = byte ? 2 : 4;
        unsigned value = 0;
        const char* from = argument.data() + i + 1;
        // The range ends after the digits wanted or at the end of the argument, whichever comes
        // first. So \x41B reads 41 and leaves B as plain text, while \x4 before the closing quote
        // stops after one digit and is refused below.
        const auto [end, ec] = std::from_chars(
            from, std::min(from + digits, argument.data() + argument.size()), value, 16);
        // Values from 0xd800 to 0xdfff are halves of a UTF-16 pair and have no valid UTF-8 form of
        // their own. The test leaves \x out, whose two digits reach no further than 0xff.
        if (ec != std::errc() || end != from + digits ||
            (!byte && value >= 0xd800 && value < 0xe000)) {
          error = std::string("\\") + argument[i] + " needs " + (byte ? "2" : "4") +
                  " hex digits (and no surrogate) in the text";
          return std::nullopt;
        }
        // Leaves i on the last digit; the loop's own ++i then moves past it.
        i += digits;
        if (byte)
          text += static_cast<char>(value);
        else
          appendUtf8(text, value);
        break;
      }
      default:
        error = "unknown escape \\" + std::string(1, argument[i]) + " in the text";
        return std::nullopt;
    }
  }
  // Every break out of the loop ends here, as does text that runs out with no closing quote.
  error = "the text must end the line, closed by a double quote";
  return std::nullopt;
}

// Has the signature of a maker itself, so the table names an instance such as onNameAndText<Type>
// without calling it. T needs a constructor that takes the name and the text, in that order.
template <class T>
std::unique_ptr<Action> onNameAndText(std::string_view argument, std::string& error, std::string&) {
  auto parts = nameAndText(argument, error);
  if (!parts) return nullptr;
  return std::make_unique<T>(std::move(parts->first), std::move(parts->second));
}

std::unique_ptr<Action> makeForget(std::string_view argument, std::string& error, std::string&) {
  std::vector<std::string> keys;
  size_t pos = 0;
  while (pos < argument.size()) {
    // Skips the blanks before a key. Blanks at the end of the line find no further start and
    // finish the loop without adding an empty key.
    const size_t start = argument.find_first_not_of(" \t", pos);
    if (start == std::string_view::npos) break;
    // The last key has no blank after it, so the search gives npos; min turns that into the
    // argument's length.
    const size_t end = std::min(argument.find_first_of(" \t", start), argument.size());
    keys.emplace_back(argument.substr(start, end - start));
    pos = end;
  }
  if (keys.empty()) {
    error = "forget needs at least one key";
    return nullptr;
  }
  // The keys are strings of their own, moved into the lambda, so they do not depend on the
  // argument's text by the time the action deletes them.
  return std::make_unique<AppAction>([keys = std::move(keys)](App& app) {
    for (const std::string& key : keys) app.prefs().deleteKey(key);
  });
}

// Moves the device's wall clock on, as a player who comes back later.
// At most the span the clock holds, year 1 to 9999; the clock stops at the
// end of 9999 however far it is moved.
constexpr double kMaxClockHours =
    static_cast<double>(platform::DateTime::kMaxTicks / platform::TimeSpan::kTicksPerHour);

std::unique_ptr<Action> makeClock(std::string_view argument, std::string& error, std::string&) {
  // The plus sign is required and cut off before parsing: "+24" is read as 24, while "24" gives no
  // value and ends in the error below.
  auto hours = argument.starts_with('+') ? parseNumber(argument.substr(1)) : std::nullopt;
  // A span beyond the bound is treated like an unreadable number, so one message covers both cases
  // and states the range.
  if (hours && *hours > kMaxClockHours) hours.reset();
  if (!hours) {
    char bound[32];
    std::snprintf(bound, sizeof bound, "%.0f", kMaxClockHours);
    error = std::string("clock needs +HOURS, a number of hours from 0 to ") + bound +
            " (the clock's years 1 to 9999), not " + quoted(argument);
    return nullptr;
  }
  return std::make_unique<AppAction>([hours = *hours](App&) {
    platform::headless::ClockControl::advance(platform::TimeSpan::hours(hours));
  });
}

std::unique_ptr<Action> makeTimeScale(std::string_view argument, std::string& error, std::string&) {
  if (!argument.empty()) {
    error = "timescale takes nothing after it, not " + quoted(argument);
    return nullptr;
  }
  return std::make_unique<TimeScale>();
}

// Shares its parser with wait, so a scale is accepted in the same forms and within the same limits
// as a number of seconds.
std::unique_ptr<Action> makeExpectTimeScale(std::string_view argument, std::string& error,
                                            std::string&) {
  auto scale = parseSeconds(argument);
  if (!scale) {
    error = "expect-timescale needs a number >= 0, not " + quoted(argument);
    return nullptr;
  }
  return std::make_unique<ExpectTimeScale>(*scale);
}

// Splits at spaces and tabs, and a run of them makes no empty word because the text is trimmed on
// each round. The words are views into the text passed in and must not outlive it, so the makers
// turn them into numbers before they build a lambda.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  while (!(text = trim(text)).empty()) {
    const size_t gap = text.find_first_of(" \t");
    out.push_back(text.substr(0, gap));
    if (gap == std::string_view::npos) break;
    text = text.substr(gap);
  }
  return out;
}

// The word's index in `choices`, or -1.
int pick(std::string_view word, std::initializer_list<std::string_view> choices) {
  // Callers give the index a meaning, as a bool, an enum value or a place in an array, so the
  // order of the choices matters as much as their spelling.
  int i = 0;
  for (std::string_view c : choices) {
    if (c == word) return i;
    ++i;
  }
  return -1;
}

std::unique_ptr<Action> yesNo(std::string_view verb, const std::vector<std::string_view>& w,
                              std::string& error, std::string& usage,
                              std::function<void(AdRules&, bool)> set) {
  // The choices are ordered so that no is 0 and yes is 1. The words include the verb, so exactly
  // two are valid; any other count gives -1 and the error.
  const int yes = w.size() == 2 ? pick(w[1], {"no", "yes"}) : -1;
  if (yes < 0) {
    const std::string form = "ads " + std::string(verb);
    std::string given;
    // Starts at 1 to leave out the verb, and joins the rest with single spaces: "ads reward maybe
    // later" is reported as "maybe later".
    for (size_t i = 1; i < w.size(); ++i) {
      if (i > 1) given += ' ';
      given += w[i];
    }
    error = form;
    error += " needs yes or no, not ";
    error += quoted(given);
    // Its own usage: the table's is that of the load answers.
    usage = form;
    usage += " yes|no";
    return nullptr;
  }
  // Only set and yes are used inside, so only they are copied; w and the strings passed by
  // reference are not held. The rules are fetched from the app when the action runs.
  return std::make_unique<AppAction>([=](App& app) { set(app.service<AdRules>(), yes == 1); });
}

std::unique_ptr<Action> makeAds(std::string_view argument, std::string& error, std::string& usage) {
  const std::vector<std::string_view> w = words(argument);
  // The two yes/no forms are tried first, since they have two words and the form for loads needs
  // exactly three.
  if (!w.empty() && w[0] == "reward")
    return yesNo("reward", w, error, usage, [](AdRules& r, bool yes) { r.setReward(yes); });
  if (!w.empty() && w[0] == "show-fails")
    return yesNo("show-fails", w, error, usage, [](AdRules& r, bool yes) { r.setShowFails(yes); });
  // The indices are cast to AdRules::Sdk further down, so mediation and network must keep the
  // order of that enum; 2 stands for both.
  const int sdk = w.size() == 3 ? pick(w[0], {"mediation", "network", "all"}) : -1;
  // The same holds for platform::AdFormat. The final "all" has index 6, equal to
  // AdRules::kFormats, and that is how the loop below recognises it; a new format has to go before
  // it and raise kFormats.
  const int format = w.size() == 3
                         ? pick(w[1], {"interstitial", "rewarded", "rewarded-interstitial",
                                       "banner", "mrec", "app-open", "all"})
                         : -1;
  const int answer = w.size() == 3 ? pick(w[2], {"fill", "nofill", "pending"}) : -1;
  if (sdk < 0 || format < 0 || answer < 0) {
    error =
        "ads needs SDK FORMAT fill|nofill|pending (SDK mediation|network|all; FORMAT "
        "interstitial|rewarded|rewarded-interstitial|banner|mrec|app-open|all), reward yes|no, "
        "or show-fails yes|no, not " +
        quoted(argument);
    return nullptr;
  }
  // "ads network all nofill" gives sdk 1, format 6 and answer 1: the round for mediation is
  // skipped, and the one for network sets NoFill for all six formats. The present time goes along
  // so that loads held back as pending are timed from this line.
  return std::make_unique<AppAction>([=](App& app) {
    AdRules& rules = app.service<AdRules>();
    for (int s = 0; s < 2; ++s) {
      if (sdk != 2 && sdk != s) continue;
      for (int f = 0; f < AdRules::kFormats; ++f)
        if (format == AdRules::kFormats || format == f)
          rules.setAnswer(static_cast<AdRules::Sdk>(s), static_cast<platform::AdFormat>(f),
                          static_cast<AdRules::Answer>(answer), app.time.unscaledTime);
    }
  });
}

std::unique_ptr<Action> makeConsent(std::string_view argument, std::string& error, std::string&) {
  const int answer = pick(argument, {"required", "not-required", "error"});
  if (answer < 0) {
    error = "consent needs required, not-required or error, not " + quoted(argument);
    return nullptr;
  }
  // A table and not a cast, because the enum begins with Obtained, which the script cannot ask
  // for: index 0, "required", would be cast to the wrong value.
  static constexpr AdRules::Consent kAnswers[] = {
      AdRules::Consent::Required, AdRules::Consent::NotRequired, AdRules::Consent::Error};
  return std::make_unique<AppAction>(
      [consent = kAnswers[answer]](App& app) { app.service<AdRules>().setConsent(consent); });
}

// The app goes to the background, or comes back.
ActionMaker focus(bool background) {
  // Returns a maker, so one function serves both rows of the table. The flag is copied into the
  // maker and from there into the action, as both outlive this call.
  return [=](std::string_view argument, std::string& error,
             std::string& /*usage*/) -> std::unique_ptr<Action> {
    if (!argument.empty()) {
      error = std::string(background ? "background" : "foreground") +
              " takes nothing after it, not " + quoted(argument);
      return nullptr;
    }
    return std::make_unique<AppAction>([=](App& app) {
      if (background)
        app.pause();
      else
        app.resume();
    });
  };
}

}  // namespace

// Reachability and the answer to the HEAD probe change together, so a game that looks at both does
// not get two stories about the same network.
void setNetwork(bool on) {
  platform::headless::DeviceControl::setInternetReachability(
      on ? platform::NetworkReachability::ReachableViaLocalAreaNetwork
         : platform::NetworkReachability::NotReachable);
  platform::headless::DeviceControl::setHeadAnswer(on ? platform::HttpResult::Success
                                                      : platform::HttpResult::ConnectionError);
}

// The table is built on the first call and shared by all later ones, so the reference stays good
// until the program ends. A maker given by name is stored as it is; onName and focus are called
// here and return one.
const ActionTable& actionTable() {
  static const ActionTable table = [] {
    ActionTable t = {
        {"wait", {"wait SECONDS", "let SECONDS of simulated time pass", makeWait}},
        {"ads",
         {"ads SDK FORMAT fill|nofill|pending",
          "from here on answer those ad loads so (SDK mediation|network|all, FORMAT or all); also "
          "'ads reward yes|no', 'ads show-fails yes|no'",
          makeAds}},
        {"consent",
         {"consent required|not-required|error", "answer the consent update so (default: obtained)",
          makeConsent}},
        {"background", {"background", "send the app to the background", focus(true)}},
        {"foreground", {"foreground", "bring the app back to the foreground", focus(false)}},
        {"tap",
         {"tap OBJECT_NAME", "tap the button of the active object of that name", onName<Tap>()}},
        {"press",
         {"press OBJECT_NAME", "put a finger down on a hold button", onName<Pointer>(true)}},
        {"release",
         {"release OBJECT_NAME", "lift the finger off a hold button", onName<Pointer>(false)}},
        {"expect-scene",
         {"expect-scene NAME", "fail the run unless NAME is the active scene",
          onName<ExpectScene>()}},
        {"load-scene",
         {"load-scene NAME", "load the scene NAME directly and wait until it is active",
          onName<LoadScene>()}},
        {"memory",
         {"memory MB", "make the device report MB megabytes of memory (read as a scene starts)",
          makeMemory}},
        {"expect-active",
         {"expect-active OBJECT_NAME", "fail the run unless an active object has that name",
          onName<ExpectShown>(true)}},
        {"expect-hidden",
         {"expect-hidden OBJECT_NAME", "fail the run if an active object has that name",
          onName<ExpectShown>(false)}},
        {"expect-text",
         {"expect-text OBJECT_NAME \"TEXT\"",
          "fail the run unless that active object's text is TEXT (escaped as in the trace)",
          onNameAndText<ExpectText>}},
        {"type",
         {"type OBJECT_NAME \"TEXT\"",
          "type TEXT into the active text input of that name and leave it", onNameAndText<Type>}},
        {"forget",
         {"forget KEY [KEY ...]", "delete the keys from the store (absent ones are fine)",
          makeForget}},
        {"timescale", {"timescale", "log the game's time scale", makeTimeScale}},
        {"expect-timescale",
         {"expect-timescale X", "fail the run unless the game's time scale is X (to within 0.0005)",
          makeExpectTimeScale}},
        {"seed", {"seed N", "reseed the game's random numbers with N", makeSeed}},
        {"clock", {"clock +HOURS", "move the device's wall clock on by HOURS (>= 0)", makeClock}},
        {"network",
         {"network on|off",
          "switch the device's network (reachability and the HEAD probe) on or off", makeNetwork}},
        {"fill",
         {"fill OBJECT_NAME", "log the fill of the image on the active object of that name",
          onName<Fill>()}},
    };
    // The open world's rows have to be added here, while the table is still a local that can
    // change; the static it initialises is const.
    addWorldActions(t);
    return t;
  }();
  return table;
}

}  // namespace runner

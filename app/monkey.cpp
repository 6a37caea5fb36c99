#include "app/monkey.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>
#include <unordered_set>
#include <variant>
#include <vector>

#include "app/actions.h"
#include "app/runner.h"
#include "platform/app.h"
#include "platform/character.h"
#include "platform/headless/log.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "shell/world.h"

namespace runner {

namespace {

using platform::App;
using platform::Object;

using world::kWalletKey;
constexpr int kIdleActions = 20;
// Real time after which the monkey's hands let go of an action: a car
// braking in slow motion would keep a drive going for minutes.
constexpr double kActionLimit = 5;
// Out of 100 actions, the taps on buttons that ride into every scene (see
// ridesAlong), and the taps on the rest.
constexpr int kRiderTaps = 2;
constexpr int kTaps = 45;

bool tappable(const Object& o) {
  const auto* b = o.getComponent<platform::Button>();
  return b && b->tappable();
}

// A button straight on a canvas kept across scene loads (the ad canvas's
// loading entries) is on screen in every scene, and a tap on one can stop the
// game for seconds: drawn among the scene's own buttons, such buttons would
// take most taps. A popup's buttons, inside its panel, are not among them.
bool ridesAlong(const Object& o) {
  const Object* canvas = o.parent();
  return o.kept() && canvas && canvas->getComponent<platform::Canvas>() &&
         !canvas->getComponent<platform::ScreenCover>();
}

bool holdable(const Object& o) {
  for (const auto& c : o.components())
    if (c->enabled() && dynamic_cast<const platform::PointerHandler*>(c.get())) return true;
  return false;
}

// A popup, a panel or a pause screen on show: what lets the time scale
// stay away from 1.
bool explainsSlowTime(const Object& o) {
  if (o.getComponent<platform::Button>()) return false;
  std::string name;
  for (char c : o.name()) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* word : {"panel", "pannel", "popup", "pause"})
    if (name.find(word) != std::string::npos) return true;
  return false;
}

bool live(const Object& o) {
  return o.activeInHierarchy() && !o.destroying();
}

enum class Lift { Gone, Now, Later };

// Whether a finger held on `name` can be lifted now: the hold gone, there
// is nothing to lift; under a panel that came up meanwhile, it waits.
Lift lift(const std::string& name) {
  const Object* o = platform::findObject(name);
  if (!o || !holdable(*o)) return Lift::Gone;
  return pressCheck(*o) ? Lift::Now : Lift::Later;
}

std::string seconds(int hundredths) {
  char text[16];
  std::snprintf(text, sizeof text, "%d.%02d", hundredths / 100, hundredths % 100);
  return text;
}

}  // namespace

Monkey::Monkey(int actions, std::uint64_t seed, Trace& trace)
    : actions_(actions), state_(seed ^ 0x6d6f6e6b6579ULL), trace_(trace) {}

Monkey::~Monkey() {
  trace_.onCoins = nullptr;
}

// SplitMix64: the monkey's own numbers, so that the game's draws are the
// same as without it.
std::uint64_t Monkey::next() {
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

std::string Monkey::describe() const {
  return "monkey action " + std::to_string(done_) + " (" + line_ + ")";
}

std::string Monkey::choose(App& app) {
  constexpr std::string_view kRelease = "release ";
  for (auto it = held_.begin(); it != held_.end();) {
    switch (lift(*it)) {
      case Lift::Gone: it = held_.erase(it); break;
      case Lift::Later: ++it; break;
      case Lift::Now: {
        std::string line = std::string(kRelease) + *it;
        held_.erase(it);
        return line;
      }
    }
  }
  while (!queued_.empty()) {
    std::string line = std::move(queued_.front());
    queued_.erase(queued_.begin());
    if (!line.starts_with(kRelease)) return line;
    std::string name = line.substr(kRelease.size());
    switch (lift(name)) {
      case Lift::Gone: break;
      case Lift::Now: return line;
      case Lift::Later: held_.push_back(std::move(name)); break;
    }
  }
  // Only the first active object of a name is what a script line names.
  std::vector<const Object*> taps, riders, holds, places;
  std::unordered_set<std::string_view> seen;
  bool walker = false;
  for (const auto& o : app.objects()) {
    if (!live(*o) || o->name().empty() || !seen.insert(o->name()).second) continue;
    if (o->getComponent<platform::WalkingCharacter>()) walker = true;
    if (tappable(*o))
      (ridesAlong(*o) ? riders : taps).push_back(o.get());
    else if (holdable(*o) && pressCheck(*o))
      holds.push_back(o.get());
    else if (o->getComponent<platform::Collider>())
      places.push_back(o.get());
  }
  const bool driving = platform::VehicleRegistry::activePlayerVehicle.get() != nullptr;
  // A scene with nothing to tap, hold or reach and no way out (one still to
  // be built): the player starts over at the main menu. Riders, on every
  // scene, are no way out.
  idle_ = taps.empty() && holds.empty() && places.empty() ? idle_ + 1 : 0;
  if (idle_ > kIdleActions && app.activeScene.name != world::kMainMenuScene) {
    idle_ = 0;
    return std::string("load-scene ") + world::kMainMenuScene;
  }
  const int roll = below(100);
  if (roll < kRiderTaps && !riders.empty())
    return "tap " + riders[below(int(riders.size()))]->name();
  if (roll < kTaps && !taps.empty()) return "tap " + taps[below(int(taps.size()))]->name();
  if (roll < 55 && !holds.empty()) {
    const std::string& name = holds[below(int(holds.size()))]->name();
    queued_.push_back("wait " + seconds(10 + below(150)));
    queued_.push_back("release " + name);
    return "press " + name;
  }
  if (roll < 75 && !places.empty() && (walker || driving))
    return std::string(driving ? "drive-toward " : "walk-toward ") +
           places[below(int(places.size()))]->name() + " " + seconds(50 + below(150));
  return "wait " + seconds(5 + below(95));
}

Progress Monkey::poll(App& app) {
  if (!attached_) {
    attached_ = true;
    balance_ = app.prefs().getInt(kWalletKey);
    errors_ = trace_.errorLines();
    trace_.onCoins = [this, &app](int balance, long long change) {
      if (!broken_.empty()) return;
      platform::PrefsStore& store = app.prefs();
      const auto unsaved = store.unsaved();
      const bool saved = std::find(unsaved.begin(), unsaved.end(), kWalletKey) == unsaved.end();
      const auto stored = store.stored(kWalletKey);
      const int* held = stored ? std::get_if<int>(&*stored) : nullptr;
      if (change != balance - balance_)
        broken_ = "a coin change of " + std::to_string(change) + " took the balance from " +
                  std::to_string(balance_) + " to " + std::to_string(balance);
      else if (balance < 0)
        broken_ = "the balance is negative (" + std::to_string(balance) + ")";
      else if (store.writable() && saved && (!held || *held != balance))
        broken_ = "the store holds " + (held ? std::to_string(*held) : std::string("nothing")) +
                  " for \"Bucks\", the balance is " + std::to_string(balance);
      balance_ = balance;
    };
  }
  if (!broken_.empty()) return Progress::unmet(broken_);
  if (!current_) {
    if (finished()) return Progress::done();
    line_ = choose(app);
    ParsedScript parsed = parseScript(line_);
    ++done_;
    trace_.line("monkey", std::to_string(done_) + " " + line_);
    if (parsed.error || parsed.lines.empty())
      return Progress::error("the monkey made a line it cannot play");
    current_ = std::move(parsed.lines.front().action);
    startedAt_ = app.time.unscaledTime;
  }
  Progress p = current_->poll(app);
  if (!broken_.empty()) return Progress::unmet(broken_);
  if (p.kind == Progress::Kind::Running && app.time.unscaledTime - startedAt_ < kActionLimit)
    return p;
  if (p.kind != Progress::Kind::Done && p.kind != Progress::Kind::Running) return p;
  current_.reset();
  // One action a frame at most, as a player's hands go.
  return finished() ? Progress::done() : Progress::running();
}

Progress Monkey::check(App& app) {
  if (!broken_.empty()) return Progress::unmet(broken_);
  if (trace_.errorLines() > errors_) {
    std::string what = "an error was logged";
    const auto& lines = platform::headless::LogControl::lines();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
      if (it->level == platform::Log::Level::Error) {
        what += " (" + it->text + ")";
        break;
      }
    return Progress::unmet(what);
  }
  const double now = app.time.unscaledTime;
  bool explained = app.time.timeScale == 1;
  for (const auto& o : app.objects())
    if (explained)
      break;
    else
      explained = live(*o) && explainsSlowTime(*o);
  if (explained) {
    slowSince_.reset();
  } else if (!slowSince_) {
    slowSince_ = now;
  } else if (now - *slowSince_ >= kUnexplainedSlowdown) {
    char scale[32];
    std::snprintf(scale, sizeof scale, "%.3f", static_cast<double>(app.time.timeScale));
    return Progress::unmet(std::string("the time scale has been ") + scale + " for " +
                           std::to_string(static_cast<int>(kUnexplainedSlowdown)) +
                           " s with no popup, panel or pause on show");
  }
  return Progress::running();
}

}  // namespace runner

/*
 * Sends events and the collection switch to the installed backend or, when there is none, keeps
 * events in a service of the current app, where the headless control reads, counts and listens to
 * them. The recorded events go away with their App, while the switch is one atomic for the
 * process. Without a backend, events are recorded whatever the switch says.
 */
#include "platform/analytics.h"

#include <algorithm>
#include <atomic>
#include <charconv>

#include "platform/app.h"
#include "platform/headless/analytics.h"
#include "platform/run_state.h"

namespace platform {

Analytics::Param Analytics::Param::number(std::string name, double value) {
  char buffer[32];
  // The longest double takes 24 characters, so the conversion can't run out of room. to_chars
  // writes no terminating null, hence the string is built up to result.ptr.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return {std::move(name), std::string(buffer, result.ptr)};
}

namespace {

struct AnalyticsState : AppService {
  std::vector<Analytics::Event> events;
  Signal<const Analytics::Event&> onEvent;
};

AnalyticsState& state() {
  return App::current().service<AnalyticsState>();
}

// Outside the app's services: the SDK start-up flips it off the main thread.
std::atomic<bool> g_collectionEnabled{true};
const OnNewRun g_reset([] { g_collectionEnabled = true; });

// Names the process-wide slot: backend() returns a reference to it, so setBackend assigns through
// the call.
constexpr auto backend = installedBackend<AnalyticsBackend>;

}  // namespace

void Analytics::logEvent(const std::string& name) {
  logEvent(name, {});
}

void Analytics::logEvent(const std::string& name, std::vector<Param> params) {
  if (const auto& b = backend()) return b->logEvent(name, params);
  AnalyticsState& s = state();
  Event event{name, std::move(params)};
  s.events.push_back(event);
  // The listeners get their own copy: one may log events itself.
  s.onEvent(event);
}

void Analytics::setCollectionEnabled(bool enabled) {
  if (const auto& b = backend()) return b->setCollectionEnabled(enabled);
  g_collectionEnabled = enabled;
}

bool Analytics::collectionEnabled() {
  if (const auto& b = backend()) return b->collectionEnabled();
  return g_collectionEnabled;
}

void Analytics::setBackend(std::shared_ptr<AnalyticsBackend> b) {
  backend() = std::move(b);
}

const std::vector<Analytics::Event>& headless::AnalyticsControl::events() {
  return state().events;
}

int headless::AnalyticsControl::count(const std::string& name) {
  const auto& events = state().events;
  return static_cast<int>(std::count_if(events.begin(), events.end(),
                                        [&](const Analytics::Event& e) { return e.name == name; }));
}

Signal<const Analytics::Event&>& headless::AnalyticsControl::onEvent() {
  return state().onEvent;
}

}  // namespace platform

/*
 * Answers remote config requests, either through an installed backend or, when there is none, from
 * per-app queues that the headless control or the frame hook resolves. Each request is queued with
 * the frame it was asked in, and a finish function later takes it out and resolves it. Values move
 * in steps: a successful fetch copies the server's map to the fetched one, and an activation
 * copies that to the active one, which is what reads see. The state's mutex covers adding to and
 * taking from the queues and is released before a request is resolved.
 */
#include "platform/remote_config.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/app.h"
#include "platform/headless/remote_config.h"

namespace platform {

namespace {

template <class Op>
struct Asked {
  Op op;
  std::uint64_t frame;  // asked in this frame
};

struct RemoteConfigState : AppService {
  std::mutex mutex;  // set defaults may be asked from the dependency check's worker
  std::deque<Asked<Async<DependencyStatus>>> checks;
  std::deque<Asked<Async<Done>>> defaults;
  std::deque<Asked<Async<FetchResult>>> fetches;
  std::deque<Asked<Async<bool>>> activations;
  std::optional<std::string> failDefaults;
  // Three stages of the same data. Setting server values shows in reads only after a successful
  // fetch and then an activation.
  std::map<std::string, std::string> server, fetched, active;
  bool fetchedNew = false;
  // Result of the latest answered fetch. A fetch still waiting does not change it.
  FetchInfo last;
  // While false, requests stay queued until the control answers them one by one.
  bool automatic = false;
  bool servesValues = false;  // the runner was given the server's values

  void beforeFrame() override;
};

RemoteConfigState& state() {
  return App::current().service<RemoteConfigState>();
}

std::uint64_t frameNow() {
  return App::current().time.frameCount;
}

// Counts from a fixed origin plus the app's unscaled time, so reported times follow the app's
// clock and not the system's.
double clockNow() {
  return headless::RemoteConfigControl::kClockOrigin + App::current().time.unscaledTime;
}

// Removes one request if it was asked in a frame before askedBefore. Nullopt covers both an index
// past the end and a request that is too recent. It locks the mutex itself, so the caller must not
// hold it.
template <class Op>
std::optional<Op> take(std::deque<Asked<Op>>& queue, std::uint64_t askedBefore, size_t index = 0) {
  std::lock_guard lock(state().mutex);
  if (index >= queue.size() || queue[index].frame >= askedBefore) return std::nullopt;
  Op op = std::move(queue[index].op);
  queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(index));
  return op;
}

// Queues a request to be answered; the caller holds the state's lock.
template <class Op>
Op ask(std::deque<Asked<Op>>& queue) {
  Op op;
  // The queue keeps one copy and the caller gets the other, so resolving the queued one relies on
  // copies of Op sharing their state.
  queue.push_back({op, frameNow()});
  return op;
}

// The largest frame number: every real frame is below it, so a request can be answered in the same
// frame it was asked.
constexpr std::uint64_t kAnyFrame = ~std::uint64_t{0};

// The request has left the queue and the lock is free when resolve runs, so code it triggers can
// queue another request without locking the mutex twice.
bool finishCheck(std::uint64_t askedBefore, DependencyStatus status) {
  auto op = take(state().checks, askedBefore);
  if (!op) return false;
  op->resolve(status);
  return true;
}

bool finishDefaults(std::uint64_t askedBefore) {
  auto op = take(state().defaults, askedBefore);
  if (!op) return false;
  op->resolve({});
  return true;
}

bool finishFetch(std::uint64_t askedBefore,
                 const headless::RemoteConfigControl::FetchAnswer& answer, int index = 0) {
  RemoteConfigState& s = state();
  // Must come before the cast below, which would turn -1 into a huge index.
  if (index < 0) return false;
  auto op = take(s.fetches, askedBefore, static_cast<size_t>(index));
  if (!op) return false;
  // Starts from the previous info so that a failed fetch keeps the time of the last successful
  // one.
  FetchResult result{answer.outcome, s.last};
  result.info.status = answer.status;
  result.info.failureReason = answer.failureReason;
  if (answer.status == FetchStatus::Success) {
    result.info.failureReason = FetchFailureReason::None;
    result.info.fetchTime = clockNow();
    // Copies the server's values as they are when the fetch is answered, not when it was asked.
    s.fetched = s.server;
    s.fetchedNew = true;
  }
  // With the clock at 1000 and throttleSeconds at 30, a throttled answer gives 1030; other
  // failures reset it to 0.
  result.info.throttledEndTime = answer.failureReason == FetchFailureReason::Throttled
                                     ? clockNow() + answer.throttleSeconds
                                     : 0;
  s.last = result.info;
  op->resolve(result);
  return true;
}

bool finishActivate(std::uint64_t askedBefore) {
  RemoteConfigState& s = state();
  auto op = take(s.activations, askedBefore);
  if (!op) return false;
  // True only if new values differ from the active ones. With active {a: 1} and fetched {a: 2} the
  // first activation gives true, and a second without another fetch gives false.
  const bool changed = s.fetchedNew && s.fetched != s.active;
  if (s.fetchedNew) s.active = s.fetched;
  s.fetchedNew = false;
  op->resolve(changed);
  return true;
}

void RemoteConfigState::beforeFrame() {
  if (!automatic) return;
  const std::uint64_t now = frameNow();
  const headless::RemoteConfigControl::FetchAnswer answer =
      servesValues ? headless::RemoteConfigControl::FetchAnswer{}
                   : headless::RemoteConfigControl::FetchAnswer{
                         TaskOutcome::Faulted, FetchStatus::Failure, FetchFailureReason::Error, 0};
  // Each loop ends even if an answer leads to a new request, because that one carries the current
  // frame and waits for a later one.
  while (finishCheck(now, DependencyStatus::Available)) {
  }
  while (finishDefaults(now)) {
  }
  // Fetches are answered before activations, so an activation waiting beside a fetch already sees
  // its values.
  while (finishFetch(now, answer)) {
  }
  while (finishActivate(now)) {
  }
}

// Ignores case for ASCII letters only, so "TRUE" matches but " true" with a space does not. On
// failure out is left as it was.
bool readBool(const std::string& text, bool& out) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  for (const char* t : {"1", "true", "t", "yes", "y", "on"})
    if (lower == t) return out = true, true;
  for (const char* f : {"0", "false", "f", "no", "n", "off"})
    if (lower == f) return out = false, true;
  return false;
}

template <class Number>
bool readNumber(const std::string& text, Number& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // The whole text must be used up: "12px" stops at the p and fails, as does "5.0" read as a whole
  // number. An out-of-range number fails through ec.
  return !text.empty() && ec == std::errc() && ptr == end;
}

}  // namespace

const char* dependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a status that has no case above, such as an integer cast to the enum.
  return "UnavailableOther";
}

// A missing value reads as false, while the numeric readers throw for it. Text that is present but
// not a known word throws here too.
bool ConfigValue::asBool() const {
  if (!text_) return false;
  bool value = false;
  if (!readBool(*text_, value))
    throw RemoteConfigError("'" + *text_ + "' under '" + key_ + "' is not a bool");
  return value;
}

long long ConfigValue::asLong() const {
  if (!text_) throw RemoteConfigError("no value under '" + key_ + "'");
  long long value = 0;
  if (!readNumber(*text_, value))
    throw RemoteConfigError("'" + *text_ + "' under '" + key_ + "' is not a whole number");
  return value;
}

double ConfigValue::asDouble() const {
  if (!text_) throw RemoteConfigError("no value under '" + key_ + "'");
  double value = 0;
  // from_chars accepts "inf" and "nan" for a double, so these are refused separately.
  if (!readNumber(*text_, value) || !std::isfinite(value))
    throw RemoteConfigError("'" + *text_ + "' under '" + key_ + "' is not a number");
  return value;
}

const std::string& ConfigValue::asString() const {
  // Static, so the reference returned for a missing value stays valid after the call.
  static const std::string empty;
  return text_ ? *text_ : empty;
}

namespace {
constexpr auto backend = installedBackend<RemoteConfigBackend>;
}  // namespace

// A null backend sends later calls back to the queues.
void RemoteConfig::setBackend(std::shared_ptr<RemoteConfigBackend> b) {
  backend() = std::move(b);
}

Async<DependencyStatus> RemoteConfig::checkAndFixDependencies() {
  if (const auto& b = backend()) return b->checkAndFixDependencies();
  RemoteConfigState& s = state();
  std::lock_guard lock(s.mutex);
  return ask(s.checks);
}

Async<Done> RemoteConfig::setDefaults(std::map<std::string, std::string> defaults) {
  if (const auto& b = backend()) return b->setDefaults(std::move(defaults));
  RemoteConfigState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.failDefaults) {
    // The message is taken out and cleared before the throw, so just one call fails and the next
    // is queued as usual. The error leaves the call itself, not the returned Async.
    std::string message = std::move(*s.failDefaults);
    s.failDefaults.reset();
    throw RemoteConfigError(message);
  }
  // The client's defaults are read only for keys the server lacks; the game
  // sets none, so they are not kept.
  (void)defaults;
  return ask(s.defaults);
}

Async<FetchResult> RemoteConfig::fetch(double maxCacheAgeSeconds) {
  if (const auto& b = backend()) return b->fetch(maxCacheAgeSeconds);
  // Every fetch goes to the server: the stand-in keeps no cache.
  RemoteConfigState& s = state();
  std::lock_guard lock(s.mutex);
  return ask(s.fetches);
}

Async<bool> RemoteConfig::activate() {
  if (const auto& b = backend()) return b->activate();
  RemoteConfigState& s = state();
  std::lock_guard lock(s.mutex);
  return ask(s.activations);
}

ConfigValue RemoteConfig::getValue(const std::string& key) {
  if (const auto& b = backend()) return b->getValue(key);
  const auto& active = state().active;
  auto it = active.find(key);
  // The key is passed on even when no value exists, so that the readers' errors can name it.
  return {key, it == active.end() ? std::nullopt : std::optional<std::string>(it->second)};
}

FetchInfo RemoteConfig::info() {
  if (const auto& b = backend()) return b->info();
  RemoteConfigState& s = state();
  FetchInfo info = s.last;
  // Changes only the returned copy; the last fetch's status reappears once the queue is empty.
  if (!s.fetches.empty()) info.status = FetchStatus::Pending;
  return info;
}

std::string RemoteConfig::timeText(double secondsSinceEpoch) {
  // Rounds to milliseconds before splitting, so a carry reaches the seconds: 1.9996 becomes 2000,
  // giving second 2 and .000 rather than second 1 and 1000.
  const long long totalMillis = std::llround(secondsSinceEpoch * 1000);
  const std::time_t t = static_cast<std::time_t>(totalMillis / 1000);
  const int millis = static_cast<int>(totalMillis % 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
  return text;
}

bool headless::RemoteConfigControl::answerDependencyCheck(DependencyStatus status) {
  return finishCheck(kAnyFrame, status);
}
bool headless::RemoteConfigControl::answerSetDefaults() {
  return finishDefaults(kAnyFrame);
}
// Pending counts from the oldest waiting fetch, at 0. Answering 1 of three moves the third down to
// 1.
bool headless::RemoteConfigControl::answerFetch(FetchAnswer answer, int pending) {
  return finishFetch(kAnyFrame, answer, pending);
}
bool headless::RemoteConfigControl::answerActivate() {
  return finishActivate(kAnyFrame);
}

int headless::RemoteConfigControl::pendingFetches() {
  return static_cast<int>(state().fetches.size());
}

void headless::RemoteConfigControl::setServerValues(std::map<std::string, std::string> values) {
  state().server = std::move(values);
}

void headless::RemoteConfigControl::failNextSetDefaults(std::string message) {
  state().failDefaults = std::move(message);
}

void headless::RemoteConfigControl::answerAutomatically(
    std::optional<std::map<std::string, std::string>> serverValues) {
  RemoteConfigState& s = state();
  s.automatic = true;
  // An empty map still counts as given values. Without a map, automatic fetches fail with Error,
  // and the server's earlier values are left in place.
  s.servesValues = serverValues.has_value();
  if (serverValues) s.server = std::move(*serverValues);
}

}  // namespace platform

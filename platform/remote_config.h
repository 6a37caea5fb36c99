#pragma once

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/async.h"

namespace platform {

// Raised by a read that cannot be answered, and by set defaults when a test
// makes it fail.
class RemoteConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The app-services dependency check's answer; only Available lets the SDK run.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther
};
const char* dependencyStatusName(DependencyStatus status);

enum class TaskOutcome { Completed, Canceled, Faulted };
enum class FetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Error, Throttled };

// The status and times of one fetch, or the client's for its last fetch.
// Times are seconds since 1970-01-01 UTC.
struct FetchInfo {
  FetchStatus status = FetchStatus::Success;
  FetchFailureReason failureReason = FetchFailureReason::None;
  double fetchTime = 0;         // of the last successful fetch
  double throttledEndTime = 0;  // set while throttled
};

// What one fetch answers: its task's outcome and its own status and times.
struct FetchResult {
  TaskOutcome outcome = TaskOutcome::Completed;
  FetchInfo info;
};

// A value of the activated configuration, read by key.
class ConfigValue {
 public:
  ConfigValue(std::string key, std::optional<std::string> text)
      : key_(std::move(key)), text_(std::move(text)) {}
  bool exists() const { return text_.has_value(); }
  // Missing reads false; a text that is no bool raises.
  bool asBool() const;
  // Missing, or a text that is not a whole number (or a finite number), raises.
  long long asLong() const;
  double asDouble() const;
  // Missing reads empty.
  const std::string& asString() const;

 private:
  std::string key_;
  std::optional<std::string> text_;
};

struct Done {};  // the value of an operation that answers nothing

class RemoteConfigBackend;

// The remote-configuration client with the app-services dependency check:
// one client for the whole app. Every operation answers through an Async
// result; the SDK's callers take the dependency check's answer on a worker
// (thenOnWorker) and every other answer on the main thread (then).
class RemoteConfig {
 public:
  static Async<DependencyStatus> checkAndFixDependencies();
  // Safe to call from a worker.
  static Async<Done> setDefaults(std::map<std::string, std::string> defaults);
  static Async<FetchResult> fetch(double maxCacheAgeSeconds);
  // Makes the last fetched values the ones read; answers whether any changed.
  static Async<bool> activate();
  static ConfigValue getValue(const std::string& key);
  // The client-wide status: pending while any fetch runs, else the last one's.
  static FetchInfo info();
  // "2026-01-01T00:00:03.250Z"
  static std::string timeText(double secondsSinceEpoch);

  // The client behind the calls, for the whole process; null (the default)
  // is the headless one.
  static void setBackend(std::shared_ptr<RemoteConfigBackend> backend);
};

// What a binding implements to put its remote-configuration SDK behind
// RemoteConfig; each call is RemoteConfig's of the same name, and answers
// through its Async from any thread.
class RemoteConfigBackend {
 public:
  virtual ~RemoteConfigBackend() = default;
  virtual Async<DependencyStatus> checkAndFixDependencies() = 0;
  virtual Async<Done> setDefaults(std::map<std::string, std::string> defaults) = 0;
  virtual Async<FetchResult> fetch(double maxCacheAgeSeconds) = 0;
  virtual Async<bool> activate() = 0;
  virtual ConfigValue getValue(const std::string& key) = 0;
  virtual FetchInfo info() = 0;
};

}  // namespace platform

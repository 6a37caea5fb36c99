#pragma once

#include <map>
#include <string>

#include "platform/headless/remote_config.h"
#include "platform/remote_config.h"
#include "scenes/remote_keys.h"
#include "tests/support/harness.h"

namespace testing_support {

// Every key the scenes name with a value of its kind: switches on, intervals
// of 45 s, the live version "1.0".
inline std::map<std::string, std::string> everyRemoteKey() {
  std::map<std::string, std::string> values;
  for (const scenes::RemoteKey& k : scenes::remoteKeys())
    values[k.name] = k.kind == scenes::RemoteKey::Kind::Switch     ? "true"
                     : k.kind == scenes::RemoteKey::Kind::Interval ? "45"
                                                                   : "1.0";
  return values;
}

// Lets the continuations of an answer run.
inline void settle(Harness& h) {
  h.runFrames(2);
}

// Answers the launch's set defaults and then a fetch (the oldest by default).
inline void answerDefaultsAndFetch(Harness& h,
                                   platform::headless::RemoteConfigControl::FetchAnswer answer = {},
                                   int pending = 0) {
  platform::headless::RemoteConfigControl::answerSetDefaults();
  settle(h);
  platform::headless::RemoteConfigControl::answerFetch(answer, pending);
  settle(h);
  platform::headless::RemoteConfigControl::answerActivate();
  settle(h);
}

}  // namespace testing_support

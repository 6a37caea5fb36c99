#pragma once

#include <vector>

class MyRemoteConfig;

namespace scenes {

// The remote configuration's keys, chosen once: the entry scene names them on
// its holder and update check, and the runner types its --remote values by them.
struct RemoteKey {
  enum class Kind { Switch, Interval, Version };
  const char* name;
  Kind kind;
};

inline constexpr RemoteKey kUpdateCheckKey{"update_check", RemoteKey::Kind::Switch};
inline constexpr RemoteKey kLiveVersionKey{"live_version", RemoteKey::Kind::Version};

// Sets the holder's 22 key fields.
void nameRemoteKeys(MyRemoteConfig& holder);
// Every key the scenes name, the holder's in its reading order, then the update check's.
const std::vector<RemoteKey>& remoteKeys();

}  // namespace scenes

#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace runner {

// The remote configuration a --remote file serves: its values as the client
// keeps them (text), and a warning for each value left out for its type or
// served though the game cannot use it.
struct RemoteFile {
  std::map<std::string, std::string> values;
  std::vector<std::string> warnings;
};

// Null with `error` set when the file cannot be read or used.
std::optional<RemoteFile> readRemoteFile(const std::string& path, std::string& error);

}  // namespace runner

#include "app/remote_file.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "app/script.h"
#include "scenes/remote_keys.h"
#include "services/my_remote_config.h"

namespace runner {

namespace {

using nlohmann::json;
using Kind = scenes::RemoteKey::Kind;

const scenes::RemoteKey* knownKey(const std::string& name) {
  for (const auto& k : scenes::remoteKeys())
    if (name == k.name) return &k;
  return nullptr;
}

// The client's text for a value of the right kind; null when it is not one.
std::optional<std::string> textFor(Kind kind, const json& value) {
  switch (kind) {
    case Kind::Switch:
      if (value.is_boolean()) return value.dump();
      break;
    case Kind::Interval:
      if (value.is_number_integer()) return value.dump();
      break;
    case Kind::Version:
      if (value.is_string()) return value.get<std::string>();
      if (value.is_number()) return value.dump();  // its shortest text: write "1.10" as a string
      break;
  }
  return std::nullopt;
}

const char* kindWanted(Kind kind) {
  switch (kind) {
    case Kind::Switch: return "true or false";
    case Kind::Interval: return "a whole number of seconds";
    case Kind::Version: return "a version text such as \"1.10\"";
  }
  return "";
}

// The parser's text without its "[json.exception...] " tag.
std::string withoutTag(std::string what) {
  if (const size_t tag = what.find("] "); tag != std::string::npos) what.erase(0, tag + 2);
  return what;
}

// An interval the game reads as an error: the file serves it all the same.
bool unusableInterval(const json& value) {
  // Past the largest signed number it is past the bound too.
  if (value.is_number_unsigned() &&
      value.get<unsigned long long>() >
          static_cast<unsigned long long>(MyRemoteConfig::kMaxIntervalSeconds))
    return true;
  return !MyRemoteConfig::UsableInterval(value.get<long long>());
}

int lineOf(const std::string& text, std::size_t byte) {
  const auto end = text.begin() + static_cast<std::ptrdiff_t>(std::min(byte, text.size()));
  return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

}  // namespace

std::optional<RemoteFile> readRemoteFile(const std::string& path, std::string& error) {
  std::string text, why;
  if (!readTextFile(path, text, why)) {
    error = "cannot read the remote values '" + path + "' (" + why + ")";
    return std::nullopt;
  }
  // The keys of the object, as the parser meets them: a number out of range
  // is named by the key it stands under, and a key given twice is refused
  // rather than one of its values taken silently.
  std::string lastKey;
  std::set<std::string> seen;
  std::optional<std::string> twice;
  const json::parser_callback_t onKey = [&](int depth, json::parse_event_t event, json& parsed) {
    if (event != json::parse_event_t::key || depth != 1) return true;
    lastKey = parsed.get<std::string>();
    if (!seen.insert(lastKey).second && !twice) twice = lastKey;
    return true;
  };
  json doc;
  try {
    doc = json::parse(text, onKey);
  } catch (const json::parse_error& e) {
    // The byte is one past the fault.
    error = path + ":" + std::to_string(lineOf(text, e.byte == 0 ? 0 : e.byte - 1)) + ": " +
            clipped(withoutTag(e.what()));
    return std::nullopt;
  } catch (const json::exception& e) {
    // A number past what a double holds (1e400).
    error = path + ": " + (lastKey.empty() ? "" : "key " + runner::quoted(lastKey) + ": ") +
            clipped(withoutTag(e.what()));
    return std::nullopt;
  }
  if (!doc.is_object()) {
    error = path + ": the remote values must be one JSON object of keys to values, not " +
            std::string(doc.type_name());
    return std::nullopt;
  }
  if (twice) {
    error =
        path + ": key " + runner::quoted(*twice) + " is given more than once; give each key once";
    return std::nullopt;
  }
  RemoteFile out;
  for (const auto& [key, value] : doc.items()) {
    if (value.is_array() || value.is_object() || value.is_null()) {
      error = path + ": key " + runner::quoted(key) +
              ": a value must be true, false, a number or a string, not " +
              std::string(value.type_name());
      return std::nullopt;
    }
    const scenes::RemoteKey* known = knownKey(key);
    if (!known) {
      out.values[key] = value.is_string() ? value.get<std::string>() : value.dump();
      continue;
    }
    if (auto text = textFor(known->kind, value)) {
      if (known->kind == Kind::Interval && unusableInterval(value))
        out.warnings.push_back("remote key " + runner::quoted(key) + " of " + *text +
                               " is not an interval of " + MyRemoteConfig::IntervalRange() +
                               "; the game reads it as an error");
      out.values[key] = std::move(*text);
      continue;
    }
    out.warnings.push_back("remote key " + runner::quoted(key) + " must be " +
                           kindWanted(known->kind) + ", not " + clipped(value.dump()) +
                           "; it is left out");
  }
  return out;
}

}  // namespace runner

#include "app/script.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace runner {

bool readTextFile(const std::string& path, std::string& text, std::string& why) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    why = "it is a directory";
    return false;
  }
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    why = errno ? std::strerror(errno) : "it cannot be opened";
    return false;
  }
  std::ostringstream all;
  all << file.rdbuf();
  if (file.bad()) {
    why = errno ? std::strerror(errno) : "it cannot be read";
    return false;
  }
  text = all.str();
  return true;
}

std::string_view trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

std::optional<double> parseSeconds(std::string_view text) {
  if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || !(value <= kMaxSeconds)) return std::nullopt;
  return value;
}

std::string escapeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  appendEscaped(out, text);
  return out;
}

void appendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
}

ParsedScript parseScript(std::string_view source) {
  ParsedScript out;
  const auto& table = actionTable();
  int number = 0;
  size_t pos = 0;
  while (pos < source.size()) {
    size_t end = source.find('\n', pos);
    if (end == std::string_view::npos) end = source.size();
    const std::string_view line = trim(source.substr(pos, end - pos));
    pos = end + 1;
    ++number;
    if (line.empty() || line.front() == '#') continue;

    const size_t gap = line.find_first_of(" \t");
    const std::string_view verb = line.substr(0, gap);
    const std::string_view argument =
        gap == std::string_view::npos ? std::string_view{} : trim(line.substr(gap));
    auto entry = table.find(verb);
    if (entry == table.end()) {
      out.error = ScriptError{number, "unknown action '" + std::string(verb) + "'"};
      return out;
    }
    std::string why;
    auto action = entry->second.make(argument, why);
    if (!action) {
      out.error = ScriptError{number, why + " (usage: " + entry->second.usage + ")"};
      return out;
    }
    out.lines.push_back(
        {number, std::string(line), std::move(action), verb.starts_with("expect-")});
  }
  return out;
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptLine> lines,
                           std::function<void(const ScriptLine&)> onLineStart)
    : lines_(std::move(lines)), onLineStart_(std::move(onLineStart)) {}

Progress ScriptPlayer::poll(platform::App& app) {
  while (next_ < lines_.size()) {
    ScriptLine& line = lines_[next_];
    if (!started_) {
      started_ = true;
      if (onLineStart_) onLineStart_(line);
    }
    Progress p = line.action->poll(app);
    if (p.kind != Progress::Kind::Done) return p;
    ++next_;
    started_ = false;
  }
  return Progress::done();
}

}  // namespace runner

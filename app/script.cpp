/*
 * Turns script text into lines with ready-made actions, plays them across frames, and holds the
 * file, number and escaping helpers that go with it. parseScript() looks up each verb in the
 * action table and lets its maker build the action, stopping at the first line it cannot read.
 * ScriptPlayer then owns the lines and polls the current action until it is done. Both ways of
 * escaping share one function and differ only in how they treat quotes and backslashes.
 */
#include "app/script.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace runner {

// `text` is assigned only on success; after a failure it is as the caller left it.
bool readTextFile(const std::string& path, std::string& text, std::string& why) {
  std::error_code ec;
  // With `ec` given, a missing path does not throw: it answers false, and opening the file below
  // finds the reason.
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
  // Read in pieces up to the bound: a device such as /dev/zero never ends.
  std::string all;
  char piece[1 << 16];
  // The last piece is usually short: read() then fails, but gcount() still tells what came. 100000
  // bytes arrive as 65536, then 34464, then 0, which ends the loop.
  while (file.read(piece, sizeof piece) || file.gcount() > 0) {
    // Checked before appending, so `all` never passes the bound; a file of exactly kMaxFileBytes
    // is accepted.
    if (all.size() + static_cast<size_t>(file.gcount()) > kMaxFileBytes) {
      why = std::string("it holds more than ") + kMaxFileText +
            ", the most a script or remote file may hold";
      return false;
    }
    all.append(piece, static_cast<size_t>(file.gcount()));
  }
  // Reaching the end sets only eof and fail, so bad() singles out a real read error.
  if (file.bad()) {
    why = errno ? std::strerror(errno) : "it cannot be read";
    return false;
  }
  text = std::move(all);
  return true;
}

// The result is a view into `text` and lives no longer than it does.
std::string_view trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

std::optional<double> parseNumber(std::string_view text) {
  // from_chars would accept a minus sign, so signs are refused here, "-0" included. Below, `ptr`
  // short of the end refuses "2s", and isfinite refuses "inf" and "nan", which from_chars also
  // reads.
  if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> parseSeconds(std::string_view text) {
  const auto value = parseNumber(text);
  if (!value || *value > kMaxSeconds) return std::nullopt;
  return value;
}

namespace {

// The length of the UTF-8 sequence that starts `text` at `i`, or 0 when the
// bytes there are not one.
size_t utf8Length(std::string_view text, size_t i) {
  const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(i);
  size_t n = 0;
  unsigned char low = 0x80, high = 0xbf;  // the range of the second byte
  // 0xc0 and 0xc1 are left out because they could only start overlong forms; the raised `low` for
  // 0xe0 and 0xf0 bars those too, and the lowered `high` for 0xf4 stops at U+10FFFF.
  if (lead >= 0xc2 && lead <= 0xdf) {
    n = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    n = 3;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;  // no surrogates
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    n = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  // The length is tested first, so no byte past the end is read. A sequence cut off by the end
  // gives 0, and appendSafe() then escapes its bytes one by one.
  if (i + n > text.size() || byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (size_t k = 2; k < n; ++k)
    if ((byte(i + k) & 0xc0) != 0x80) return 0;
  return n;
}

void appendHex(std::string& out, const char* prefix, unsigned value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += prefix;
  out += kDigits[value >> 4 & 0xf];
  out += kDigits[value & 0xf];
}

void appendSafe(std::string& out, std::string_view text, bool quotes) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const size_t n = utf8Length(text, i);
      if (n == 0) {
        appendHex(out, "\\x", c);
        ++i;
      } else if (c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0) {
        appendHex(out, "\\u00", static_cast<unsigned char>(text[i + 1]));  // a C1 control
        i += n;
      } else {
        out.append(text, i, n);
        i += n;
      }
      continue;
    }
    ++i;
    switch (c) {
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      case '\\':
      case '"':
        // Without `quotes` a backslash stays single, so a newline and a typed \n look alike in the
        // output; only the quoted form keeps them apart.
        if (quotes) out += '\\';
        out += static_cast<char>(c);
        continue;
      default:
        if (c < 0x20 || c == 0x7f)
          appendHex(out, "\\x", c);
        else
          out += static_cast<char>(c);
    }
  }
}

}  // namespace

std::string escapeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  appendEscaped(out, text);
  return out;
}

void appendEscaped(std::string& out, std::string_view text) {
  appendSafe(out, text, true);
}

void appendPlain(std::string& out, std::string_view text) {
  appendSafe(out, text, false);
}

std::string clipped(std::string_view text) {
  constexpr size_t kShown = 200;
  if (text.size() <= kShown) return std::string(text);
  // Steps back to the start of a character so that none is split: with a two-byte one at 199 and
  // 200, the cut moves to 199 and drops it whole.
  size_t cut = kShown;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
  std::string out(text.substr(0, cut));
  out += "... (" + std::to_string(text.size()) + " bytes in all)";
  return out;
}

// Built up in place: gcc 12 sees a false overlap in "'" + text + "'" once
// this is inlined into the longer messages.
std::string quoted(std::string_view text) {
  const std::string shown = clipped(text);
  std::string out;
  out.reserve(shown.size() + 2);
  out += '\'';
  out += shown;
  out += '\'';
  return out;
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
    // Counted before blank and comment lines are skipped, so messages give the line's number in
    // the file.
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
    // A copy, so a maker that sets a closer usage does not change the table.
    std::string why, usage = entry->second.usage;
    auto action = entry->second.make(argument, why, usage);
    if (!action) {
      why += " (usage: " + usage + ")";
      out.error = ScriptError{number, std::move(why)};
      return out;
    }
    // The text is copied because `line` is only a view into `source`. The flag is what later makes
    // an unplayed line fail the run.
    out.lines.push_back(
        {number, std::string(line), std::move(action), verb.starts_with("expect-")});
  }
  return out;
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptLine> lines,
                           std::function<void(const ScriptLine&)> onLineStart)
    : lines_(std::move(lines)), onLineStart_(std::move(onLineStart)) {}

// One call may finish several lines, so those that need no frame all play at the same simulated
// time. On any other answer `next_` stays put: a running action is polled again next time, and
// current() names a failing line. `started_` keeps the start callback to once per line.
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

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fwd.h"

namespace runner {

// What an action answers each time it is polled.
struct Progress {
  enum class Kind {
    Done,     // the next line starts at once
    Running,  // poll again after the next frame
    Error,    // the line cannot be carried out: exit 2
    Unmet,    // an expectation does not hold: exit 1
  };
  Kind kind = Kind::Done;
  std::string message;

  static Progress done() { return {}; }
  static Progress running() { return {Kind::Running, {}}; }
  static Progress error(std::string m) { return {Kind::Error, std::move(m)}; }
  static Progress unmet(std::string m) { return {Kind::Unmet, std::move(m)}; }
};

// One script line in play: polled between frames, first when its line starts
// and then once per frame for as long as it answers Running, so that an
// action can span frames.
class Action {
 public:
  virtual ~Action() = default;
  virtual Progress poll(platform::App& app) = 0;
};

// Builds the action of a line from the text after its verb; null with
// `error` set when that text cannot be read. `usage` comes in as the verb's
// and is what the error shows: a maker that knows a closer one sets it.
using ActionMaker = std::function<std::unique_ptr<Action>(std::string_view argument,
                                                          std::string& error, std::string& usage)>;

struct ActionSpec {
  std::string usage;    // "tap OBJECT_NAME"
  std::string summary;  // one line for --help
  ActionMaker make;
};

// The device's network for the game: reachability and the HEAD probe's answer.
void setNetwork(bool on);

using ActionTable = std::map<std::string, ActionSpec, std::less<>>;

// Every verb a script knows (actions.cpp and world_actions.cpp: new actions
// are added there).
const ActionTable& actionTable();

struct ScriptLine {
  int number = 0;    // in the source, counting blank and comment lines
  std::string text;  // trimmed
  std::unique_ptr<Action> action;
  bool expectation = false;  // an expect-* line: one left unplayed fails the run
};

struct ScriptError {
  int line = 0;
  std::string message;
};

struct ParsedScript {
  std::vector<ScriptLine> lines;
  std::optional<ScriptError> error;  // the first line that cannot be read
};

// One action a line; blank lines and lines starting with '#' are skipped.
ParsedScript parseScript(std::string_view source);

// Plays the lines in order.
class ScriptPlayer {
 public:
  ScriptPlayer(std::vector<ScriptLine> lines, std::function<void(const ScriptLine&)> onLineStart);
  // Starts and polls lines until one needs more frames or fails. Done once
  // every line is done.
  Progress poll(platform::App& app);
  bool finished() const { return next_ >= lines_.size(); }
  // The line that answered last (the failing one after a failure).
  const ScriptLine* current() const { return next_ < lines_.size() ? &lines_[next_] : nullptr; }
  // The lines not played to their end, the current one first.
  std::span<const ScriptLine> unplayed() const {
    return std::span<const ScriptLine>(lines_).subspan(std::min(next_, lines_.size()));
  }

 private:
  std::vector<ScriptLine> lines_;
  std::function<void(const ScriptLine&)> onLineStart_;
  size_t next_ = 0;
  bool started_ = false;
};

// The longest run and the longest wait: ten simulated years (a larger value
// would keep the runner busy for good).
inline constexpr double kMaxSeconds = 10 * 365.25 * 24 * 3600;
// Lets a little slack absorb the float steps of the frame clock.
inline constexpr double kTimeSlack = 1e-6;
// What parseSeconds takes, for error messages.
inline constexpr const char* kSecondsRange = "a number of seconds from 0 to 315576000 (ten years)";

// A finite number >= 0 written in full ("2", "0.5"), or nothing.
std::optional<double> parseNumber(std::string_view text);
// Such a number up to kMaxSeconds, or nothing.
std::optional<double> parseSeconds(std::string_view text);
std::string_view trim(std::string_view text);
// The most a script or a remote file may hold: far past any real one, and a
// bound on reading a device that never ends (/dev/zero).
inline constexpr std::size_t kMaxFileBytes = 64u << 20;
inline constexpr const char* kMaxFileText = "64 MB";
// The whole file into `text`, or false with the reason in `why`.
bool readTextFile(const std::string& path, std::string& text, std::string& why);
// A text as the trace writes it: \\, \", \n, \r and \t escaped, any other
// control character as \xNN (C1 ones as \u00NN) and each byte that is not
// UTF-8 as \xNN, so that a terminal shows the trace as it is.
std::string escapeText(std::string_view text);
void appendEscaped(std::string& out, std::string_view text);
// A free-form detail (a log line, a script line): the same escapes but for
// \\ and \", which such lines keep as they are.
void appendPlain(std::string& out, std::string_view text);
// A value echoed in a message: cut past a few hundred bytes, with its size.
std::string clipped(std::string_view text);
// Such a value in single quotes: 'Resume'. Called as runner::quoted where
// <iomanip> is in view: std::quoted is a closer match for a std::string.
std::string quoted(std::string_view text);

}  // namespace runner

#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/script.h"
#include "platform/clock.h"
#include "platform/fwd.h"
#include "platform/signal.h"

namespace runner {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // an expectation of the script did not hold
inline constexpr int kExitUsage = 2;   // bad arguments or a script line that cannot be played
inline constexpr int kExitOutput = 3;  // the trace could not be written

struct Options {
  std::string prefsPath;          // empty: defaultPrefsPath()
  std::string scriptPath;         // empty: the built-in script
  std::optional<double> seconds;  // empty: as long as the script needs, plus a tail
  std::uint64_t seed = 1;
  int fps = 60;
  std::string remotePath;                   // empty: every remote fetch fails
  bool offline = false;                     // the device's network starts off
  std::optional<int> monkey;                // random actions, after --script when both are given
  std::optional<platform::DateTime> clock;  // the wall clock at start; empty: the system's
  bool help = false;
  bool version = false;
};

struct ParsedOptions {
  Options options;
  std::string error;  // set when the arguments cannot be used
};

ParsedOptions parseOptions(const std::vector<std::string>& args);
std::string usage();
// $XDG_DATA_HOME/rudeza/prefs.db, else ~/.local/share/rudeza/prefs.db; empty
// when neither variable is set.
std::string defaultPrefsPath();

// The trace: one line per happening, "<seconds> <kind> <detail>", timed by
// the app's unscaled clock. Log lines are traced from construction (so a
// damaged store shows); the app's own happenings once attached.
class Trace {
 public:
  explicit Trace(std::ostream& out);
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  void attach(platform::App& app);
  void detach();
  // Each line is flushed, so a run that is killed keeps what it printed.
  void line(std::string_view kind, std::string_view detail);
  // Why the trace could not be written; empty while it can.
  const std::string& writeError() const { return writeError_; }
  int errorLines() const { return errorLines_; }  // "log error" lines so far

  // Each coin line's balance and change, as printed.
  std::function<void(int balance, long long change)> onCoins;

 private:
  // A line is put together in `buffer_`, kept from line to line so that
  // tracing allocates nothing once it has grown.
  void begin(std::string_view kind);
  void append(std::string_view detail);  // one happening, one line: newlines escaped
  void end();
  std::string buffer_;
  std::ostream& out_;
  std::string writeError_;
  int errorLines_ = 0;
  platform::App* app_ = nullptr;
  platform::PrefsStore* store_ = nullptr;
  int wallet_ = 0;
  // Its listeners among any others on the hooks it reads.
  platform::Connection log_, scene_, event_, text_, walletChange_, ad_;
  platform::Connection reviewRequest_, reviewLaunch_;
};

struct PlayConfig {
  const platform::SceneRegistry* scenes = nullptr;
  std::shared_ptr<platform::PrefsStore> prefs;  // memory store when empty
  std::uint64_t seed = 1;
  int fps = 60;
  std::optional<double> seconds;
  std::string scriptName = "script";  // names the script in error messages
  // What a remote fetch serves; without, every fetch fails.
  std::optional<std::map<std::string, std::string>> remoteValues;
  bool offline = false;
  std::optional<int> monkey;                // random actions after the script
  std::optional<platform::DateTime> clock;  // the wall clock at start; empty: the system's
  // When set, the entry scene's load and each frame run inside it (the
  // scene-load benchmark times them).
  std::function<void(const std::function<void()>& work)> around;
};

// Seconds the default run goes on after its script is done.
inline constexpr double kTailSeconds = 1.0;

// Starts the app at build index 0 and plays the script's lines, tracing to
// `trace` and reporting a failing line to `err`. Returns the exit code.
int play(const PlayConfig& config, std::vector<ScriptLine> script, Trace& trace, std::ostream& err);

// The whole program.
int runMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace runner

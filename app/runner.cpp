/*
 * Turns a command line into one headless run of the game. The options, the script and the remote
 * values are read first, and a fault in one of them ends the program before the store is opened or
 * a frame runs. The run itself is a loop: poll the script, poll the monkey once the script is
 * finished, then step the app by one fixed frame. The trace listens to the app, its store and the
 * headless platform meanwhile, so it is attached once the app exists and detached before the app
 * goes. Each way out returns an exit code.
 */
#include "app/runner.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include "app/ad_rules.h"
#include "app/default_script.h"
#include "app/monkey.h"
#include "app/remote_file.h"
#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/app.h"
#include "platform/headless/ads.h"
#include "platform/headless/analytics.h"
#include "platform/headless/clock.h"
#include "platform/headless/log.h"
#include "platform/headless/prefs.h"
#include "platform/headless/remote_config.h"
#include "platform/headless/review.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/remote_config.h"
#include "platform/review.h"
#include "platform/ui.h"
#include "scenes/registry.h"

namespace runner {

namespace {

constexpr double kReviewAnswerSeconds = 1;

// Appended rather than concatenated: gcc 12 sees a false overlap in the
// concatenation once it is inlined (-Wrestrict in release builds).
std::string signedChange(long long change) {
  // A negative number brings its own sign: 5 gives "+5", -3 gives "-3" and 0 gives "+0".
  std::string out = change >= 0 ? "+" : "";
  out += std::to_string(change);
  return out;
}

// What a message echoes from a script or a file, with its control bytes
// escaped as in the trace, so that a terminal shows it as it is.
std::string plain(std::string_view text) {
  std::string out;
  appendPlain(out, text);
  return out;
}

}  // namespace

// Options ----------------------------------------------------------------------

std::string defaultPrefsPath() {
  // An unset, empty or relative XDG_DATA_HOME falls through to HOME, which need only be non-empty.
  // runMain() turns the empty result into a usage error.
  const char* data = std::getenv("XDG_DATA_HOME");
  // The XDG rules ignore a relative path.
  if (data && data[0] == '/') return std::string(data) + "/rudeza/prefs.db";
  const char* home = std::getenv("HOME");
  if (home && home[0]) return std::string(home) + "/.local/share/rudeza/prefs.db";
  return {};
}

// Trace -------------------------------------------------------------------------

Trace::Trace(std::ostream& out) : out_(out) {
  // Connected here and not in attach(), so the remote file's warnings, logged before there is an
  // app, are traced too; their time reads 0.000.
  log_ = platform::headless::LogControl::connectSink([this](const platform::Log::Line& l) {
    errorLines_ += l.level == platform::Log::Level::Error;
    line("log", std::string(platform::Log::levelName(l.level)) + " " + l.text);
  });
}

// After play() the detach() here finds nothing left to do. The log sink holds `this`, so it must
// be disconnected before the members go.
Trace::~Trace() {
  detach();
  platform::headless::LogControl::disconnectSink(log_);
}

// Pair each call with a detach(): a second attach would overwrite the connections, and the earlier
// listeners could no longer be disconnected.
void Trace::attach(platform::App& app) {
  app_ = &app;
  scene_ = app.onSceneLoaded.connect([this](const std::string& name, int index) {
    line("scene", name + " " + std::to_string(index));
  });
  event_ = platform::headless::AnalyticsControl::onEvent().connect(
      [this](const platform::Analytics::Event& e) {
        std::string detail = e.name;
        for (const auto& p : e.params) detail += " " + p.name + "=" + p.value;
        line("event", detail);
      });
  // Put together by hand rather than with line(), because the two parts are escaped differently: a
  // quote inside the text becomes \" and cannot be taken for the closing one.
  text_ = app.service<platform::UiEvents>().onTextChanged.connect([this](const platform::Text& t) {
    if (!t.traced) return;
    begin("text");
    append(t.object().name());
    buffer_ += " \"";
    appendEscaped(buffer_, t.text());
    buffer_ += '"';
    end();
  });
  store_ = &app.prefs();
  // Read before listening, so the first coins line gives the change from the stored balance and
  // attaching prints none.
  wallet_ = store_->getInt(world::kWalletKey);
  walletChange_ = store_->onChange.connect([this](const std::string& key) {
    if (key != world::kWalletKey) return;
    const int balance = store_->getInt(world::kWalletKey);
    if (balance == wallet_) return;
    // Widened before subtracting, since the difference of two ints may not fit one: from
    // -2000000000 to 2000000000 is 4000000000.
    const long long change = static_cast<long long>(balance) - wallet_;
    wallet_ = balance;
    line("coins", std::to_string(balance) + " " + signedChange(change));
    if (onCoins) onCoins(balance, change);
  });
  ad_ = platform::headless::AdTraceControl::onNote().connect(
      [this](const platform::headless::AdNote& n) {
        std::string detail = n.what + " " + n.sdk + " " + n.format;
        if (!n.detail.empty()) detail += " " + n.detail;
        line("ad", detail);
      });
  reviewRequest_ = platform::headless::ReviewControl::onRequestAnswered().connect([this](int code) {
    line("review", code == 0 ? "request ok" : "request error " + std::to_string(code));
  });
  reviewLaunch_ = platform::headless::ReviewControl::onLaunchDone().connect(
      [this] { line("review", "launch done"); });
}

// `app_` marks the attached state, so a second call returns at once. Log lines still come through
// afterwards, timed 0.000 again.
void Trace::detach() {
  if (!app_) return;
  app_->onSceneLoaded.disconnect(scene_);
  platform::headless::AnalyticsControl::onEvent().disconnect(event_);
  platform::headless::AdTraceControl::onNote().disconnect(ad_);
  app_->service<platform::UiEvents>().onTextChanged.disconnect(text_);
  store_->onChange.disconnect(walletChange_);
  platform::headless::ReviewControl::onRequestAnswered().disconnect(reviewRequest_);
  platform::headless::ReviewControl::onLaunchDone().disconnect(reviewLaunch_);
  store_ = nullptr;
  app_ = nullptr;
}

void Trace::line(std::string_view kind, std::string_view detail) {
  begin(kind);
  append(detail);
  end();
}

void Trace::begin(std::string_view kind) {
  // The longest time kMaxSeconds allows, "315576000.000 ", is 14 characters, so `n` stays well
  // below the array's size.
  char time[32];
  const int n = std::snprintf(time, sizeof time, "%.3f ", app_ ? app_->time.unscaledTime : 0.0);
  buffer_.assign(time, static_cast<size_t>(n));
  buffer_ += kind;
  buffer_ += ' ';
}

void Trace::append(std::string_view detail) {
  appendPlain(buffer_, detail);
}

void Trace::end() {
  buffer_ += '\n';
  // Cleared so that an old errno is not reported as the reason. The flush makes a failure show at
  // this line, and only the first reason is kept: the stream stays failed, and a later errno could
  // belong to something else.
  errno = 0;
  out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  out_.flush();
  if (!out_ && writeError_.empty()) writeError_ = errno ? std::strerror(errno) : "write error";
}

// Playing -------------------------------------------------------------------------

namespace {

// Says which line was the first not played when --seconds ended the run
// first; an expectation among them fails the run.
int reportUnplayed(const ScriptPlayer& player, const std::string& scriptName, std::ostream& err) {
  const auto unplayed = player.unplayed();
  if (unplayed.empty()) return kExitOk;
  const ScriptLine& first = unplayed.front();
  err << "rudeza: --seconds ended the run before " << scriptName << ":" << first.number << ": "
      << plain(first.text) << " was played (" << unplayed.size() << " line"
      << (unplayed.size() == 1 ? "" : "s") << " not played)\n";
  for (const ScriptLine& l : unplayed) {
    if (!l.expectation) continue;
    err << "rudeza: " << scriptName << ":" << l.number << ": " << plain(l.text)
        << ": an expectation was not played\n";
    return kExitFailed;
  }
  return kExitOk;
}

// "rudeza X.Y.Z", the project's version.
std::string versionLine() {
  return std::string("rudeza ") + RUDEZA_VERSION;
}

}  // namespace

// Needs an fps above zero, as the frame length is its inverse. Locals are destroyed in reverse
// order, which matters here: the player with its actions, then the guard that closes the store and
// detaches the trace, then the monkey, and the app last.
int play(const PlayConfig& config, std::vector<ScriptLine> script, Trace& trace,
         std::ostream& err) {
  platform::App app({config.scenes, config.prefs, config.seed});
  std::unique_ptr<Monkey> monkey;
  if (config.monkey) monkey = std::make_unique<Monkey>(*config.monkey, config.seed, trace);
  // Detached before the app goes: its teardown is no happening of the game.
  // The store's last save comes first, so what it reports is traced.
  struct Attached {
    Trace& trace;
    platform::App& app;
    ~Attached() {
      app.prefs().close();
      trace.detach();
    }
  } attached{trace, app};
  trace.attach(app);
  app.service<AdRules>();  // answers the ad SDKs from the first frame

  // Runs before the line's first poll, so the trace shows a line ahead of what it causes.
  ScriptPlayer player(std::move(script), [&](const ScriptLine& l) {
    trace.line("script", std::to_string(l.number) + " " + l.text);
  });
  const float dt = 1.0f / static_cast<float>(config.fps);
  double end = config.seconds ? *config.seconds : 0;
  bool tailSet = false;
  // Asked after each step that may trace, so a run whose output is gone stops soon instead of
  // playing on unseen.
  auto unwritable = [&] {
    if (trace.writeError().empty()) return false;
    err << "rudeza: cannot write the trace (" << trace.writeError() << ")\n";
    return true;
  };
  // For the monkey both kinds end in kExitFailed; a script line's Error gives kExitUsage instead.
  auto monkeyFailed = [&](const Progress& p) {
    if (p.kind != Progress::Kind::Error && p.kind != Progress::Kind::Unmet) return false;
    err << "rudeza: " << plain(monkey->describe()) << ": " << plain(p.message) << "\n";
    return true;
  };

  // The wall clock starts where --clock puts it, or at the system's, read
  // once; from then on it moves with the simulated time.
  platform::headless::ClockControl::set(config.clock ? *config.clock : platform::Clock::now());
  // The store's review: each answer 1 s of real time after it was asked.
  platform::headless::ReviewControl::answerAfter(kReviewAnswerSeconds);
  // The runner's rule for the remote configuration: each answer in the next frame.
  platform::headless::RemoteConfigControl::answerAutomatically(config.remoteValues);
  // Set before the entry scene loads, like the controls above, so the scene starts with the
  // network off.
  if (config.offline) setNetwork(false);
  // `around` must call `work` exactly once: without the call no scene is entered or the frame is
  // not stepped, and the loop's clock stands still.
  auto run = [&config](auto&& work) {
    if (config.around)
      config.around(work);
    else
      work();
  };
  bool entered = false;
  run([&] { entered = app.loadSceneNow(0); });
  if (!entered) {
    err << "rudeza: there is no scene at build index 0\n";
    return kExitUsage;
  }
  // Polling comes before the time check, so lines get a last poll at the very end of the run, and
  // --seconds 0 still polls the script once without stepping a frame.
  while (true) {
    Progress p = player.poll(app);
    if (unwritable()) return kExitOutput;
    if (p.kind == Progress::Kind::Error || p.kind == Progress::Kind::Unmet) {
      // Not null here: the player moves on only after Done, so the failing line is still the
      // current one.
      const ScriptLine* l = player.current();
      err << "rudeza: " << config.scriptName << ":" << l->number << ": " << plain(l->text) << ": "
          << plain(p.message) << "\n";
      return p.kind == Progress::Kind::Error ? kExitUsage : kExitFailed;
    }
    // Kept for the whole pass, so that check() after the step goes with a poll() before it.
    const bool monkeying = monkey && player.finished();
    if (monkeying && monkeyFailed(monkey->poll(app))) return kExitFailed;
    if (unwritable()) return kExitOutput;
    const bool allDone = player.finished() && (!monkey || monkey->finished());
    // Done once, or the end would move ahead with each frame. A script done at 12.5 s ends the run
    // at 13.5 s.
    if (!config.seconds && allDone && !tailSet) {
      tailSet = true;
      end = app.time.unscaledTime + kTailSeconds;
    }
    // The slack spares an extra frame when the summed steps fall just short: at 1.9999995 s a run
    // of 2 s is over.
    if ((config.seconds || tailSet) && app.time.unscaledTime + kTimeSlack >= end) break;
    run([&] { app.step(dt); });
    if (unwritable()) return kExitOutput;
    if (monkeying && monkeyFailed(monkey->check(app))) return kExitFailed;
  }
  // Without --seconds the loop is left only after the script has finished, so this finds nothing
  // unplayed and returns kExitOk.
  return reportUnplayed(player, config.scriptName, err);
}

int runMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const ParsedOptions parsed = parseOptions(args);
  if (!parsed.error.empty()) {
    err << "rudeza: " << plain(parsed.error) << "\nrun 'rudeza --help' for the options\n";
    return kExitUsage;
  }
  const Options& o = parsed.options;
  if (o.help || o.version) {
    out << (o.help ? usage() : versionLine() + "\n") << std::flush;
    if (out) return kExitOk;
    err << "rudeza: cannot write the " << (o.help ? "help" : "version") << " ("
        << std::strerror(errno) << ")\n";
    return kExitOutput;
  }

  // The monkey alone starts at the entry scene; a script may lead it elsewhere first.
  std::string source = o.monkey ? "" : kDefaultScript;
  std::string scriptName = "built-in script";
  if (!o.scriptPath.empty()) {
    std::string why;
    if (!readTextFile(o.scriptPath, source, why)) {
      err << "rudeza: cannot read the script '" << o.scriptPath << "' (" << why << ")\n";
      return kExitUsage;
    }
    scriptName = o.scriptPath;
  }
  // The whole script is parsed up front, so a mistake on its last line is reported before the
  // store is touched.
  ParsedScript script = parseScript(source);
  if (script.error) {
    err << "rudeza: " << scriptName << ":" << script.error->line << ": "
        << plain(script.error->message) << "\n";
    return kExitUsage;
  }

  // Stays empty without --remote, which differs from a file holding {}: that one gives a map that
  // is set but has no values.
  std::optional<RemoteFile> remote;
  if (!o.remotePath.empty()) {
    std::string error;
    remote = readRemoteFile(o.remotePath, error);
    if (!remote) {
      err << "rudeza: " << plain(error) << "\n";
      return kExitUsage;
    }
  }

  const std::string prefsPath = o.prefsPath.empty() ? defaultPrefsPath() : o.prefsPath;
  if (prefsPath.empty()) {
    err << "rudeza: neither XDG_DATA_HOME nor HOME is set; give --prefs PATH\n";
    return kExitUsage;
  }
  // Built before the store is opened, and destroyed after `config` lets go of it, so log lines
  // from either moment are traced.
  Trace trace(out);
  PlayConfig config;
  config.scenes = &scenes::registry();
  config.prefs = platform::headless::openSqliteStore(prefsPath);
  config.seed = o.seed;
  config.fps = o.fps;
  config.seconds = o.seconds;
  config.scriptName = scriptName;
  config.offline = o.offline;
  if (remote) {
    // Sent through the log, so they appear in the trace as log lines and not on `err`.
    for (const std::string& line : remote->warnings) platform::Log::warning(line);
    config.remoteValues = std::move(remote->values);
  }
  config.monkey = o.monkey;
  config.clock = o.clock;
  return play(config, std::move(script.lines), trace, err);
}

}  // namespace runner

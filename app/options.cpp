/*
 * Turns the command line into an Options value, and makes the help text from the same table of
 * options. A Parser registers each table row with CLI11, and its callbacks write straight into the
 * Options it was given. A reader that refuses a value hands back a message instead of throwing;
 * the parser keeps the first one, and parseOptions passes it on once the syntax and the leftover
 * arguments have been checked. The help path runs the same construction over an Options nobody
 * reads.
 */
#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <sstream>

#include "app/runner.h"

namespace runner {

namespace {

// App::step clamps a frame to 1/3 s; a slower step would stretch time.
constexpr int kMinFps = 3;
constexpr int kMaxFps = 1000;
constexpr int kMaxMonkey = 100000000;

// The whole text must be the number: for "60fps" from_chars stops at the "f", ptr differs from end
// and the result is empty. A leading space or plus sign, a value too large for Int and, for an
// unsigned Int, a minus sign give an empty result too.
template <class Int>
std::optional<Int> parseInteger(std::string_view text) {
  Int value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Each reader stores its value and answers the error text, empty when fine.
using Reader = std::string (*)(const std::string& name, const std::string& value, Options& o);

std::string readPath(std::string& into, const std::string& name, const std::string& value) {
  if (value.empty()) return name + " needs a path";
  into = value;
  return {};
}

// The one table of options: the parser and --help are both made from it.
struct OptionEntry {
  const char* name;
  const char* value;  // null for a flag
  std::string help;
  Reader read;  // null for a flag
  // The constructor tests only `read` and follows this pointer when that is null, so a row needs
  // one or the other.
  bool Options::*flag;
};

// The parser's callbacks keep references to the rows, so the table is static: built on the first
// call, it stays in place for every later parser.
const std::vector<OptionEntry>& optionTable() {
  static const std::vector<OptionEntry> table = {
      {"--script", "FILE", "play the script in FILE instead of the built-in one",
       [](const std::string& n, const std::string& v, Options& o) {
         return readPath(o.scriptPath, n, v);
       },
       nullptr},
      {"--seconds", "S",
       "run S seconds of simulated time (default: as long as the script\nneeds, plus " +
           std::to_string(static_cast<int>(kTailSeconds)) + " s)",
       [](const std::string& n, const std::string& v, Options& o) -> std::string {
         // Assigned before the test, so a refused value also drops an earlier one; the other
         // readers leave their field alone on an error.
         o.seconds = parseSeconds(v);
         if (!o.seconds) return n + " needs " + kSecondsRange + ", not " + runner::quoted(v);
         return {};
       },
       nullptr},
      {"--seed", "N", "seed of the game's random numbers (default 1)",
       [](const std::string& n, const std::string& v, Options& o) -> std::string {
         auto seed = parseInteger<std::uint64_t>(v);
         if (!seed) return n + " needs a whole number from 0 to 2^64-1, not " + runner::quoted(v);
         o.seed = *seed;
         return {};
       },
       nullptr},
      {"--fps", "N",
       "frames per simulated second, " + std::to_string(kMinFps) + " to " +
           std::to_string(kMaxFps) +
           " (default 60);\nfuel use and the coin spin follow the frame rate, as on a\n"
           "device that runs slower or faster (the game targets 60)",
       [](const std::string& n, const std::string& v, Options& o) -> std::string {
         auto fps = parseInteger<int>(v);
         // The empty case comes first, as the range tests read the value: 2 is refused, 3 and 1000
         // pass.
         if (!fps || *fps < kMinFps || *fps > kMaxFps)
           return n + " needs a whole number from " + std::to_string(kMinFps) + " to " +
                  std::to_string(kMaxFps) + ", not " + runner::quoted(v);
         o.fps = *fps;
         return {};
       },
       nullptr},
      {"--monkey", "N",
       "play N random actions among what each scene offers, checking the\n"
       "wallet, the store, the time scale and the log (after --script)",
       [](const std::string& n, const std::string& v, Options& o) -> std::string {
         auto count = parseInteger<int>(v);
         if (!count || *count < 1 || *count > kMaxMonkey)
           return n + " needs a whole number of actions from 1 to " + std::to_string(kMaxMonkey) +
                  ", not " + runner::quoted(v);
         o.monkey = *count;
         return {};
       },
       nullptr},
      {"--prefs", "PATH",
       "preferences store (default $XDG_DATA_HOME/rudeza/prefs.db,\n"
       "else ~/.local/share/rudeza/prefs.db)",
       [](const std::string& n, const std::string& v, Options& o) {
         return readPath(o.prefsPath, n, v);
       },
       nullptr},
      {"--remote", "FILE",
       "serve the remote configuration from the JSON object in FILE\n(default: every fetch fails)",
       [](const std::string& n, const std::string& v, Options& o) {
         return readPath(o.remotePath, n, v);
       },
       nullptr},
      {"--clock", "ISO8601",
       "the device's local wall clock at start, such as 2027-01-01T07:03:21\n"
       "(Z or +HH:MM for its offset; default: the system clock); it moves with the run",
       [](const std::string& n, const std::string& v, Options& o) -> std::string {
         auto t = platform::parseIso8601(v);
         if (!t)
           return n + " needs a date and time from " + platform::DateTime::kRangeText +
                  ", such as 2027-01-01T07:03:21+00:00, not " + runner::quoted(v);
         o.clock = *t;
         return {};
       },
       nullptr},
      {"--offline", nullptr, "start with the device's network off", nullptr, &Options::offline},
      {"--help,-h", nullptr, "show this and exit", nullptr, &Options::help},
      {"--version", nullptr, "show the version and exit", nullptr, &Options::version},
  };
  return table;
}

// Built afresh for each parse: CLI11 keeps what it parsed in the app.
struct Parser {
  CLI::App app{
      "Runs the game headless from its entry scene, plays a script of player actions and\n"
      "prints a trace of what happens: \"<seconds> <kind> <detail>\" a line.",
      "rudeza"};
  std::string error;

  // The callbacks hold references to `o` and to this object, so `o` must outlive the parser and
  // the parser must not move.
  explicit Parser(Options& o) {
    app.set_help_flag();  // --help is one of ours, so it is read with the rest
    // Unknown arguments are gathered instead of thrown, which lets parseOptions word that error
    // itself.
    app.allow_extras(true);
    app.get_formatter()->column_width(18);
    for (const OptionEntry& e : optionTable()) {
      if (!e.read) {
        app.add_flag_callback(
            e.name, [&o, &e] { o.*e.flag = true; }, e.help);
        continue;
      }
      // With TakeLast, "--fps 30 --fps 60" gives 60 and the 30 is never checked. Under CLI11's
      // default policy the repeat would raise ArgumentMismatch, which parseOptions reports as a
      // missing value.
      app.add_option(
             e.name,
             [this, &o, &e](const CLI::results_t& r) {
               std::string problem = e.read(e.name, r.back(), o);
               if (error.empty()) error = std::move(problem);
               // False would make CLI11 throw a conversion error with its own text in place of the
               // reader's.
               return true;
             },
             e.help)
          ->type_name(e.value)
          ->expected(1)
          ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
    std::ostringstream footer;
    footer << "script lines (blank lines and lines starting with # are skipped):\n";
    size_t width = 0;
    for (const auto& [verb, entry] : actionTable()) width = std::max(width, entry.usage.size());
    for (const auto& [verb, entry] : actionTable()) {
      std::string head = "  " + entry.usage;
      // The head is two spaces plus the usage, so width + 2 pads and never cuts: with a longest
      // usage of 10, every head is 12 wide.
      head.resize(width + 2, ' ');
      footer << head << " " << entry.summary << "\n";
    }
    footer << "\nexit codes: 0 done, 1 an expectation failed, 2 bad arguments or script line,\n"
              "3 the trace could not be written";
    app.footer(footer.str());
  }
};

}  // namespace

// One error at most is reported. When it is set, the options may be partly filled.
ParsedOptions parseOptions(const std::vector<std::string>& args) {
  ParsedOptions out;
  Parser parser(out.options);
  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 reads from the back
  try {
    parser.app.parse(reversed);
  } catch (const CLI::ArgumentMismatch& e) {
    // CLI11 starts its text with the option's name.
    const std::string what = e.what();
    // A text such as "--fps: ..." becomes "--fps needs a value"; without a colon, find gives npos
    // and the whole text is kept.
    out.error = what.substr(0, what.find(':')) + " needs a value";
    return out;
  } catch (const CLI::ParseError& e) {
    // ArgumentMismatch derives from ParseError, so this broader handler has to come second.
    out.error = e.what();
    return out;
  }
  const std::vector<std::string> extras = parser.app.remaining();
  if (!extras.empty()) {
    out.error = "unknown option " + runner::quoted(extras.front());
    return out;
  }
  out.error = std::move(parser.error);
  return out;
}

std::string usage() {
  Options ignored;
  Parser parser(ignored);
  return parser.app.help();
}

}  // namespace runner

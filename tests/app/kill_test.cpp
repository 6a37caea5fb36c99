// The runner killed at random moments keeps a sound store that holds a
// balance the run printed, or the one it was about to print.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves it to the program to declare this; `start` passes it to posix_spawn so the runner
// inherits the test's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Starts the runner with its trace going to `trace`.
pid_t start(const std::vector<std::string>& args, const fs::path& trace) {
  // The array borrows the characters of `args`, which must therefore outlive the spawn; the null
  // pushed last marks where the arguments stop.
  std::vector<char*> argv{const_cast<char*>(RUDEZA_BINARY)};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // The child's stdout becomes the trace file, and O_TRUNC empties what the previous round left,
  // so two runs never mix in one trace.
  posix_spawn_file_actions_addopen(&files, 1, trace.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // posix_spawn returns an error number rather than setting errno; a failure becomes -1, which the
  // callers catch with ASSERT_GT.
  const int rc = posix_spawn(&pid, RUDEZA_BINARY, &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  return rc == 0 ? pid : -1;
}

// The balance of each "coins" line, in order.
std::vector<long long> printedBalances(const fs::path& trace) {
  std::ifstream in(trace);
  std::vector<long long> out;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string time, kind;
    long long balance = 0;
    // A line such as "12.300 coins 1500 +1000" yields 1500; a line of another kind, or one with no
    // number in third place, is passed over.
    if (words >> time >> kind && kind == "coins" && words >> balance) out.push_back(balance);
  }
  return out;
}

// What a store holds between runs. An empty `bucks` means no balance row, which is not the same as
// a balance of 0.
struct Stored {
  std::string integrity;
  std::optional<long long> bucks;
  bool marker = false;  // "FisrtLaunch"
};

Stored read(const fs::path& db) {
  Stored s;
  if (!fs::exists(db)) return {"ok", std::nullopt, false};  // killed before it was made
  sqlite3* c = nullptr;
  // Opened for writing because a killed run can leave a -wal behind, and SQLite may have to write
  // to recover it.
  sqlite3_open_v2(db.c_str(), &c, SQLITE_OPEN_READWRITE, nullptr);
  auto one = [c](const char* sql) -> std::optional<std::string> {
    sqlite3_stmt* st = nullptr;
    std::optional<std::string> out;
    // A missing table, no row and an SQL NULL all come out as nullopt. The text is copied before
    // the finalize below, which frees SQLite's buffer.
    if (sqlite3_prepare_v2(c, sql, -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
      out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return out;
  };
  s.integrity = one("PRAGMA integrity_check").value_or("unreadable");
  if (auto v = one("SELECT value FROM prefs WHERE key = 'Bucks'")) s.bucks = std::stoll(*v);
  s.marker = one("SELECT 1 FROM prefs WHERE key = 'FisrtLaunch'").has_value();
  sqlite3_close(c);
  return s;
}

// Takes the -wal along because it can hold commits not yet moved into the main file. Old targets
// go first, so a stale -wal is never paired with a new database.
void copyStore(const fs::path& from, const fs::path& to) {
  for (const char* suffix : {"", "-wal"}) {
    fs::remove(to.string() + suffix);
    if (fs::exists(from.string() + suffix))
      fs::copy_file(from.string() + suffix, to.string() + suffix);
  }
  // The -shm is an index SQLite rebuilds from the -wal; one left by the last round would describe
  // other files.
  fs::remove(to.string() + "-shm");
}

// The store is not reset between rounds, so each round starts from whatever the last kill left,
// and the reference run starts from a copy of it.
TEST(Kill, AKilledRunKeepsASoundStoreAndEveryPrintedBalance) {
  const fs::path dir = fs::temp_directory_path() / ("rudeza-kill-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The launch, day 1's reward (the panel the run's first visit opens), the
  // all-cars offer closed by its cross, the garage, then a thousand coins a tap.
  const fs::path script = dir / "coins.script";
  {
    std::ofstream out(script);
    out << "forget LastReward LastRewardTime DebugTime\nwait 25\n"
           "tap buttonClaim\ntap buttonCloseReward\ntap buttonClose\n"
           "wait 2.5\ntap CrossButtons1\ntap GarageButton\nwait 0.5\n";
    for (int i = 0; i < 200; ++i) out << "tap CoinWithAd\nwait 0.1\n";
  }
  const fs::path store = dir / "prefs.db", copy = dir / "reference.db";
  auto args = [&](const fs::path& db) {
    return std::vector<std::string>{"--prefs", db.string(), "--fps",
                                    "10",      "--script",  script.string()};
  };
  std::mt19937 random(11);
  for (int kill = 0; kill < 30; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    // What an uninterrupted run from the same starting store prints.
    copyStore(store, copy);
    const std::optional<long long> before = read(copy).bucks;
    const auto began = Clock::now();
    const pid_t whole = start(args(copy), dir / "reference.trace");
    ASSERT_GT(whole, 0);
    int status = 0;
    waitpid(whole, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto length = Clock::now() - began;
    // Index 0 is the starting balance (empty while nothing is stored) and index i the one after
    // the i-th "coins" line, so positions in `due` give the order of balances.
    std::vector<std::optional<long long>> due{before};
    for (long long b : printedBalances(dir / "reference.trace")) due.emplace_back(b);

    const pid_t killed = start(args(store), dir / "killed.trace");
    ASSERT_GT(killed, 0);
    std::this_thread::sleep_for(length * std::uniform_real_distribution<double>(0, 1)(random));
    ::kill(killed, SIGKILL);
    // Reaping the child makes sure it is gone, and its locks with it, before the store is read.
    waitpid(killed, &status, 0);

    const Stored after = read(store);
    ASSERT_EQ(after.integrity, "ok");
    EXPECT_EQ(after.marker, after.bucks.has_value()) << "the welcome coins go with the marker";
    const std::vector<long long> printed = printedBalances(dir / "killed.trace");
    const auto at = [&](std::optional<long long> b) {
      return std::find(due.begin(), due.end(), b) - due.begin();
    };
    // With `due` of 5000, 6000, 7000 and a last printed 6000, `last` is 1, so the store may hold
    // 6000 or 7000. A balance not found gets the index due.size(), which the asserts below refuse.
    const auto last = printed.empty() ? 0 : at(printed.back());
    const auto held = at(after.bucks);
    ASSERT_LT(last, static_cast<long>(due.size())) << "printed a balance no whole run prints";
    ASSERT_LT(held, static_cast<long>(due.size())) << "stored a balance no whole run prints";
    // The store commits a change just before the trace prints it.
    EXPECT_GE(held, last) << "a printed balance was lost";
    EXPECT_LE(held, last + 1);
  }
  fs::remove_all(dir);
}

}  // namespace

// The runner as a process: what only a process shows (signals, limits, a
// second copy of the game, runs that must end).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Limits {
  std::optional<rlim_t> fileBytes;  // RLIMIT_FSIZE
  std::chrono::seconds wall{120};   // killed past this: it hung
};

struct Ended {
  bool exited = false;  // on its own, with `code`
  int code = -1;
  int signal = 0;
  bool hung = false;  // killed by the test past its wall time
  std::string out, err;
};

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

class RunnerProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("rudeza-process-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string file(const std::string& name, const std::string& text) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // Starts the runner with stdout and stderr in files named after `tag`.
  pid_t start(const std::vector<std::string>& args, const std::string& tag, Limits limits = {}) {
    const std::string out = path(tag + ".out"), err = path(tag + ".err");
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(o, 1);
    dup2(e, 2);
    if (limits.fileBytes) {
      rlimit r{*limits.fileBytes, *limits.fileBytes};
      setrlimit(RLIMIT_FSIZE, &r);
    }
    std::vector<char*> argv{const_cast<char*>(RUDEZA_BINARY)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(RUDEZA_BINARY, argv.data());
    _exit(127);
  }

  Ended wait(pid_t pid, const std::string& tag, std::chrono::seconds wall = Limits{}.wall) {
    Ended e;
    const auto until = Clock::now() + wall;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (Clock::now() > until) {
        e.hung = true;
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    e.exited = !e.hung && WIFEXITED(status);
    e.code = e.exited ? WEXITSTATUS(status) : -1;
    e.signal = WIFSIGNALED(status) && !e.hung ? WTERMSIG(status) : 0;
    e.out = slurp(path(tag + ".out"));
    e.err = slurp(path(tag + ".err"));
    return e;
  }

  Ended run(const std::vector<std::string>& args, Limits limits = {}) {
    return wait(start(args, "run", limits), "run", limits.wall);
  }

  fs::path dir_;
};

// The simulated time of the trace's last line.
double lastTime(const std::string& trace) {
  const size_t end = trace.find_last_not_of('\n');
  if (end == std::string::npos) return 0;
  const size_t begin = trace.rfind('\n', end);
  return std::atof(trace.c_str() + (begin == std::string::npos ? 0 : begin + 1));
}

// Past a file-size limit the writes fail (EFBIG) and are reported: the
// trace's own error and exit 3, not a death by SIGXFSZ with nothing said.
TEST_F(RunnerProcess, AFileSizeLimitIsReportedNotDiedOf) {
  const Ended e = run({"--prefs", path("prefs.db")},
                      {.fileBytes = 16 << 10, .wall = std::chrono::seconds(120)});
  ASSERT_TRUE(e.exited) << "signal " << e.signal;
  EXPECT_EQ(e.code, 3) << e.err;
  EXPECT_NE(e.err.find("cannot write the trace (File too large)"), std::string::npos) << e.err;
  EXPECT_NE(e.out.find("log error preferences store"), std::string::npos)
      << "the store's own report is traced";
}

// A file that never ends (or is just too big) is refused at the bound, with
// the bound in the message, before the game starts.
TEST_F(RunnerProcess, AFilePastTheSizeBoundIsRefused) {
  const std::string big = path("big.script");
  {
    std::ofstream out(big, std::ios::binary);
    const std::string line = "# " + std::string(1 << 20, 'x') + "\n";
    for (int i = 0; i < 65; ++i) out << line;
  }
  for (const auto& [option, file] :
       {std::pair{"--script", "/dev/zero"}, {"--remote", "/dev/zero"}, {"--script", big.c_str()}}) {
    SCOPED_TRACE(std::string(option) + " " + file);
    const Ended e = run({option, file, "--prefs", path("prefs.db")},
                        {.fileBytes = std::nullopt, .wall = std::chrono::seconds(30)});
    ASSERT_FALSE(e.hung);
    EXPECT_EQ(e.code, 2);
    EXPECT_NE(e.err.find(file), std::string::npos) << e.err;
    EXPECT_NE(e.err.find("more than 64 MB"), std::string::npos) << e.err;
    EXPECT_EQ(e.out, "");
  }
}

// The default run ends at every frame rate: at 60 it goes through, at others
// an expectation that hangs on the frame rate may fail, but the run ends
// within its length plus a few seconds; no drive holds it for good.
TEST_F(RunnerProcess, TheDefaultRunEndsAtEveryFrameRate) {
  const Ended at60 = run({"--prefs", path("60.db")});
  ASSERT_TRUE(at60.exited);
  ASSERT_EQ(at60.code, 0) << at60.err;
  const double length = lastTime(at60.out);
  for (const char* fps : {"30", "120", "240"}) {
    SCOPED_TRACE(std::string("--fps ") + fps);
    const Ended e = run({"--prefs", path(std::string(fps) + ".db"), "--fps", fps});
    ASSERT_FALSE(e.hung) << "last line: " << e.out.substr(e.out.rfind('\n', e.out.size() - 2));
    ASSERT_TRUE(e.exited) << "signal " << e.signal;
    EXPECT_LE(e.code, 2) << e.err;
    if (e.code != 0) {
      EXPECT_NE(e.err.find("built-in script:"), std::string::npos) << e.err;
    }
    EXPECT_LE(lastTime(e.out), length + 5);
  }
}

// Reads the balance a store holds, as the next run would.
std::string storedBucks(const std::string& db) {
  sqlite3* c = nullptr;
  sqlite3_open_v2(db.c_str(), &c, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  std::string out;
  if (sqlite3_prepare_v2(c, "SELECT value FROM prefs WHERE key = 'Bucks'", -1, &st, nullptr) ==
          SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  sqlite3_close(c);
  return out;
}

// Two copies of the game on one store: the first holds it for its whole
// run; the second says so once, plays from what is stored and writes
// nothing. A holder that is killed frees the store for the next run.
TEST_F(RunnerProcess, ASecondCopyOnOneStoreSaysItWillNotSaveAndAKilledHolderBlocksNothing) {
  const std::string db = path("prefs.db");
  // The launch pays the welcome coins; then it waits for good.
  const std::string holderScript = file("hold.script", "wait 30\nwait 315576000\n");
  const pid_t holder = start({"--prefs", db, "--script", holderScript}, "holder");
  ASSERT_GT(holder, 0);
  const auto until = Clock::now() + std::chrono::seconds(60);
  while (slurp(path("holder.out")).find("script 2 wait 315576000") == std::string::npos) {
    ASSERT_LT(Clock::now(), until) << slurp(path("holder.out"));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const std::string held = storedBucks(db);
  ASSERT_FALSE(held.empty());

  // Takes the stored balance away, which a run that saves writes at once.
  const std::string spend = file("spend.script", "forget Bucks\nwait 30\n");
  const Ended second = run({"--prefs", db, "--script", spend});
  EXPECT_EQ(second.code, 0) << second.err;
  const std::string warning =
      "log warning another copy of the game is using " + db + ": this run will not save\n";
  EXPECT_NE(second.out.find("0.000 " + warning), std::string::npos) << second.out.substr(0, 400);
  EXPECT_EQ(second.out.find(warning), second.out.rfind(warning)) << "said once";
  EXPECT_EQ(second.out.find("busy"), std::string::npos);
  EXPECT_NE(second.out.find("coins 0 -" + held), std::string::npos)
      << "it plays from the stored balance";
  EXPECT_EQ(storedBucks(db), held) << "the second copy wrote nothing";

  kill(holder, SIGKILL);
  int status = 0;
  waitpid(holder, &status, 0);
  const Ended next = run({"--prefs", db, "--script", spend});
  EXPECT_EQ(next.code, 0) << next.err;
  EXPECT_EQ(next.out.find("another copy"), std::string::npos) << next.out.substr(0, 400);
  EXPECT_EQ(storedBucks(db), "") << "the next run saves again";
}

// A saved game whose -wal and -shm cannot be made (a read-only folder, a
// full disk; a link to nowhere in the -shm's place here) is played as saved:
// the balance is kept, no first launch pays over it, nothing is written.
TEST_F(RunnerProcess, AStoreThatCannotBeWrittenKeepsItsSavedGame) {
  const std::string db = path("prefs.db");
  {
    sqlite3* c = nullptr;
    sqlite3_open(db.c_str(), &c);
    sqlite3_exec(c,
                 "PRAGMA journal_mode=WAL;"
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
                 "WITHOUT ROWID; PRAGMA user_version = 1;"
                 "INSERT INTO prefs VALUES ('Bucks', 0, 5000), ('FisrtLaunch', 0, 100)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(c);
  }
  fs::create_symlink(dir_ / "no-such-folder" / "shm", db + "-shm");
  const Ended e = run({"--prefs", db, "--script", file("w.script", "forget Bucks\nwait 12\n")});
  EXPECT_EQ(e.code, 0) << e.err;
  EXPECT_NE(e.out.find("log warning preferences store '" + db + "' cannot be written ("),
            std::string::npos)
      << e.out.substr(0, 400);
  EXPECT_NE(e.out.find("playing from what it holds, nothing will be saved"), std::string::npos);
  EXPECT_NE(e.out.find("coins 0 -5000"), std::string::npos) << "the saved balance was read";
  EXPECT_EQ(e.out.find("+150"), std::string::npos) << "no first launch over a saved game";
  fs::remove(db + "-shm");
  EXPECT_EQ(storedBucks(db), "5000");
}

}  // namespace

/*
 * Runs the SQLite preference store against real files and compares three views of it: what the
 * store reads back, what a plain SQLite connection finds in the file, and which lines reached the
 * log. A typical test prepares the file or its surroundings, opens a store, writes through it,
 * lets it close at the end of a block, and then opens the file again. The blocks matter, because a
 * live store holds the file and a later one would then only read it. Faults are real ones: a held
 * lock, foreign bytes, a file size limit, a blocked path. The log is shared by the whole process,
 * so exact line counts depend on clearing it before each fixture test.
 */
#include "platform/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/app.h"
#include "platform/headless/log.h"
#include "platform/headless/prefs.h"
#include "platform/log.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The folder name joins the process id and the test name, so tests running side by side, in one
// process or several, do not meet in the same file.
struct PrefsFile : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("rudeza-prefs-" + std::to_string(getpid()) + "-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was killed never reaches TearDown, and process ids are reused, so an old prefs.db
    // could be waiting here.
    fs::remove_all(dir);
    fs::create_directories(dir);
    platform::headless::LogControl::clear();
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string path() const { return (dir / "prefs.db").string(); }
  // For tests that hold a lock on purpose: the store gives up after 50 ms, so that the busy path
  // is reached quickly.
  static platform::headless::SqliteOptions quick() {
    platform::headless::SqliteOptions o;
    o.lockWait = o.closeWait = std::chrono::milliseconds(50);
    return o;
  }
};

// A second program on the same file, through SQLite itself.
struct Raw {
  sqlite3* db = nullptr;
  explicit Raw(const std::string& path) { sqlite3_open(path.c_str(), &db); }
  ~Raw() { sqlite3_close(db); }
  void exec(const std::string& sql) {
    char* why = nullptr;
    // ASSERT_EQ returns from exec only. The failure is recorded, but the calling test goes on with
    // its next statement.
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &why), SQLITE_OK)
        << sql << ": " << why;
  }
  // The first column of the first row, as text; empty when there is none.
  std::string one(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    std::string out;
    // A failed prepare, no row and an SQL NULL all leave the result empty, so a caller cannot tell
    // them apart.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
      out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    // Needed on every path, since sqlite3_close refuses a connection that still has open
    // statements. After a failed prepare the pointer is null, which finalize accepts.
    sqlite3_finalize(st);
    return out;
  }
  // SQLite converts the value to text, so a stored int 150 compares as "150".
  std::string valueOf(const std::string& key) {
    return one("SELECT value FROM prefs WHERE key = '" + key + "'");
  }
};

size_t countLines(Log::Level level) {
  size_t n = 0;
  for (const auto& l : platform::headless::LogControl::lines()) n += l.level == level;
  return n;
}

// Binary mode keeps the bytes as they are, for exact comparison. A file that cannot be opened
// gives an empty string.
std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST_F(PrefsFile, ValuesSurviveAReopenWithTheirTypes) {
  {
    auto s = platform::headless::openSqliteStore(path());
    s->setInt("Bucks", 150);
    s->setFloat("Sound", 0.75f);
    s->setString("Name", "Ada");
    s->setInt("Gone", 1);
    s->deleteKey("Gone");
    // Durable when the call returns: another connection sees it while this one is open.
    EXPECT_EQ(Raw(path()).valueOf("Bucks"), "150");
  }
  // The first store ended with its block, so these values can come only from the file.
  auto s = platform::headless::openSqliteStore(path());
  EXPECT_EQ(s->getInt("Bucks"), 150);
  EXPECT_FLOAT_EQ(s->getFloat("Sound"), 0.75f);
  EXPECT_EQ(s->getString("Name"), "Ada");
  EXPECT_FALSE(s->hasKey("Gone"));
  EXPECT_EQ(s->getInt("Missing", 7), 7);
  EXPECT_EQ(s->getInt("Sound", 3), 3) << "a float that is no whole number reads as missing";
  // Only the mistyped read of Sound is logged. Reading a key that was deleted or never written
  // adds no line.
  ASSERT_EQ(platform::headless::LogControl::lines().size(), 1u);
  EXPECT_TRUE(platform::headless::LogControl::contains(
      Log::Level::Warning, "key 'Sound' holds the float 0.75, not an int"));
}

TEST_F(PrefsFile, ADamagedFileIsKeptAsideAndTheGameStartsFromDefaults) {
  {
    std::ofstream f(path(), std::ios::binary);
    f << "this is not a database, just some bytes that fill a page............................";
  }
  auto s = platform::headless::openSqliteStore(path());
  // The damaged file must not stop the open: the store comes up empty, and the old bytes move to a
  // name of their own.
  EXPECT_FALSE(s->hasKey("Bucks"));
  EXPECT_TRUE(fs::exists(path() + ".damaged"));
  EXPECT_EQ(platform::headless::LogControl::lines().size(), 1u);
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Error, "damaged"));
  s->setInt("Bucks", 5);
  // The first store is still open here, so the 5 shows that setInt had already reached the new
  // file. The line count is checked earlier because opening a held store logs a warning of its
  // own.
  auto again = platform::headless::openSqliteStore(path());
  EXPECT_EQ(again->getInt("Bucks"), 5);
}

TEST_F(PrefsFile, AnUnwritableLocationIsReportedOnceAndPlayGoesOnFromMemory) {
  // A regular file where the folder should be: cannot be created, even as root.
  { std::ofstream(dir / "blocker") << "x"; }
  auto s = platform::headless::openSqliteStore((dir / "blocker" / "prefs.db").string());
  // Both writes fail for the same reason, yet the log must end with one line, and the second value
  // must still replace the first in memory.
  s->setInt("Bucks", 10);
  s->setInt("Bucks", 20);
  EXPECT_EQ(s->getInt("Bucks"), 20);
  EXPECT_EQ(platform::headless::LogControl::lines().size(), 1u);
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Error, "cannot be written"));
}

TEST_F(PrefsFile, AStoreLockedAtOpenIsReportedAndNeverWritten) {
  // The temporary store is destroyed at the end of this statement, which frees the file before the
  // holder below locks it.
  platform::headless::openSqliteStore(path())->setInt("Bucks", 4138);
  {
    Raw holder(path());
    // In this mode SQLite keeps its locks when a transaction ends. Without it the lock would be
    // gone as soon as the UPDATE committed.
    holder.exec("PRAGMA locking_mode=EXCLUSIVE");
    // Setting the value to itself is enough of a write to take the lock, and it leaves 4138 in
    // place for the final check.
    holder.exec("UPDATE prefs SET value = value WHERE key = 'Bucks'");
    {
      auto s = platform::headless::openSqliteStore(path(), quick());
      EXPECT_FALSE(s->hasKey("Bucks"));
      EXPECT_TRUE(
          platform::headless::LogControl::contains(Log::Level::Error, "in use by another program"));
      s->setInt("FisrtLaunch", 100);
      // The store could not read 4138, so this 150 is based on defaults. If it were written later,
      // it would replace the player's real value.
      s->setInt("Bucks", 150);
      EXPECT_EQ(s->getInt("Bucks"), 150) << "play goes on from memory";
    }
    // Counted after the store has closed, so the two values that were never written must not bring
    // a second report at closing.
    EXPECT_EQ(platform::headless::LogControl::lines().size(), 1u);
  }
  auto s = platform::headless::openSqliteStore(path());
  EXPECT_EQ(s->getInt("Bucks"), 4138);
  EXPECT_FALSE(s->hasKey("FisrtLaunch"));
}

TEST_F(PrefsFile, AWriteThatFindsTheStoreBusyIsWrittenAtALaterFrame) {
  auto s = platform::headless::openSqliteStore(path(), quick());
  s->setInt("Bucks", 1);
  Raw other(path());
  // Takes the write lock at once, without writing anything. Each write by the store now waits its
  // 50 ms and is then kept as unsaved.
  other.exec("BEGIN IMMEDIATE");
  s->setInt("Bucks", 2);
  s->setString("Name", "Ada");
  EXPECT_EQ(s->getInt("Bucks"), 2);
  EXPECT_EQ(s->unsaved(), (std::vector<std::string>{"Bucks", "Name"}));
  EXPECT_EQ(countLines(Log::Level::Warning), 1u) << "reported once";
  {
    // The app is given the same store, and its step() is what tries the unsaved keys again.
    App app({nullptr, s, 1});
    app.step();  // still held: still unsaved, the frame goes on
    EXPECT_EQ(s->unsaved().size(), 2u);
    // Frees the write lock, so the next frame's attempt can succeed.
    other.exec("ROLLBACK");
    app.step();
  }
  EXPECT_TRUE(s->unsaved().empty());
  // Read through the other connection, so it is the file that holds the 2 and not just the store's
  // memory.
  EXPECT_EQ(other.valueOf("Bucks"), "2");
  EXPECT_EQ(other.valueOf("Name"), "Ada");
  // Neither the failed attempt in the first frame nor the late success adds a warning to the one
  // already given.
  EXPECT_EQ(countLines(Log::Level::Warning), 1u);
  EXPECT_EQ(countLines(Log::Level::Error), 0u);
}

TEST_F(PrefsFile, ClosingReportsWhatStillCouldNotBeSaved) {
  auto s = platform::headless::openSqliteStore(path(), quick());
  Raw other(path());
  other.exec("BEGIN IMMEDIATE");
  s->setInt("Bucks", 2);
  s->setInt("Slot3", 1);
  // The other connection still holds its transaction, so both keys miss their last chance. The
  // error has to name them, in the order they were set.
  s->close();
  EXPECT_TRUE(
      platform::headless::LogControl::contains(Log::Level::Error, "not saved: Bucks, Slot3"));
}

TEST_F(PrefsFile, AFullDiskIsReportedWithSqlitesOwnReason) {
  // No file may grow: every write of the store fails as on a full disk.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Going over the limit raises SIGXFSZ, whose default action ends the process. Ignored, it lets
  // the write fail with an error that SQLite can report.
  signal(SIGXFSZ, SIG_IGN);
  rlimit none = saved;
  // Only the soft limit drops to zero. The hard limit stays, so the old value can be put back
  // without special rights.
  none.rlim_cur = 0;
  setrlimit(RLIMIT_FSIZE, &none);
  auto s = platform::headless::openSqliteStore(path());
  s->setInt("Bucks", 150);
  // The limit applies to the whole process, so it is lifted before the first ASSERT, which could
  // leave the test early with it still in force.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, SIG_DFL);
  ASSERT_EQ(platform::headless::LogControl::lines().size(), 1u);
  // The expected text is taken from SQLite itself, so the check does not depend on its wording.
  EXPECT_TRUE(
      platform::headless::LogControl::contains(Log::Level::Error, sqlite3_errstr(SQLITE_IOERR)))
      << platform::headless::LogControl::lines()[0].text;
  EXPECT_EQ(s->getInt("Bucks"), 150);
}

TEST_F(PrefsFile, RowsThatCannotBeReadAreSkippedAndReadAsMissing) {
  {
    Raw raw(path());
    // The first layout of the table, which let any row in.
    raw.exec("CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value BLOB)");
    // Type 0 is an int, 1 a float and 2 a string; 7 is none of them. Big and Low lie outside the
    // 32-bit range, Low by just one, while Top is the largest value that fits. The NULL key is
    // possible because SQLite lets NULL into a TEXT PRIMARY KEY of an ordinary table.
    raw.exec(
        "INSERT INTO prefs VALUES (NULL, 0, 5), ('Big', 0, 4294967296), ('Low', 0, -2147483649),"
        "('IntAsText', 0, '12'), ('Odd', 7, 1), ('FloatAsText', 1, 'x'), ('Good', 0, 3),"
        "('Top', 0, 2147483647), ('Half', 1, 0.5), ('Name', 2, 'Ada')");
  }
  auto s = platform::headless::openSqliteStore(path());
  for (const char* key : {"Big", "Low", "IntAsText", "Odd", "FloatAsText"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(s->hasKey(key));
    EXPECT_EQ(s->getInt(key, -7), -7);
    EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Warning,
                                                         std::string("key '") + key + "'"));
  }
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Warning, "no key"));
  // Five rows reported by key and one without a key make six. The getInt calls in the loop add
  // none, since a skipped row reads as plainly missing.
  EXPECT_EQ(platform::headless::LogControl::lines().size(), 6u);
  EXPECT_EQ(s->getInt("Good"), 3);
  EXPECT_EQ(s->getInt("Top"), 2147483647);
  EXPECT_FLOAT_EQ(s->getFloat("Half"), 0.5f);
  EXPECT_EQ(s->getString("Name"), "Ada");
}

TEST_F(PrefsFile, TheFirstLayoutIsMigratedKeepingEveryKey) {
  {
    Raw raw(path());
    raw.exec("CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value BLOB)");
    raw.exec("INSERT INTO prefs VALUES ('Bucks', 0, 420), ('Sound', 1, 0.25), ('Name', 2, 'Ada')");
  }
  for (int open = 0; open < 2; ++open) {
    auto s = platform::headless::openSqliteStore(path());
    // The first pass reads 420 from the old layout and writes 421. The second expects 420 + 1 =
    // 421, which shows that an already migrated file opens normally and keeps later writes.
    EXPECT_EQ(s->getInt("Bucks"), 420 + open);
    EXPECT_FLOAT_EQ(s->getFloat("Sound"), 0.25f);
    EXPECT_EQ(s->getString("Name"), "Ada");
    s->setInt("Bucks", 421);
  }
  Raw raw(path());
  EXPECT_EQ(raw.one("PRAGMA user_version"), "2");
  EXPECT_NE(raw.one("SELECT sql FROM sqlite_master WHERE name = 'prefs'").find("WITHOUT ROWID"),
            std::string::npos);
  // An ordinary table with a TEXT primary key carries an automatic index, which would be listed
  // here. WITHOUT ROWID makes the key the table's own order, so only the two tables appear.
  EXPECT_EQ(raw.one("SELECT group_concat(name) FROM sqlite_master"), "prefs,prefs_long")
      << "no key index beside it";
  EXPECT_EQ(raw.one("SELECT count(*) FROM prefs"), "3");
  EXPECT_EQ(raw.valueOf("Bucks"), "421");
  EXPECT_TRUE(platform::headless::LogControl::lines().empty());
}

TEST_F(PrefsFile, ADamagedFileTakesItsWriteAheadLogAside) {
  { std::ofstream(path(), std::ios::binary) << std::string(4096, 'x'); }
  { std::ofstream(path() + "-wal", std::ios::binary) << "frames that were never checkpointed"; }
  // SQLite finds a write-ahead log by its name beside the database. Left in place, the old one
  // would sit next to the new prefs.db as if it belonged to it, so both files have to move
  // together.
  auto s = platform::headless::openSqliteStore(path());
  EXPECT_EQ(slurp(path() + ".damaged-wal"), "frames that were never checkpointed");
  EXPECT_EQ(slurp(path() + ".damaged"), std::string(4096, 'x'));
  s->setInt("Bucks", 5);
  EXPECT_EQ(platform::headless::openSqliteStore(path())->getInt("Bucks"), 5);
}

TEST_F(PrefsFile, TheLogIsCheckpointedAsItGrowsAndOnClose) {
  auto options = platform::headless::SqliteOptions{};
  // Each commit adds at least one page to the log, so the 200 commits of a single round are well
  // past 16 pages.
  options.checkpointPages = 16;
  {
    auto s = platform::headless::openSqliteStore(path(), options);
    // Bursts of writes with quiet moments between them, as in play.
    for (int round = 0; round < 10; ++round) {
      for (int i = 0; i < 200; ++i) s->setInt("Bucks", round * 200 + i);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      // On a busy machine the worker may not have had its turn yet.
      ASSERT_TRUE(platform::headless::checkpointsDone(*s, std::chrono::seconds(10)));
    }
    // 2000 commits of a page each would leave a log of about 2 MB.
    EXPECT_LT(fs::file_size(path() + "-wal"), 1u << 20);
  }
  EXPECT_FALSE(fs::exists(path() + "-wal")) << "fully checkpointed on close";
  // The last write has round 9 and i 199: 9 * 200 + 199 = 1999.
  EXPECT_EQ(platform::headless::openSqliteStore(path())->getInt("Bucks"), 1999);
}

TEST_F(PrefsFile, ABatchCommitsItsKeysTogether) {
  auto s = platform::headless::openSqliteStore(path(), quick());
  std::vector<std::string> heard;
  const Connection listener = s->onChange.connect([&](const std::string& key) {
    heard.push_back(key);
    // Observers hear of a key once all of its batch is in the file.
    EXPECT_TRUE(s->stored("Slot2") && s->stored("CarForSlot2")) << key;
  });
  {
    PrefsStore::Batch batch(*s);
    s->setInt("Slot2", 1);
    s->setInt("CarForSlot2", 4);
    // Inside the batch the observers are silent. They are called when the batch object goes out of
    // scope, in the order the keys were set.
    EXPECT_TRUE(heard.empty());
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"Slot2", "CarForSlot2"}));

  s->onChange.disconnect(listener);
  Raw other(path());
  other.exec("BEGIN IMMEDIATE");
  {
    // This batch ends while the other connection holds the write lock, so its commit fails as a
    // whole and both keys stay unsaved.
    PrefsStore::Batch batch(*s);
    s->setInt("Slot3", 1);
    s->setInt("CarForSlot3", 6);
  }
  other.exec("COMMIT");
  // The COMMIT only freed the lock, and no part of the batch has slipped into the file before
  // retry().
  EXPECT_EQ(other.valueOf("Slot3"), "");
  s->retry();
  EXPECT_EQ(other.valueOf("Slot3"), "1");
  EXPECT_EQ(other.valueOf("CarForSlot3"), "6");
}

// A long string in the key table would be read whole by every write whose
// key search meets it (a 100 MB one made a run twenty times slower): the
// file keeps long strings aside, and moves them there from an older file.
TEST_F(PrefsFile, LongStringsAreKeptOutOfTheKeyTable) {
  const std::string big(300000, 'b'), other(5000, 'o');
  {
    Raw raw(path());
    // Marks the file as the layout before the current one, which is version 2, so that opening it
    // starts the move.
    raw.exec("PRAGMA user_version = 1");
    raw.exec(
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
        "WITHOUT ROWID");
    raw.exec("INSERT INTO prefs VALUES ('Junk', 2, '" + big + "'), ('Bucks', 0, 10)");
  }
  auto longest = [&] {
    // The cast makes length() count bytes rather than characters. Each call opens its own
    // connection and so sees what is committed at that moment.
    return Raw(path()).one("SELECT max(length(CAST(value AS BLOB))) FROM prefs");
  };
  {
    auto s = platform::headless::openSqliteStore(path());
    EXPECT_EQ(s->getString("Junk"), big);
    EXPECT_EQ(s->stored("Junk"), PrefsStore::Value(big));
    EXPECT_LE(std::stoi(longest()), 200) << "moved aside as the file was opened";
    // Four ways for a long string to end: Note stays long, Junk becomes short, Gone is deleted and
    // Flip turns into an int. The last three must also remove their row from prefs_long, which is
    // why the final count is 1, for Note alone.
    s->setString("Note", other);
    s->setString("Junk", "short now");
    s->setString("Gone", other);
    s->deleteKey("Gone");
    s->setString("Flip", other);
    s->setInt("Flip", 3);
    EXPECT_LE(std::stoi(longest()), 200);
  }
  auto s = platform::headless::openSqliteStore(path());
  EXPECT_EQ(s->getString("Note"), other);
  EXPECT_EQ(s->getString("Junk"), "short now");
  EXPECT_FALSE(s->hasKey("Gone"));
  EXPECT_EQ(s->getInt("Flip"), 3);
  EXPECT_EQ(s->getInt("Bucks"), 10);
  EXPECT_EQ(Raw(path()).one("SELECT count(*) FROM prefs_long"), "1") << "nothing left behind";
  EXPECT_TRUE(platform::headless::LogControl::lines().empty());
}

// A key the game reads as an int, stored as a float or a string (by another
// version, or by hand): a whole number is read as that number, and each key
// is warned about once, by name; the next write stores an int.
TEST_F(PrefsFile, AnIntKeyStoredAsAnotherTypeIsWarnedAboutAndReadWhenWhole) {
  {
    Raw raw(path());
    raw.exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
    // The value column has no declared type, so SQLite stores 5000.0 as a float and '5000' as
    // text, just as given. Huge is a whole number but exceeds the int limit of 2147483647, and
    // Spaced fails because of its leading blank.
    raw.exec(
        "INSERT INTO prefs VALUES ('Bucks', 1, 5000.0), ('Gems', 2, '5000'), ('Debt', 2, '-20'),"
        "('Half', 1, 0.5), ('Word', 2, 'lots'), ('Spaced', 2, ' 7'), ('Huge', 1, 3e9)");
  }
  struct Case {
    const char* key;
    int read;
  };
  auto s = platform::headless::openSqliteStore(path());
  for (const Case& c : {Case{"Bucks", 5000}, Case{"Gems", 5000}, Case{"Debt", -20},
                        Case{"Half", -1}, Case{"Word", -1}, Case{"Spaced", -1}, Case{"Huge", -1}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(s->getInt(c.key, -1), c.read);
    // The second read must give the same answer without warning again; the total of 7 for seven
    // keys depends on it.
    EXPECT_EQ(s->getInt(c.key, -1), c.read);
    EXPECT_TRUE(platform::headless::LogControl::contains(
        Log::Level::Warning, std::string("key '") + c.key + "' holds "));
  }
  EXPECT_EQ(countLines(Log::Level::Warning), 7u) << "one warning a key";
  EXPECT_EQ(s->getString("Gems"), "5000") << "read as a string, it is what it is";
  s->setInt("Bucks", 5150);
  // Both halves of the row have to change: the type column to 0 and the value itself to an
  // integer.
  EXPECT_EQ(Raw(path()).one("SELECT type || ':' || typeof(value) FROM prefs WHERE key = 'Bucks'"),
            "0:integer");
}

// A store whose -wal and -shm cannot be made (a read-only folder, a full
// disk; here a link to nowhere in the -shm's place, which stops root too) is played
// from what it holds: no first launch over saved coins, nothing written.
TEST_F(PrefsFile, AGoodStoreThatCannotBeWrittenIsReadAndNeverWritten) {
  {
    auto s = platform::headless::openSqliteStore(path());
    s->setInt("Bucks", 5000);
    s->setInt("FisrtLaunch", 1);
  }
  // A clean close removes the -shm. If it were still there, creating the link under the same name
  // would throw.
  ASSERT_FALSE(fs::exists(path() + "-shm"));
  fs::create_symlink(dir / "no-such-folder" / "shm", path() + "-shm");
  {
    auto s = platform::headless::openSqliteStore(path(), quick());
    EXPECT_EQ(s->getInt("Bucks"), 5000);
    EXPECT_TRUE(s->hasKey("FisrtLaunch"));
    EXPECT_FALSE(s->writable());
    ASSERT_EQ(platform::headless::LogControl::lines().size(), 1u);
    EXPECT_TRUE(
        platform::headless::LogControl::contains(Log::Level::Warning, "nothing will be saved"))
        << platform::headless::LogControl::lines()[0].text;
    s->setInt("Bucks", 5150);
    EXPECT_EQ(s->getInt("Bucks"), 5150) << "play goes on in memory";
  }
  EXPECT_EQ(platform::headless::LogControl::lines().size(), 1u);
  // Removes the link itself, so that SQLite can make its -shm again and the file can be read
  // normally.
  fs::remove(path() + "-shm");
  EXPECT_EQ(Raw(path()).valueOf("Bucks"), "5000");
}

// One copy of the game holds the store for its whole run; another one that
// opens it meanwhile reads it, says once that it will not save, and writes
// nothing. Once the holder is gone the store opens as usual.
TEST_F(PrefsFile, ASecondCopyOfTheGameReadsTheStoreAndWritesNothing) {
  auto first = platform::headless::openSqliteStore(path(), quick());
  first->setInt("Bucks", 700);
  {
    auto second = platform::headless::openSqliteStore(path(), quick());
    EXPECT_EQ(second->getInt("Bucks"), 700);
    EXPECT_FALSE(second->writable());
    ASSERT_EQ(platform::headless::LogControl::lines().size(), 1u);
    EXPECT_EQ(platform::headless::LogControl::lines()[0].level, Log::Level::Warning);
    EXPECT_EQ(platform::headless::LogControl::lines()[0].text,
              "another copy of the game is using " + path() + ": this run will not save");
    second->setInt("Bucks", 9999);
    first->setInt("Bucks", 750);
    // The writes of the two stores alternate, 9999, 750, 10000, so a leak from the second store
    // after the first one's write would show up as something other than 750.
    second->setInt("Bucks", 10000);
  }
  EXPECT_EQ(Raw(path()).valueOf("Bucks"), "750");
  first.reset();
  // Closing the second store with its two unwritten changes must not add to the single warning
  // from its opening.
  EXPECT_EQ(platform::headless::LogControl::lines().size(), 1u);
  auto next = platform::headless::openSqliteStore(path(), quick());
  EXPECT_TRUE(next->writable());
  next->setInt("Bucks", 800);
  EXPECT_EQ(Raw(path()).valueOf("Bucks"), "800");
  EXPECT_EQ(platform::headless::LogControl::lines().size(), 1u);
}

TEST(PrefsMemory, NotifiesEachChange) {
  auto s = PrefsStore::memory();
  std::vector<std::string> seen;
  s->onChange.connect([&](const std::string& k) { seen.push_back(k); });
  s->setInt("A", 1);
  s->deleteKey("A");
  s->deleteKey("A");
  // Three calls give two notices: the set and the first delete. The second delete finds no key and
  // stays silent.
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "A"}));
}

}  // namespace

#include "platform/prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/app.h"
#include "platform/headless/prefs.h"
#include "platform/log.h"

namespace platform {

int PrefsStore::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return otherAsInt(key, it->second, fallback);
}

namespace {

// A float or a string as the warning about its key names it.
std::string shownInWarning(const PrefsStore::Value& v) {
  if (auto* f = std::get_if<float>(&v)) {
    char text[48];
    std::snprintf(text, sizeof text, "the float %g", static_cast<double>(*f));
    return text;
  }
  const std::string& s = std::get<std::string>(v);
  constexpr size_t kShown = 40;  // a stored string may be of any length
  return "the string \"" + s.substr(0, kShown) + (s.size() > kShown ? "...\"" : "\"");
}

}  // namespace

// A key read as an int that holds a float or a string (written by another
// version, or by hand): a whole number is read as such, anything else as the
// fallback, with one warning per key.
int PrefsStore::otherAsInt(const std::string& key, const Value& v, int fallback) const {
  std::optional<int> whole;
  if (auto* f = std::get_if<float>(&v)) {
    if (std::isfinite(*f) && *f == std::trunc(*f) && *f >= -2147483648.0f && *f < 2147483648.0f)
      whole = static_cast<int>(*f);
  } else {
    const std::string& s = std::get<std::string>(v);
    int n = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (!s.empty() && ec == std::errc() && end == s.data() + s.size()) whole = n;
  }
  const int read = whole.value_or(fallback);
  if (warnedAsInt_.insert(key).second)
    Log::warning("preferences key '" + key + "' holds " + shownInWarning(v) +
                 ", not an int; read as " + std::to_string(read));
  return read;
}

float PrefsStore::getFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return fallback;
}

std::string PrefsStore::getString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return fallback;
}

std::optional<PrefsStore::Value> PrefsStore::stored(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void PrefsStore::set(const std::string& key, Value v) {
  values_[key] = std::move(v);
  changed(key);
}

void PrefsStore::deleteKey(const std::string& key) {
  if (values_.erase(key) == 0) return;
  changed(key);
}

void PrefsStore::changed(const std::string& key) {
  persist(key);
  if (batchDepth_ == 0) {
    commit();
    onChange(key);
  } else if (std::find(heard_.begin(), heard_.end(), key) == heard_.end()) {
    heard_.push_back(key);
  }
}

void PrefsStore::endBatch() {
  if (--batchDepth_ > 0) return;
  commit();
  std::vector<std::string> heard;
  heard.swap(heard_);
  for (const auto& key : heard) onChange(key);
}

PrefsStore::Batch::Batch() : Batch(App::current().prefs()) {}
PrefsStore::Batch::Batch(PrefsStore& store) : store_(store) {
  ++store_.batchDepth_;
}
PrefsStore::Batch::~Batch() {
  store_.endBatch();
}

std::shared_ptr<PrefsStore> PrefsStore::memory() {
  return std::make_shared<PrefsStore>();
}

namespace {

using Clock = std::chrono::steady_clock;

// 1: the key table is WITHOUT ROWID (one b-tree, no separate key index).
// 2: long strings are kept aside in a rowid table, "prefs_long", and their
// row in the key table holds type 3 and the id there: a record that spills
// onto overflow pages is read whole at each key comparison that meets it, so
// one large string left in the key table would make every write read it.
constexpr int kSchemaVersion = 2;
// Strings longer than this go aside; below it a row fits in its page.
constexpr size_t kInlineBytes = 200;
constexpr int kLongType = 3;
// Times the checkpoint size past which the log is checkpointed while the
// game keeps writing.
constexpr int kHardLimit = 4;
constexpr const char* kCreateTable =
    "CREATE TABLE %s (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kCreateLong =
    "CREATE TABLE IF NOT EXISTS prefs_long (id INTEGER PRIMARY KEY, value TEXT NOT NULL)";
// A key's row with a long string's text in place of its id.
constexpr const char* kSelectRows =
    "SELECT key, type, CASE WHEN type = 3 THEN (SELECT value FROM prefs_long WHERE id = "
    "prefs.value) ELSE value END FROM prefs";

bool isBusy(int rc) {
  rc &= 0xff;
  return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}
bool isDamaged(int rc) {
  rc &= 0xff;
  return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

struct Statement {
  sqlite3_stmt* st = nullptr;
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(st); }
};

// Values are kept as (key, type, value): 0 int, 1 float, 2 string. A value
// that is not of its row's type reads as missing, with the reason.
std::optional<PrefsStore::Value> decode(sqlite3_stmt* st, int typeColumn, std::string& why) {
  if (sqlite3_column_type(st, typeColumn) != SQLITE_INTEGER) {
    why = "its type is not a number";
    return std::nullopt;
  }
  const int valueColumn = typeColumn + 1;
  const int storage = sqlite3_column_type(st, valueColumn);
  switch (sqlite3_column_int64(st, typeColumn)) {
    case 0: {
      const sqlite3_int64 v = sqlite3_column_int64(st, valueColumn);
      if (storage != SQLITE_INTEGER) {
        why = "an int stored as something else";
        return std::nullopt;
      }
      if (v < INT_MIN || v > INT_MAX) {
        why = "an int outside the 32-bit range";
        return std::nullopt;
      }
      return static_cast<int>(v);
    }
    case 1:
      if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) {
        why = "a float stored as something else";
        return std::nullopt;
      }
      return static_cast<float>(sqlite3_column_double(st, valueColumn));
    case 2:
    case kLongType:
      if (storage != SQLITE_TEXT) {
        why = "a string stored as something else";
        return std::nullopt;
      }
      return std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, valueColumn)),
                         static_cast<size_t>(sqlite3_column_bytes(st, valueColumn)));
    default: why = "an unknown type"; return std::nullopt;
  }
}

// Checkpoints the write-ahead log on its own thread and connection, so that
// no write of the game waits for one.
class Checkpointer {
 public:
  // A checkpoint waits for the game to stop writing this long: one that runs
  // beside the writes contends with them and cannot let the log restart.
  static constexpr std::chrono::milliseconds kQuiet{20};

  Checkpointer(std::string path, int hardLimitPages)
      : path_(std::move(path)), hardLimit_(hardLimitPages), thread_([this] { run(); }) {}
  ~Checkpointer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // After each commit that leaves the log past its size. Cheap while a
  // checkpoint is already asked for: no lock, no wake-up.
  void request(int pages) {
    lastCommit_ = Clock::now().time_since_epoch().count();
    pages_ = pages;
    if (wanted_.exchange(true)) return;
    { std::lock_guard lock(mutex_); }
    wake_.notify_one();
  }

  bool waitDone(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return done_.wait_for(lock, limit, [this] { return !wanted_ || stop_; });
  }

 private:
  bool quiet() const {
    const auto since = Clock::now().time_since_epoch().count() - lastCommit_.load();
    return since >= std::chrono::duration_cast<Clock::duration>(kQuiet).count() ||
           pages_.load() >= hardLimit_;
  }

  void run() {
    sqlite3* db = nullptr;
    std::unique_lock lock(mutex_);
    while (true) {
      wake_.wait(lock, [this] { return wanted_ || stop_; });
      while (!stop_ && !quiet()) wake_.wait_for(lock, kQuiet);
      if (stop_) break;
      lock.unlock();
      // A connection knows the file is in WAL mode once it has read it.
      if (!db &&
          (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
           sqlite3_exec(db, "SELECT 1 FROM sqlite_master", nullptr, nullptr, nullptr) !=
               SQLITE_OK)) {
        sqlite3_close(db);
        db = nullptr;
      }
      // Passive: it takes no lock a writer needs and never waits. Frames
      // written meanwhile are left for the next round, even with no new
      // request: the log restarts only once all of it is in the file.
      int frames = 0, copied = 0;
      const int rc =
          db ? sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied)
             : SQLITE_CANTOPEN;
      // A busy or failed round is tried again after a pause, not dropped
      // until the next commit.
      const bool failed = rc != SQLITE_OK;
      wanted_ = failed || copied < frames;
      lock.lock();
      done_.notify_all();
      if (failed) wake_.wait_for(lock, 5 * kQuiet, [this] { return stop_; });
    }
    lock.unlock();
    sqlite3_close(db);
  }

  std::string path_;
  int hardLimit_;  // pages past which the log is checkpointed, quiet or not
  std::atomic<Clock::rep> lastCommit_{0};
  std::atomic<int> pages_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::atomic<bool> wanted_{false};
  bool stop_ = false;
  std::thread thread_;  // last: it starts once the rest is built
};

class SqlitePrefs final : public PrefsStore {
 public:
  enum class Opened { Ready, Damaged };

  SqlitePrefs(std::string path, headless::SqliteOptions options)
      : path_(std::move(path)), options_(options) {}
  ~SqlitePrefs() override {
    close();
    unlock();
  }

  // Damaged when the file is not a readable store; otherwise ready, or
  // reported and kept in memory only.
  Opened open() {
    std::error_code ec;
    auto dir = std::filesystem::path(path_).parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    if (!lock()) {
      // Two copies that both wrote would each undo the other's coins.
      readOnly(false);
      Log::warning("another copy of the game is using " + path_ + ": this run will not save");
      return Opened::Ready;
    }
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      notWritable(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
      return Opened::Ready;
    }
    // Until it is known to be a store, closing must not checkpoint (or drop)
    // a log that may belong to a damaged file.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_handler(db_, &SqlitePrefs::onBusy, this);
    deadline_ = Clock::now() + options_.lockWait;
    int version = 0;
    // Small pages for a new file: a write logs a frame of one page. (A file
    // that holds pages already keeps its size.)
    rc = exec("PRAGMA page_size=1024");
    if (rc == SQLITE_OK) rc = exec("PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK) rc = exec("PRAGMA synchronous=NORMAL");
    // The worker checkpoints instead, so a write never pays for one.
    if (rc == SQLITE_OK) rc = exec("PRAGMA wal_autocheckpoint=0");
    if (rc == SQLITE_OK) rc = userVersion(version);
    if (rc == SQLITE_OK) rc = readAll();
    if (rc == SQLITE_OK && version < kSchemaVersion) rc = migrate(version);
    if (rc == SQLITE_OK) rc = prepareWrites();
    deadline_ = {};
    if (rc == SQLITE_OK) {
      sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
      sqlite3_wal_hook(db_, &SqlitePrefs::onWal, this);
      return Opened::Ready;
    }
    if (isDamaged(rc)) return Opened::Damaged;
    if (isBusy(rc)) {
      Log::error("preferences store '" + path_ +
                 "' is in use by another program; playing from memory, nothing is written to it");
      closeDb();
    } else {
      notWritable(sqlite3_errmsg(db_));
    }
    return Opened::Ready;
  }

  // The run holds the file with an advisory lock on it from open to the end;
  // the system frees it when the process dies, so a killed run never blocks
  // the next. False when another process holds it.
  bool lock() {
    lockFd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd_ < 0) lockFd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (lockFd_ < 0) return true;  // nothing there to hold, and nothing can be made
    return ::flock(lockFd_, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
  }
  // Closing any descriptor of the file drops SQLite's own locks on it, so
  // this one goes only after SQLite's connections.
  void unlock() {
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
  }

  // What the file holds, read through a connection of its own that writes
  // nothing (not even the -wal and -shm files, where those cannot be made:
  // then the file is read as it lies). False when there was no store to read.
  bool readOnly(bool asItLies) {
    closeDb();
    if (loaded_) return true;  // read before the write that failed
    for (const bool immutable : {false, true}) {
      if (immutable && !asItLies) break;
      // A URI, so that "immutable" can be asked for: the path is escaped.
      std::string uri = "file:";
      for (const char c : path_) {
        if (c == '%' || c == '?' || c == '#') {
          char hex[4];
          std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
          uri += hex;
        } else {
          uri += c;
        }
      }
      if (immutable) uri += "?immutable=1";
      int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
      if (rc == SQLITE_OK) {
        sqlite3_busy_handler(db_, &SqlitePrefs::onBusy, this);
        deadline_ = Clock::now() + options_.lockWait;
        rc = readAll();
        deadline_ = {};
      }
      sqlite3_close(db_);
      db_ = nullptr;
      if (rc == SQLITE_OK) return loaded_;  // false: no key table
    }
    return false;
  }

  // A store that cannot be written is still played from what it holds (a
  // read-only folder, a full disk): nothing is saved, but no saved coins are
  // hidden behind a first launch.
  void notWritable(const std::string& why) {
    if (!readOnly(true)) return unusable(why.c_str());
    Log::warning("preferences store '" + path_ + "' cannot be written (" + why +
                 "); playing from what it holds, nothing will be saved");
  }

  void closeDb() {
    checkpointer_.reset();
    for (sqlite3_stmt** st : {&upsert_, &remove_, &insertLong_, &removeLong_, &begin_, &commit_}) {
      sqlite3_finalize(*st);
      *st = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    pending_.clear();
  }

  std::optional<Value> stored(const std::string& key) const override {
    if (!db_) return std::nullopt;
    Statement q;
    const std::string sql = std::string(kSelectRows) + " WHERE key = ?";
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &q.st, nullptr) != SQLITE_OK) return std::nullopt;
    sqlite3_bind_text(q.st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(q.st) != SQLITE_ROW) return std::nullopt;
    std::string why;
    return decode(q.st, 1, why);
  }

  bool writable() const override { return db_ != nullptr; }
  bool checkpointsDone(std::chrono::milliseconds limit) {
    return !checkpointer_ || checkpointer_->waitDone(limit);
  }
  std::vector<std::string> unsaved() const override { return pending_; }

  void retry() override {
    if (!pending_.empty()) commit();
  }

  void close() override {
    if (!db_) return;
    deadline_ = Clock::now() + options_.closeWait;
    if (!pending_.empty()) commit();
    if (!pending_.empty()) {
      std::string keys;
      for (const auto& key : pending_) keys += (keys.empty() ? "" : ", ") + key;
      Log::error("preferences store '" + path_ +
                 "' is still in use by another program; not saved: " + keys);
    }
    if (db_) {
      checkpointer_.reset();
      sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    }
    closeDb();
  }

 protected:
  void persist(const std::string& key) override {
    if (db_ && std::find(pending_.begin(), pending_.end(), key) == pending_.end())
      pending_.push_back(key);
  }

  void commit() override {
    if (!db_ || pending_.empty()) return;
    // One key is one statement, atomic on its own, unless its string goes
    // aside (or went before).
    const bool together = pending_.size() > 1 || spansStatements(pending_[0]);
    int rc = together ? run(begin_) : SQLITE_OK;
    for (size_t i = 0; i < pending_.size() && rc == SQLITE_OK; ++i) rc = write(pending_[i]);
    if (rc == SQLITE_OK && together) rc = run(commit_);
    if (rc == SQLITE_OK) {
      for (const std::string& key : pending_) {
        auto it = values().find(key);
        if (it != values().end() && isLong(it->second))
          longInFile_.insert(key);
        else
          longInFile_.erase(key);
      }
      pending_.clear();
      return;
    }
    const std::string why = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
    if (!isBusy(rc)) return unusable(why.c_str());
    if (busyReported_) return;
    busyReported_ = true;
    Log::warning("preferences store '" + path_ +
                 "' is busy (another program holds it); changes are written once it is free");
  }

 private:
  static int onBusy(void* self, int) {
    if (Clock::now() >= static_cast<SqlitePrefs*>(self)->deadline_) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return 1;
  }
  static int onWal(void* self, sqlite3*, const char*, int pages) {
    auto* store = static_cast<SqlitePrefs*>(self);
    const int size = store->options_.checkpointPages;
    if (pages >= size) {
      if (!store->checkpointer_)
        store->checkpointer_ = std::make_unique<Checkpointer>(store->path_, size * kHardLimit);
      store->checkpointer_->request(pages);
    }
    return SQLITE_OK;
  }

  int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
  int exec(const std::string& sql) { return exec(sql.c_str()); }
  static int run(sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  int userVersion(int& version) {
    Statement q;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &q.st, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(q.st);
    if (rc != SQLITE_ROW) return rc;
    version = sqlite3_column_int(q.st, 0);
    return SQLITE_OK;
  }

  int hasTable(bool& found, const char* name = "prefs") {
    Statement q;
    int rc = sqlite3_prepare_v2(
        db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", -1, &q.st, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_bind_text(q.st, 1, name, -1, SQLITE_STATIC);
    rc = sqlite3_step(q.st);
    found = rc == SQLITE_ROW;
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  // Rows that cannot be read as a key, a type and a value of that type are
  // skipped, one log line each.
  int readAll() {
    bool found = false;
    int rc = hasTable(found);
    if (rc != SQLITE_OK || !found) return rc;
    bool aside = false;  // a store of the second layout or later
    rc = hasTable(aside, "prefs_long");
    if (rc != SQLITE_OK) return rc;
    Statement q;
    rc = sqlite3_prepare_v2(db_, aside ? kSelectRows : "SELECT key, type, value FROM prefs", -1,
                            &q.st, nullptr);
    if (rc != SQLITE_OK) return rc;
    std::vector<std::pair<std::string, Value>> rows;
    while ((rc = sqlite3_step(q.st)) == SQLITE_ROW) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(q.st, 0));
      std::string why;
      std::optional<Value> value;
      if (!key)
        why = "it has no key";
      else if (sqlite3_column_type(q.st, 0) != SQLITE_TEXT)
        why = "its key is not text";
      else
        value = decode(q.st, 1, why);
      if (value) {
        if (aside && sqlite3_column_int(q.st, 1) == kLongType) longInFile_.insert(key);
        rows.emplace_back(key, std::move(*value));
      } else {
        Log::warning("preferences store '" + path_ + "': a row " +
                     (key ? "of key '" + std::string(key) + "' " : std::string()) + "is skipped (" +
                     why + "); the key reads as missing");
      }
    }
    if (rc != SQLITE_DONE) return rc;
    for (auto& [key, value] : rows) load(std::move(key), std::move(value));
    loaded_ = true;
    return SQLITE_OK;
  }

  // To the current layout, in one transaction that keeps every key: from the
  // first one (a rowid table with a separate key index), and with long
  // strings moved aside. readAll has just looked for the key table: loaded_ says
  // whether it is there.
  int migrate(int version) {
    const bool found = loaded_;
    int rc = exec("BEGIN IMMEDIATE");
    if (rc == SQLITE_OK && version < 1) {
      char create[160];
      std::snprintf(create, sizeof create, kCreateTable, found ? "prefs_next" : "prefs");
      rc = exec(create);
      if (rc == SQLITE_OK && found) {
        rc = exec(
            "INSERT OR REPLACE INTO prefs_next SELECT key, type, value FROM prefs "
            "WHERE key IS NOT NULL");
        if (rc == SQLITE_OK) rc = exec("DROP TABLE prefs");
        if (rc == SQLITE_OK) rc = exec("ALTER TABLE prefs_next RENAME TO prefs");
      }
    }
    std::vector<std::string> moved;
    if (rc == SQLITE_OK) rc = exec(kCreateLong);
    if (rc == SQLITE_OK) rc = moveLongStringsAside(moved);
    if (rc == SQLITE_OK) rc = exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
    if (rc == SQLITE_OK) rc = exec("COMMIT");
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) {
      const int failed = sqlite3_errcode(db_);
      exec("ROLLBACK");
      return failed;
    }
    if (rc == SQLITE_OK) longInFile_.insert(moved.begin(), moved.end());
    return rc;
  }

  int moveLongStringsAside(std::vector<std::string>& moved) {
    Statement find, copy, point;
    int rc = sqlite3_prepare_v2(db_,
                                "SELECT key FROM prefs WHERE type = 2 AND typeof(value) = 'text' "
                                "AND length(CAST(value AS BLOB)) > ?",
                                -1, &find.st, nullptr);
    if (rc == SQLITE_OK)
      rc = sqlite3_prepare_v2(
          db_, "INSERT INTO prefs_long (value) SELECT value FROM prefs WHERE key = ?", -1, &copy.st,
          nullptr);
    if (rc == SQLITE_OK)
      rc = sqlite3_prepare_v2(db_, "UPDATE prefs SET type = 3, value = ? WHERE key = ?", -1,
                              &point.st, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_bind_int64(find.st, 1, static_cast<sqlite3_int64>(kInlineBytes));
    while ((rc = sqlite3_step(find.st)) == SQLITE_ROW)
      moved.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(find.st, 0)));
    if (rc != SQLITE_DONE) return rc;
    for (const std::string& key : moved) {
      sqlite3_bind_text(copy.st, 1, key.c_str(), -1, SQLITE_STATIC);
      rc = run(copy.st);
      if (rc != SQLITE_OK) return rc;
      sqlite3_bind_int64(point.st, 1, sqlite3_last_insert_rowid(db_));
      sqlite3_bind_text(point.st, 2, key.c_str(), -1, SQLITE_STATIC);
      rc = run(point.st);
      if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
  }

  int prepareWrites() {
    struct Sql {
      sqlite3_stmt** st;
      const char* text;
    };
    for (const Sql& s :
         {Sql{&upsert_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?, ?, ?)"},
          Sql{&remove_, "DELETE FROM prefs WHERE key = ?"},
          Sql{&insertLong_, "INSERT INTO prefs_long (value) VALUES (?)"},
          Sql{&removeLong_,
              "DELETE FROM prefs_long WHERE id = (SELECT value FROM prefs WHERE key = ? AND "
              "type = 3)"},
          Sql{&begin_, "BEGIN IMMEDIATE"}, Sql{&commit_, "COMMIT"}}) {
      const int rc = sqlite3_prepare_v2(db_, s.text, -1, s.st, nullptr);
      if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
  }

  bool isLong(const Value& v) const {
    auto* s = std::get_if<std::string>(&v);
    return s && s->size() > kInlineBytes;
  }
  // Whether writing the key takes more than one statement: a long string
  // now, or one in the file before.
  bool spansStatements(const std::string& key) const {
    auto it = values().find(key);
    return longInFile_.count(key) || (it != values().end() && isLong(it->second));
  }

  int write(const std::string& key) {
    auto it = values().find(key);
    if (longInFile_.count(key)) {
      sqlite3_bind_text(removeLong_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
      const int rc = run(removeLong_);
      if (rc != SQLITE_OK) return rc;
    }
    if (it == values().end()) {
      sqlite3_bind_text(remove_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
      return run(remove_);
    }
    const Value& v = it->second;
    sqlite3_bind_text(upsert_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(v.index()));
    if (auto* i = std::get_if<int>(&v)) {
      sqlite3_bind_int(upsert_, 3, *i);
    } else if (auto* f = std::get_if<float>(&v)) {
      sqlite3_bind_double(upsert_, 3, *f);
    } else if (isLong(v)) {
      const std::string& s = std::get<std::string>(v);
      sqlite3_bind_text(insertLong_, 1, s.c_str(), static_cast<int>(s.size()), SQLITE_STATIC);
      const int rc = run(insertLong_);
      if (rc != SQLITE_OK) return rc;
      sqlite3_bind_int(upsert_, 2, kLongType);
      sqlite3_bind_int64(upsert_, 3, sqlite3_last_insert_rowid(db_));
    } else {
      const std::string& s = std::get<std::string>(v);
      sqlite3_bind_text(upsert_, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    return run(upsert_);
  }

  // Once per store: play goes on from memory.
  void unusable(const char* why) {
    Log::error("preferences store '" + path_ + "' cannot be written (" + why +
               "); changes are kept in memory only");
    closeDb();
  }

  std::string path_;
  headless::SqliteOptions options_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* insertLong_ = nullptr;
  sqlite3_stmt* removeLong_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  std::vector<std::string> pending_;  // written in memory, not yet in the file
  Clock::time_point deadline_{};      // how long a lock is waited for; none during play
  bool busyReported_ = false;
  std::unique_ptr<Checkpointer> checkpointer_;
  int lockFd_ = -1;                   // the advisory lock that keeps other copies of the game out
  bool loaded_ = false;               // the file's rows are in memory
  std::set<std::string> longInFile_;  // keys whose string the file keeps aside
};

// Moves the file aside with its write-ahead log, log first: a log left
// behind would be replayed into the fresh store.
bool moveAside(const std::string& path, const std::string& aside, std::error_code& ec) {
  namespace fs = std::filesystem;
  std::vector<const char*> moved;
  for (const char* suffix : {"-wal", "-shm", ""}) {
    const std::string from = path + suffix;
    if (*suffix && !fs::exists(from, ec)) continue;
    fs::rename(from, aside + suffix, ec);
    if (ec) {
      std::error_code ignored;
      for (const char* back : moved) fs::rename(aside + back, path + back, ignored);
      return false;
    }
    moved.push_back(suffix);
  }
  return true;
}

}  // namespace

bool headless::checkpointsDone(PrefsStore& store, std::chrono::milliseconds limit) {
  auto* file = dynamic_cast<SqlitePrefs*>(&store);
  return !file || file->checkpointsDone(limit);
}

std::shared_ptr<PrefsStore> headless::openSqliteStore(const std::string& path,
                                                      headless::SqliteOptions options) {
  auto store = std::make_shared<SqlitePrefs>(path, options);
  if (store->open() == SqlitePrefs::Opened::Ready) return store;

  store->closeDb();
  std::error_code ec;
  auto taken = [&ec](const std::string& name) {
    return std::filesystem::exists(name, ec) || std::filesystem::exists(name + "-wal", ec);
  };
  std::string aside = path + ".damaged";
  for (int n = 1; taken(aside); ++n) aside = path + ".damaged." + std::to_string(n);
  if (!moveAside(path, aside, ec)) {
    // Left where it is, it must not be written over: play goes on from memory.
    Log::error("preferences store '" + path + "' is damaged and cannot be moved aside (" +
               ec.message() + "); starting from defaults, changes are kept in memory only");
    return std::make_shared<SqlitePrefs>(path, options);
  }
  Log::error("preferences store '" + path + "' is damaged; kept aside as '" + aside +
             "', starting from defaults");
  auto fresh = std::make_shared<SqlitePrefs>(path, options);
  if (fresh->open() == SqlitePrefs::Opened::Damaged) fresh->closeDb();
  return fresh;
}

// Prefs ---------------------------------------------------------------------------

int Prefs::getInt(const std::string& key, int fallback) {
  return App::current().prefs().getInt(key, fallback);
}
float Prefs::getFloat(const std::string& key, float fallback) {
  return App::current().prefs().getFloat(key, fallback);
}
std::string Prefs::getString(const std::string& key, const std::string& fallback) {
  return App::current().prefs().getString(key, fallback);
}
bool Prefs::hasKey(const std::string& key) {
  return App::current().prefs().hasKey(key);
}
void Prefs::setInt(const std::string& key, int v) {
  App::current().prefs().setInt(key, v);
}
void Prefs::setFloat(const std::string& key, float v) {
  App::current().prefs().setFloat(key, v);
}
void Prefs::setString(const std::string& key, std::string v) {
  App::current().prefs().setString(key, std::move(v));
}
void Prefs::deleteKey(const std::string& key) {
  App::current().prefs().deleteKey(key);
}

}  // namespace platform

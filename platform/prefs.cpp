#include "platform/prefs.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "platform/app.h"
#include "platform/log.h"

namespace platform {

int PrefsStore::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return fallback;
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

void PrefsStore::set(const std::string& key, Value v) {
  auto& slot = values_[key];
  slot = std::move(v);
  persist(key, &slot);
  if (onChange) onChange(key);
}

void PrefsStore::deleteKey(const std::string& key) {
  if (values_.erase(key) == 0) return;
  persist(key, nullptr);
  if (onChange) onChange(key);
}

std::shared_ptr<PrefsStore> PrefsStore::memory() {
  return std::make_shared<PrefsStore>();
}

namespace {

// Values are kept as (key, type, value): 0 int, 1 float, 2 string.
class SqlitePrefs final : public PrefsStore {
 public:
  explicit SqlitePrefs(std::string path) : path_(std::move(path)) {}
  ~SqlitePrefs() override {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    if (db_) sqlite3_close(db_);
  }

  bool open() {
    std::error_code ec;
    auto dir = std::filesystem::path(path_).parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
      reportWriteFailure(db_ ? sqlite3_errmsg(db_) : "cannot open");
      closeDb();
      return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    return true;
  }

  // false when the file is not a readable store.
  bool readAll() {
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL")) {
      // A read-only location cannot switch to WAL; reading still works.
      if (isCorrupt()) return false;
    }
    if (!exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, "
              "value BLOB)")) {
      if (isCorrupt()) return false;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &st, nullptr) !=
        SQLITE_OK)
      return !isCorrupt();
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      switch (sqlite3_column_int(st, 1)) {
        case 0: load(key, sqlite3_column_int(st, 2)); break;
        case 1: load(key, static_cast<float>(sqlite3_column_double(st, 2))); break;
        default: {
          const unsigned char* t = sqlite3_column_text(st, 2);
          load(key, std::string(t ? reinterpret_cast<const char*>(t) : ""));
        }
      }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return !isCorrupt();
    return true;
  }

  void closeDb() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    upsert_ = remove_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
  }

 protected:
  void persist(const std::string& key, const Value* v) override {
    if (!db_) return;
    int rc;
    if (v) {
      if (!upsert_ && sqlite3_prepare_v2(
                          db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?, ?, ?)",
                          -1, &upsert_, nullptr) != SQLITE_OK)
        return reportWriteFailure(sqlite3_errmsg(db_));
      sqlite3_bind_text(upsert_, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(upsert_, 2, static_cast<int>(v->index()));
      if (auto* i = std::get_if<int>(v))
        sqlite3_bind_int(upsert_, 3, *i);
      else if (auto* f = std::get_if<float>(v))
        sqlite3_bind_double(upsert_, 3, *f);
      else
        sqlite3_bind_text(upsert_, 3, std::get<std::string>(*v).c_str(), -1, SQLITE_TRANSIENT);
      rc = sqlite3_step(upsert_);
      sqlite3_reset(upsert_);
    } else {
      if (!remove_ && sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?", -1, &remove_,
                                         nullptr) != SQLITE_OK)
        return reportWriteFailure(sqlite3_errmsg(db_));
      sqlite3_bind_text(remove_, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      rc = sqlite3_step(remove_);
      sqlite3_reset(remove_);
    }
    if (rc != SQLITE_DONE) reportWriteFailure(sqlite3_errmsg(db_));
  }

 private:
  bool exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  bool isCorrupt() const {
    int rc = sqlite3_errcode(db_);
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
  }
  void reportWriteFailure(const char* why) {
    // Once per store: the game goes on from memory.
    if (writeFailed_) return;
    writeFailed_ = true;
    Log::error("preferences store '" + path_ + "' cannot be written (" + why +
               "); changes are kept in memory only");
  }

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  bool writeFailed_ = false;
};

}  // namespace

std::shared_ptr<PrefsStore> PrefsStore::openSqlite(const std::string& path) {
  auto store = std::make_shared<SqlitePrefs>(path);
  if (!store->open()) return store;
  if (store->readAll()) return store;

  store->closeDb();
  std::error_code ec;
  std::string aside = path + ".damaged";
  for (int n = 1; std::filesystem::exists(aside, ec); ++n)
    aside = path + ".damaged." + std::to_string(n);
  std::filesystem::rename(path, aside, ec);
  if (ec) {
    // Left where it is, it must not be written over: play goes on from memory.
    Log::error("preferences store '" + path + "' is damaged and cannot be moved aside (" +
               ec.message() + "); starting from defaults, changes are kept in memory only");
    return std::make_shared<SqlitePrefs>(path);
  }
  for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(path + suffix, ec);
  Log::error("preferences store '" + path + "' is damaged; kept aside as '" + aside +
             "', starting from defaults");
  auto fresh = std::make_shared<SqlitePrefs>(path);
  if (fresh->open() && !fresh->readAll()) fresh->closeDb();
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

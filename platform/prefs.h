#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace platform {

// The persistent key-value store. Reads come from memory; every write goes
// through to the backend before the call returns.
class PrefsStore {
 public:
  using Value = std::variant<int, float, std::string>;
  virtual ~PrefsStore() = default;

  static std::shared_ptr<PrefsStore> memory();
  // A damaged file is moved aside (reported once) and the store starts empty;
  // a store that cannot be written logs the error and goes on from memory.
  static std::shared_ptr<PrefsStore> openSqlite(const std::string& path);

  int getInt(const std::string& key, int fallback = 0) const;
  float getFloat(const std::string& key, float fallback = 0) const;
  std::string getString(const std::string& key, const std::string& fallback = "") const;
  bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
  void setInt(const std::string& key, int v) { set(key, v); }
  void setFloat(const std::string& key, float v) { set(key, v); }
  void setString(const std::string& key, std::string v) { set(key, std::move(v)); }
  void deleteKey(const std::string& key);
  const std::map<std::string, Value>& values() const { return values_; }

  // Observer of every change (the runner's trace).
  std::function<void(const std::string& key)> onChange;

 protected:
  void load(std::string key, Value v) { values_[std::move(key)] = std::move(v); }
  virtual void persist(const std::string& /*key*/, const Value* /*valueOrNullForDelete*/) {}

 private:
  void set(const std::string& key, Value v);
  std::map<std::string, Value> values_;
};

// The store of the running app.
class Prefs {
 public:
  static int getInt(const std::string& key, int fallback = 0);
  static float getFloat(const std::string& key, float fallback = 0);
  static std::string getString(const std::string& key, const std::string& fallback = "");
  static bool hasKey(const std::string& key);
  static void setInt(const std::string& key, int v);
  static void setFloat(const std::string& key, float v);
  static void setString(const std::string& key, std::string v);
  static void deleteKey(const std::string& key);
};

}  // namespace platform

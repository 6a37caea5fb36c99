#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/signal.h"

namespace platform {

// The persistent key-value store. Reads come from memory; every write is
// committed to the backend before the call returns, except while another
// program holds the file locked: then the key stays unsaved and is written
// at a later frame, never blocking one. Another copy of the game never gets
// that far: a file store is held by one process for its whole run.
class PrefsStore {
 public:
  using Value = std::variant<int, float, std::string>;
  virtual ~PrefsStore() = default;

  static std::shared_ptr<PrefsStore> memory();

  // A float or a string under the key reads as the whole number it holds
  // (5000.0, "5000"), else as the fallback, with a warning naming the key.
  int getInt(const std::string& key, int fallback = 0) const;
  float getFloat(const std::string& key, float fallback = 0) const;
  std::string getString(const std::string& key, const std::string& fallback = "") const;
  bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
  void setInt(const std::string& key, int v) { set(key, v); }
  void setFloat(const std::string& key, float v) { set(key, v); }
  void setString(const std::string& key, std::string v) { set(key, std::move(v)); }
  void deleteKey(const std::string& key);
  const std::map<std::string, Value>& values() const { return values_; }

  // What the backend holds for a key (the memory store: the value itself).
  virtual std::optional<Value> stored(const std::string& key) const;
  // Whether writes reach a backend (false once a file store plays from memory).
  virtual bool writable() const { return true; }
  // Keys written in memory that the backend does not hold yet.
  virtual std::vector<std::string> unsaved() const { return {}; }
  // Tries the unsaved keys again; the app calls it once a frame.
  virtual void retry() {}
  // One last bounded attempt to save, reporting what could not be; later
  // writes stay in memory.
  virtual void close() {}

  // Writes made while a batch is open are committed together, all or nothing,
  // when the outermost batch closes; observers hear of them then.
  class Batch {
   public:
    Batch();  // on the running app's store
    explicit Batch(PrefsStore& store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    PrefsStore& store_;
  };

  // Observer of every committed change (the runner's trace).
  Signal<const std::string&> onChange;

 protected:
  void load(std::string key, Value v) { values_[std::move(key)] = std::move(v); }
  // Marks a key changed in memory (absent from values() once deleted).
  virtual void persist(const std::string& /*key*/) {}
  // Writes what persist marked, in one transaction.
  virtual void commit() {}

 private:
  void set(const std::string& key, Value v);
  int otherAsInt(const std::string& key, const Value& v, int fallback) const;
  // Saves a key changed in memory (at once, or at the batch's end) and tells
  // the observers.
  void changed(const std::string& key);
  void endBatch();
  std::map<std::string, Value> values_;
  int batchDepth_ = 0;
  std::vector<std::string> heard_;             // changes of the open batch, told at its end
  mutable std::set<std::string> warnedAsInt_;  // keys of another type read as ints
};

// The store of the running app.
class Prefs {
 public:
  using Batch = PrefsStore::Batch;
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

#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/prefs.h"

namespace platform::headless {

// The headless backend's store: an SQLite file, written through before each
// call returns.
struct SqliteOptions {
  // Real time that opening waits for a file another program holds locked.
  std::chrono::milliseconds lockWait{3000};
  // Real time that closing waits to save what is still unsaved.
  std::chrono::milliseconds closeWait{2000};
  // Size of the write-ahead log, in pages, past which a worker checkpoints it.
  int checkpointPages = 256;
};
// A damaged file is moved aside (reported once) and the store starts empty;
// a store that cannot be written, or that stays locked while it opens, is
// reported once and play goes on from memory without ever writing it (from
// what the file holds, where it can be read). A file another copy of the
// game holds (an advisory lock, freed when that process dies) is read and
// never written, with one warning.
std::shared_ptr<PrefsStore> openSqliteStore(const std::string& path, SqliteOptions options = {});

// Waits up to `limit` of real time until no checkpoint of the store's log is
// asked for or running; true when caught up (at once for a store with no log).
bool checkpointsDone(PrefsStore& store, std::chrono::milliseconds limit);

}  // namespace platform::headless

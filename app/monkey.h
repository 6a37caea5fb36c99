#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/script.h"
#include "platform/fwd.h"

namespace runner {

class Trace;

// Random play: N actions chosen among what the current scene offers (tap a
// button a finger can reach; press and release a hold button; walk or
// drive toward an active object; wait a little), each traced as the script
// line it is. Between its frames it checks that the wallet and the store
// agree, that no slowed time stays unexplained and that nothing logs an
// error; a broken invariant fails the run, naming the action.
class Monkey {
 public:
  // Real time a time scale other than 1 may last with nothing shown that explains it.
  static constexpr double kUnexplainedSlowdown = 10;

  Monkey(int actions, std::uint64_t seed, Trace& trace);
  ~Monkey();
  Monkey(const Monkey&) = delete;
  Monkey& operator=(const Monkey&) = delete;

  // Starts and polls actions like a script player; Unmet once an invariant
  // breaks. Done once every action is done.
  Progress poll(platform::App& app);
  // Checks what must hold after each frame.
  Progress check(platform::App& app);
  bool finished() const { return done_ >= actions_ && !current_; }
  // "monkey action N (LINE)" of the action in play, for messages.
  std::string describe() const;

 private:
  std::string choose(platform::App& app);
  std::uint64_t next();
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

  int actions_;
  int done_ = 0;
  std::uint64_t state_;
  Trace& trace_;
  std::unique_ptr<Action> current_;
  std::string line_;
  std::vector<std::string> queued_;  // lines that must follow: a press's wait and release
  std::vector<std::string> held_;    // buttons held under a panel, released once reachable
  bool attached_ = false;
  std::string broken_;  // an invariant that broke, heard between frames
  long long balance_ = 0;
  int errors_ = 0;
  std::optional<double> slowSince_;
  double startedAt_ = 0;  // of the action in play
  int idle_ = 0;          // actions in a row with nothing but waiting to do
};

}  // namespace runner

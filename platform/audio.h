#pragma once

#include <string>

#include "platform/app.h"

namespace platform {

// State only: nothing is heard. A source started (or left playing) while the
// listener's global pause is on reads as not playing until the pause lifts,
// unless it is exempt (ignoreListenerPause).
class AudioSource : public Component {
 public:
  std::string clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;
  bool ignoreListenerPause = false;

  void awake() override;
  void play();
  void pause();
  void unPause();  // resumes a paused source only
  void stop();
  bool isPlaying() const;
  // Set playing by play (not paused or stopped), ignoring the global pause.
  bool started() const { return state_ == State::Playing; }

 private:
  enum class State { Stopped, Playing, Paused } state_ = State::Stopped;
};

// Per run of the app: not paused, volume 1.
class AudioListener {
 public:
  static bool pause();
  static void setPause(bool paused);
  static float volume();
  static void setVolume(float v);  // clamped to 0..1
};

}  // namespace platform

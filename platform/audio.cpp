/*
 * Keeps the playback state of each source and the listener's per-run pause and volume. The global
 * pause never changes a source's own state; isPlaying combines the two when asked, so lifting the
 * pause needs no pass over the sources.
 */
#include "platform/audio.h"

#include <algorithm>

namespace platform {

namespace {

struct ListenerState : AppService {
  bool paused = false;
  float volume = 1;
};

ListenerState& listener() {
  return App::current().service<ListenerState>();
}

}  // namespace

void AudioSource::awake() {
  if (playOnAwake) play();
}

void AudioSource::play() {
  state_ = State::Playing;
}

// A stopped source stays stopped, so a later unPause cannot start it.
void AudioSource::pause() {
  if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::unPause() {
  if (state_ == State::Paused) state_ = State::Playing;
}

void AudioSource::stop() {
  state_ = State::Stopped;
}

bool AudioSource::isPlaying() const {
  return state_ == State::Playing && (ignoreListenerPause || !listener().paused);
}

bool AudioListener::pause() {
  return listener().paused;
}

void AudioListener::setPause(bool paused) {
  listener().paused = paused;
}

float AudioListener::volume() {
  return listener().volume;
}

void AudioListener::setVolume(float v) {
  listener().volume = std::clamp(v, 0.0f, 1.0f);
}

}  // namespace platform

/*
 * Keeps camera, animator and material state, and times animator clips. Cameras and running
 * animators add themselves to lists held by services of the current App: Camera::main() searches
 * the first, and afterRoutines ends the clips in the second and calls their hooks. A material's
 * main colour lives in its own field, its other colours in a list searched by name.
 */
#include "platform/render.h"

#include <algorithm>

namespace platform {

namespace {

// Cameras in creation order, for Camera::main().
struct CameraList : AppService {
  std::vector<Ref<Camera>> cameras;
};

}  // namespace

// Times the playing clips in game or real time; `clipLength` is read as it
// runs, so a scene may set it after the animator has woken.
struct AnimatorClips : AppService {
  std::vector<Ref<Animator>> playing;

  static double clock(const Animator& a) {
    return a.unscaledTime ? App::current().time.unscaledTime : App::current().time.time;
  }

  void afterRoutines(float, float) override {
    // Hooks run only after the sweep: one that calls play() pushes onto `playing`, which must not
    // grow while erase_if walks it. Holding Refs lets the loop below skip an animator that an
    // earlier hook destroyed.
    std::vector<Ref<Animator>> ended;
    std::erase_if(playing, [&](const Ref<Animator>& a) {
      if (!a) return true;
      // The 1e-9 absorbs rounding: a 1 s clip with 0.9999999999 s elapsed ends now, not a frame
      // later.
      if (a->playing_ && clock(*a) - a->startedAt_ + 1e-9 < a->clipLength) return false;
      a->listed_ = false;
      if (a->playing_) {
        a->playing_ = false;
        ended.push_back(a);
      }
      return true;
    });
    for (const auto& a : ended) {
      if (!a || !a->onClipEnd) continue;
      auto hook = a->onClipEnd;  // the hook may rebind itself
      hook();
    }
  }
};

Camera::Camera() {
  App::current().service<CameraList>().cameras.push_back(this);
}

Camera* Camera::main() {
  auto& list = App::current().service<CameraList>().cameras;
  std::erase_if(list, [](const Ref<Camera>& c) { return !c; });
  for (const auto& c : list)
    if (c->isActiveAndEnabled() && c->object().compareTag("MainCamera")) return c.get();
  return nullptr;
}

void Animator::setBool(const std::string& name, bool value) {
  for (auto& [n, v] : bools_)
    if (n == name) {
      v = value;
      return;
    }
  bools_.emplace_back(name, value);
}

bool Animator::getBool(const std::string& name) const {
  for (const auto& [n, v] : bools_)
    if (n == name) return v;
  return false;
}

void Animator::setTrigger(const std::string& name) {
  // A name already waiting is not added again, so two sets before a consume give one true.
  if (std::find(triggers_.begin(), triggers_.end(), name) == triggers_.end())
    triggers_.push_back(name);
}

bool Animator::consumeTrigger(const std::string& name) {
  auto it = std::find(triggers_.begin(), triggers_.end(), name);
  if (it == triggers_.end()) return false;
  triggers_.erase(it);
  return true;
}

void Animator::play() {
  if (isActiveAndEnabled()) begin();
}

void Animator::onEnable() {
  begin();
}

void Animator::onDisable() {
  playing_ = false;
}

void Animator::begin() {
  playing_ = true;
  startedAt_ = AnimatorClips::clock(*this);
  // An animator disabled and enabled again between two sweeps is still in the list, since
  // onDisable only clears playing_; the flag keeps it from being listed twice.
  if (!listed_) {
    listed_ = true;
    App::current().service<AnimatorClips>().playing.push_back(this);
  }
}

void Material::setColor(const std::string& name, Color value) {
  if (name == kMainColor) {
    color = value;
    return;
  }
  for (auto& [n, c] : namedColors)
    if (n == name) {
      c = value;
      return;
    }
  namedColors.emplace_back(name, value);
}

Color Material::getColor(const std::string& name) const {
  if (name == kMainColor) return color;
  for (const auto& [n, c] : namedColors)
    if (n == name) return c;
  return {};
}

Material& Renderer::material() {
  if (materials.empty()) materials.emplace_back();
  return materials.front();
}

}  // namespace platform

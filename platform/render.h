#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace platform {

// State only: nothing is drawn.
class Camera : public Component {
 public:
  Camera();
  float farClipPlane = 1000;
  float fieldOfView = 60;
  // Per layer; 0 means the far clip plane.
  std::array<float, 32> layerCullDistances{};

  // The first camera (in creation order) tagged "MainCamera" that is active
  // and enabled, or null.
  static Camera* main();
};

struct AnimatorClips;

// A clip of `clipLength` seconds of game time (of real time with
// `unscaledTime`) starts when the animator is enabled (or `play()` restarts
// it); `onClipEnd` fires once when it runs out. The clip stops while the
// animator is disabled or its object inactive.
class Animator : public Component {
 public:
  float clipLength = 1;
  bool unscaledTime = false;  // plays on while the game is stopped (popups)
  std::function<void()> onClipEnd;

  void setBool(const std::string& name, bool value);
  bool getBool(const std::string& name) const;  // false when never set
  void setTrigger(const std::string& name);
  // True once per setTrigger: what the animation graph would consume.
  bool consumeTrigger(const std::string& name);

  void play();  // restarts the clip
  bool playing() const { return playing_; }

  void onEnable() override;
  void onDisable() override;

 private:
  friend struct AnimatorClips;
  void begin();
  std::vector<std::pair<std::string, bool>> bools_;
  std::vector<std::string> triggers_;
  bool playing_ = false;
  bool listed_ = false;
  double startedAt_ = 0;
};

struct Material {
  std::string shader = "Standard";
  Color color;
  bool emission = false;  // the "_EMISSION" keyword
  Vec2 mainTextureOffset;
};

// A renderer's own material instances (writes never touch other renderers).
class Renderer : public Component {
 public:
  std::vector<Material> materials{Material{}};
  // The first material; adds one when the list is empty.
  Material& material();
};

// Camera image filters; the game only switches them on and off.
class ImageEffect : public Component {};
class UnderwaterEffect : public ImageEffect {};
class ColorClampEffect : public ImageEffect {};

}  // namespace platform

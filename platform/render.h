#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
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

// The main colour property's name, as shaders declare it.
inline constexpr const char* kMainColor = "_Color";

struct Material {
  std::string shader = "Standard";
  Color color;            // the "_Color" property, when the shader has one
  bool hasColor = true;   // false for shaders without "_Color"
  bool emission = false;  // the "_EMISSION" keyword
  Vec2 mainTextureOffset;

  bool hasProperty(std::string_view name) const { return hasColor && name == kMainColor; }
  // Colour properties by name; "_Color" is `color`, the others
  // ("_EmissionColor", "_TintColor") are kept here.
  std::vector<std::pair<std::string, Color>> namedColors;
  void setColor(const std::string& name, Color value);
  // White when the property was never set.
  Color getColor(const std::string& name) const;
};

// A renderer's own material instances (writes never touch other renderers).
class Renderer : public Component {
 public:
  std::vector<Material> materials{Material{}};
  // The first material; adds one when the list is empty.
  Material& material();
};

// A line through world points; its material's texture offset scrolls it.
// Setting a count keeps the first points and puts new ones at the origin.
class LineRenderer : public Renderer {
 public:
  int positionCount() const { return static_cast<int>(points_.size()); }
  void setPositionCount(int count) { points_.resize(count > 0 ? count : 0); }
  Vec3 getPosition(int index) const { return points_.at(index); }
  void setPosition(int index, Vec3 point) { points_.at(index) = point; }
  // Count and points at once; reuses the buffer.
  void setPositions(const std::vector<Vec3>& points) {
    points_.assign(points.begin(), points.end());
  }
  const std::vector<Vec3>& positions() const { return points_; }

 private:
  std::vector<Vec3> points_;
};

// Camera image filters; the game only switches them on and off.
class ImageEffect : public Component {};
class UnderwaterEffect : public ImageEffect {};
class ColorClampEffect : public ImageEffect {};

}  // namespace platform

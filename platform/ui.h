#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/app.h"

namespace platform {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

// Observers of the UI that the runner's trace uses.
struct UiEvents : AppService {
  std::function<void(const class Text&)> onTextChanged;
};

class Text : public Component {
 public:
  const std::string& text() const { return text_; }
  // Notifies UiEvents only when the content changes.
  void setText(std::string text);
  Color color;
  // Texts rewritten every frame (gauges) can opt out of the trace.
  bool traced = true;

 private:
  std::string text_;
};

class Image : public Component {
 public:
  float fillAmount() const { return fill_; }
  void setFillAmount(float f);  // clamped to 0..1
  std::string sprite;
  Color color;
  // Fades the colour's alpha to `alpha` over `duration` seconds of game time.
  void crossFadeAlpha(float alpha, float duration);

 private:
  float fill_ = 1;
};

class Button : public Component {
 public:
  bool interactable = true;
  void addListener(std::function<void()> onClick) { listeners_.push_back(std::move(onClick)); }
  void removeAllListeners() { listeners_.clear(); }
  // Test control, like a real tap: false (nothing happens) unless the button
  // is active in hierarchy, enabled and interactable.
  bool click();

 private:
  std::vector<std::function<void()>> listeners_;
};

class Canvas : public Component {};

// Implemented by components that react to a finger held on them.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void onPointerDown() {}
  virtual void onPointerUp() {}
};

// Test control: press and release on an object. False unless it is active in
// hierarchy and has a pointer handler.
bool pointerDown(Object& object);
bool pointerUp(Object& object);

}  // namespace platform

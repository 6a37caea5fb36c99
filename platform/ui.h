#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app.h"

namespace platform {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

// Observers of the UI that the runner's trace uses.
struct UiEvents : AppService {
  Signal<const class Text&> onTextChanged;
};

class Text : public Component {
 public:
  const std::string& text() const { return text_; }
  // Notifies UiEvents only when the content changes; kept in the text's own
  // storage, so an unchanged text costs nothing.
  void setText(std::string_view text);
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
  // Off: taps go through the picture, so a button drawn by it cannot be tapped.
  bool receivesPointer = true;
  // Fades the colour's alpha to `alpha` over `duration` seconds of game time.
  void crossFadeAlpha(float alpha, float duration);

 private:
  float fill_ = 1;
};

// Why a tap does not land, or None when it does.
enum class TapRefusal {
  None,
  Inactive,         // the widget is not active in hierarchy, or disabled
  NotInteractable,  // the widget's own flag
  PictureOff,       // its picture is off or takes no touches
  CanvasOff,        // a canvas it is drawn on is disabled
  GroupOff,         // a canvas group above it is not interactable
  AdOnScreen,       // a full-screen ad is on screen
  Covered,          // a covering panel is drawn above it
};

struct TapCheck {
  TapRefusal refusal = TapRefusal::None;
  const Object* cover = nullptr;  // the topmost covering panel, when Covered
  explicit operator bool() const { return refusal == TapRefusal::None; }
  // "covered by LoadingAdPanel", "canvas off", ...; empty when the tap lands.
  std::string reason() const;
};

// Whether a finger could reach `object` now, whatever widget it holds: its
// canvases enabled and interactable, no full-screen ad on screen, and no
// active covering panel drawn above it unless it lies inside that panel.
TapCheck reach(const Object& object);

class Button : public Component {
 public:
  bool interactable = true;
  void addListener(std::function<void()> onClick) { listeners_.push_back(std::move(onClick)); }
  void removeAllListeners() { listeners_.clear(); }
  // What a tap that lands calls, in order.
  const std::vector<std::function<void()>>& listeners() const { return listeners_; }
  // Whether a tap would land now, and why not: the button active in
  // hierarchy, enabled and interactable, its own picture (if any) enabled and
  // taking pointer input, and reach() of its object.
  TapCheck tappable() const;

 private:
  std::vector<std::function<void()>> listeners_;
};

// Moving the handle is setValue; listeners hear every change of the value.
class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value() const { return value_; }
  void setValue(float v);  // clamped to min..max
  void addListener(std::function<void(float)> onChanged) {
    listeners_.push_back(std::move(onChanged));
  }
  void removeAllListeners() { listeners_.clear(); }

 private:
  float value_ = 0;
  std::vector<std::function<void(float)>> listeners_;
};

// A text input. setText is a program write and is no edit; the end-edit
// listeners hear the player's edits.
class InputField : public Component {
 public:
  bool interactable = true;
  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  void addEndEditListener(std::function<void(const std::string&)> onEndEdit) {
    listeners_.push_back(std::move(onEndEdit));
  }
  const std::vector<std::function<void(const std::string&)>>& endEditListeners() const {
    return listeners_;
  }
  // Active in hierarchy, enabled, interactable and reached (see reach()).
  TapCheck tappable() const;

 private:
  std::string text_;
  std::vector<std::function<void(const std::string&)>> listeners_;
};

// What UI objects are drawn on. Nested canvases sort by their own order.
class Canvas : public Component {
 public:
  int sortOrder = 0;
  // The canvas group's flag: off, nothing drawn on the canvas takes a tap.
  bool interactable = true;
};

// Marks a panel that covers the screen: while active, it takes every tap
// aimed at what is drawn beneath it and lies outside it.
class ScreenCover : public Component {
 public:
  // Set: it lies over that object only (a lock over a button) and covers
  // only what is inside it.
  Ref<Object> over;
  void awake() override;
};

// Implemented by components that react to a finger held on them.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void onPointerDown() {}
  virtual void onPointerUp() {}
};

}  // namespace platform

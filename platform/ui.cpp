#include "platform/ui.h"

#include <algorithm>

namespace platform {

namespace {

// Opacity fades run from a service rather than an update override, so a
// scene full of images costs nothing per frame.
class ImageFades : public AppService {
 public:
  struct Fade {
    Ref<Image> image;
    float from = 0, to = 0;
    double duration = 0, elapsed = 0;
  };

  void start(Image& image, float alpha, float duration) {
    std::erase_if(fades_, [&](const Fade& f) { return f.image == &image; });
    if (duration <= 0) {
      image.color.a = alpha;
      return;
    }
    fades_.push_back({Ref<Image>(image), image.color.a, alpha, duration, 0});
  }

  void afterRoutines(float dt, float) override {
    for (auto& f : fades_) {
      Image* image = f.image.get();
      if (!image) continue;
      f.elapsed += dt;
      double t = std::min(1.0, f.elapsed / f.duration);
      image->color.a = t >= 1 ? f.to : f.from + (f.to - f.from) * static_cast<float>(t);
      if (t >= 1) f.image.reset();
    }
    std::erase_if(fades_, [](const Fade& f) { return !f.image; });
  }

 private:
  std::vector<Fade> fades_;
};

bool sendPointer(Object& object, void (PointerHandler::*hook)()) {
  if (!object.activeInHierarchy() || object.destroying()) return false;
  // Collected first: a handler may add components or switch the object off.
  std::vector<std::pair<Ref<Component>, PointerHandler*>> handlers;
  for (const auto& c : object.components())
    if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->enabled())
      handlers.emplace_back(Ref<Component>(c.get()), h);
  for (auto& [ref, handler] : handlers)
    if (ref) (handler->*hook)();
  return !handlers.empty();
}

}  // namespace

void Text::setText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  App::current().service<UiEvents>().onTextChanged(*this);
}

void Image::setFillAmount(float f) {
  fill_ = std::clamp(f, 0.0f, 1.0f);
}

void Image::crossFadeAlpha(float alpha, float duration) {
  App::current().service<ImageFades>().start(*this, alpha, duration);
}

bool Button::tappable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  const Image* picture = getComponent<Image>();
  return !picture || (picture->enabled() && picture->receivesPointer);
}

bool Button::click() {
  if (!tappable()) return false;
  // A listener may change the list or destroy the button.
  auto listeners = listeners_;
  for (auto& l : listeners)
    if (l) l();
  return true;
}

void Slider::setValue(float v) {
  v = std::max(minValue, std::min(v, maxValue));
  if (v == value_) return;
  value_ = v;
  auto listeners = listeners_;
  for (auto& l : listeners)
    if (l) l(v);
}

bool InputField::endEdit(std::string text) {
  if (!interactable || !isActiveAndEnabled()) return false;
  text_ = std::move(text);
  auto listeners = listeners_;
  const std::string edited = text_;
  for (auto& l : listeners)
    if (l) l(edited);
  return true;
}

bool pointerDown(Object& object) {
  return sendPointer(object, &PointerHandler::onPointerDown);
}

bool pointerUp(Object& object) {
  return sendPointer(object, &PointerHandler::onPointerUp);
}

}  // namespace platform

/*
 * Decides whether a tap reaches a widget and, when it does, calls the widget's listeners. A
 * widget's tappable() checks its own state first and then asks reach(), which walks up the
 * canvases, looks for a full-screen ad and compares draw order with the covering panels that
 * entered themselves in ScreenCovers on waking. The headless functions play the finger and go
 * through these checks, except for a release. Alpha fades run apart from this, in a service
 * stepped after routines.
 */
#include "platform/ui.h"

#include <algorithm>

#include "platform/ads.h"
#include "platform/headless/ui.h"

namespace platform {

namespace {

// Opacity fades run from a service rather than an update override, so a
// scene full of images costs nothing per frame.
class ImageFades : public AppService {
 public:
  // `duration` is above zero in every stored fade, as start() handles the rest at once;
  // afterRoutines divides by it.
  struct Fade {
    Ref<Image> image;
    float from = 0, to = 0;
    double duration = 0, elapsed = 0;
  };

  void start(Image& image, float alpha, float duration) {
    // A new fade replaces the image's running one, or both would write its alpha. It sets out from
    // the alpha of the moment: a fade from 1 to 0 cut off at 0.5 goes on from 0.5.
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
      // An empty reference marks the fade as done, so the erase below drops finished fades and
      // those whose image is gone alike.
      if (t >= 1) f.image.reset();
    }
    std::erase_if(fades_, [](const Fade& f) { return !f.image; });
  }

 private:
  std::vector<Fade> fades_;
};

// The covering panels that ever woke; ones gone read empty and are dropped.
class ScreenCovers : public AppService {
 public:
  void add(ScreenCover& cover) { covers_.emplace_back(cover); }
  // Purges before returning, so callers may dereference every entry without a test. Panels that
  // are merely switched off stay listed.
  const std::vector<Ref<ScreenCover>>& all() {
    std::erase_if(covers_, [](const Ref<ScreenCover>& c) { return !c; });
    return covers_;
  }

 private:
  std::vector<Ref<ScreenCover>> covers_;
};

// The object's own canvas counts as nearest. Null means no canvas up to the root, which drawnAbove
// treats as sort order 0.
const Canvas* nearestCanvas(const Object& o) {
  for (const Object* at = &o; at; at = at->parent())
    if (const auto* canvas = at->getComponent<Canvas>()) return canvas;
  return nullptr;
}

// Root first.
void chain(const Object& o, std::vector<const Object*>& out) {
  out.clear();
  for (const Object* at = &o; at; at = at->parent()) out.push_back(at);
  std::reverse(out.begin(), out.end());
}

// Expects two different objects with the same parent, or two roots. Roots have no common child
// list to compare positions in, so their serials decide.
bool laterSibling(const Object& a, const Object& b) {
  const Object* parent = a.parent();
  if (!parent) return a.serial() > b.serial();
  const auto& kids = parent->children();
  return std::find(kids.begin(), kids.end(), &a) > std::find(kids.begin(), kids.end(), &b);
}

// Whether `a` is drawn on top of `b`: a later sort order of its nearest
// canvas; at equal orders, later in scene order (depth first, children after
// their parent, later siblings and later roots on top).
bool drawnAbove(const Object& a, const Object& b) {
  const Canvas* ca = nearestCanvas(a);
  const Canvas* cb = nearestCanvas(b);
  const int oa = ca ? ca->sortOrder : 0, ob = cb ? cb->sortOrder : 0;
  if (oa != ob) return oa > ob;
  // Kept between calls so that the paths reuse their storage; chain() clears them first.
  thread_local std::vector<const Object*> pa, pb;
  chain(a, pa);
  chain(b, pb);
  const size_t common = std::min(pa.size(), pb.size());
  // The first point where the paths part decides, however deep either object lies: for root/A/x
  // against root/B, the order of A and B settles it.
  for (size_t i = 0; i < common; ++i)
    if (pa[i] != pb[i]) return laterSibling(*pa[i], *pb[i]);
  // One holds the other: children are drawn after their parent.
  return pa.size() > pb.size();
}

// An object counts as inside itself, so a panel does not cover its own object.
bool inside(const Object& o, const Object& panel) {
  for (const Object* at = &o; at; at = at->parent())
    if (at == &panel) return true;
  return false;
}

// What a widget's tap passes before its own rules: active in hierarchy,
// enabled and interactable.
TapCheck widgetCheck(const Component& widget, bool interactable) {
  if (!widget.isActiveAndEnabled()) return {TapRefusal::Inactive};
  if (!interactable) return {TapRefusal::NotInteractable};
  return {};
}

// Returns whether an enabled handler was found. PointerHandler is no Component, so each raw
// pointer travels with a Ref to its component, tested just before the call in case an earlier
// handler destroyed it.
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

std::string TapCheck::reason() const {
  switch (refusal) {
    case TapRefusal::None: return {};
    case TapRefusal::Inactive: return "inactive";
    case TapRefusal::NotInteractable: return "not interactable";
    case TapRefusal::PictureOff: return "picture takes no touches";
    case TapRefusal::CanvasOff: return "canvas off";
    case TapRefusal::GroupOff: return "group not interactable";
    case TapRefusal::AdOnScreen: return "an ad on screen";
    case TapRefusal::Covered:
      return "covered by " + (cover ? cover->name() : std::string("a panel"));
  }
  return {};
}

// The order of the tests fixes which refusal is reported when several apply. Every canvas up to
// the root must pass, not just the nearest.
TapCheck reach(const Object& object) {
  for (const Object* at = &object; at; at = at->parent())
    if (const auto* canvas = at->getComponent<Canvas>()) {
      if (!canvas->enabled()) return {TapRefusal::CanvasOff};
      if (!canvas->interactable) return {TapRefusal::GroupOff};
    }
  if (fullScreenAdOnScreen()) return {TapRefusal::AdOnScreen};
  const Object* top = nullptr;
  if (auto* covers = App::current().findService<ScreenCovers>())
    for (const auto& ref : covers->all()) {
      const Object& panel = ref->object();
      if (!ref->isActiveAndEnabled() || inside(object, panel)) continue;
      // A cover tied to one object leaves everything outside that object alone.
      if (const Object* over = ref->over.get(); over && !inside(object, *over)) continue;
      if (!drawnAbove(panel, object)) continue;
      // Keeps the topmost cover for the report: with panels at orders 5 and 9 above a button at 0,
      // the one at 9 is named.
      if (!top || drawnAbove(panel, *top)) top = &panel;
    }
  if (top) return {TapRefusal::Covered, top};
  return {};
}

void ScreenCover::awake() {
  App::current().service<ScreenCovers>().add(*this);
}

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

// A button without an Image on its object skips the picture test.
TapCheck Button::tappable() const {
  if (const TapCheck check = widgetCheck(*this, interactable); !check) return check;
  const Image* picture = getComponent<Image>();
  if (picture && !(picture->enabled() && picture->receivesPointer)) return {TapRefusal::PictureOff};
  return reach(object());
}

bool headless::click(Button& button) {
  if (!button.tappable()) return false;
  // A listener may change the list or destroy the button.
  auto listeners = button.listeners();
  for (auto& l : listeners)
    if (l) l();
  return true;
}

void Slider::setValue(float v) {
  // With minValue above maxValue this yields minValue, where std::clamp would be undefined.
  v = std::max(minValue, std::min(v, maxValue));
  if (v == value_) return;
  // Stored before the listeners run, so value() already agrees with what they are told.
  value_ = v;
  auto listeners = listeners_;
  for (auto& l : listeners)
    if (l) l(v);
}

TapCheck InputField::tappable() const {
  if (const TapCheck check = widgetCheck(*this, interactable); !check) return check;
  return reach(object());
}

bool headless::endEdit(InputField& field, std::string text) {
  if (!field.tappable()) return false;
  field.setText(text);
  auto listeners = field.endEditListeners();
  // Listeners get this local copy, so one that rewrites the field does not change what the next
  // ones hear.
  const std::string edited = std::move(text);
  for (auto& l : listeners)
    if (l) l(edited);
  return true;
}

bool headless::pointerDown(Object& object) {
  if (!reach(object)) return false;
  return sendPointer(object, &PointerHandler::onPointerDown);
}

// Does not ask reach(), unlike pointerDown: a hold begun before a panel or an ad came up must
// still be able to end.
bool headless::pointerUp(Object& object) {
  return sendPointer(object, &PointerHandler::onPointerUp);
}

}  // namespace platform

/*
 * Small builders that create an object, add the components it needs and return a reference for the
 * caller to wire up. Most go through child, which sets the parent and the active state; the
 * button, text and collider helpers add their components on top.
 */
#include "scenes/kit.h"

#include <utility>

#include "gameplay/touch_input_button.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ui.h"

using namespace platform;

namespace scenes {

namespace {

// The centre is raised by half the height so that the base rests on the object's origin: a height
// of 2 puts the centre at 1 and the box spans 0 to 2.
BoxCollider& standingBox(Object& o, Vec3 size, bool isTrigger) {
  auto& box = o.addComponent<BoxCollider>();
  box.isTrigger = isTrigger;
  box.size = size;
  box.center = {0, size.y * 0.5f, 0};
  return box;
}

}  // namespace

Object& child(Object& parent, const std::string& name, bool active) {
  Object& o = Object::create(name, &parent);
  o.setActive(active);
  return o;
}

// Takes a local position, where place sets a world one; the two differ under a moved or rotated
// parent.
Object& point(Object& parent, const std::string& name, Vec3 local) {
  Object& o = Object::create(name, &parent);
  o.transform().setLocalPosition(local);
  return o;
}

Object& place(const std::string& name, Vec3 at, Object* parent) {
  Object& o = Object::create(name, parent);
  o.transform().setPosition(at);
  return o;
}

Object& placeFacing(const std::string& name, Vec3 at, float heading, Object* parent) {
  Object& o = Object::create(name, parent);
  o.transform().setPositionAndRotation(at, Quat::euler(0, heading, 0));
  return o;
}

Image& image(Object& parent, const std::string& name, const std::string& sprite, bool active) {
  auto& img = child(parent, name, active).addComponent<Image>();
  img.sprite = sprite;
  return img;
}

Button& button(Object& parent, const std::string& name, std::function<void()> onClick,
               bool active) {
  return button(parent, name, name, std::move(onClick), active);
}

Button& button(Object& parent, const std::string& name, const std::string& sprite,
               std::function<void()> onClick, bool active) {
  Object& o = child(parent, name, active);
  o.addComponent<Image>().sprite = sprite;
  auto& b = o.addComponent<Button>();
  // An empty function is not added, so a button made without a listener simply has none.
  if (onClick) b.addListener(std::move(onClick));
  return b;
}

std::function<void()> switches(std::vector<std::pair<Ref<Object>, bool>> objects) {
  // The list is moved into the closure, which therefore does not depend on the caller's copy.
  return [objects = std::move(objects)] {
    for (const auto& [o, on] : objects) setActive(o, on);
  };
}

Text& text(Object& parent, const std::string& name, const std::string& content, bool active,
           bool traced) {
  auto& t = child(parent, name, active).addComponent<Text>();
  // Set before the first setText, so that the initial content already follows the choice.
  t.traced = traced;
  if (!content.empty()) t.setText(content);
  return t;
}

BoxCollider& triggerBox(Object& o, Vec3 size) {
  return standingBox(o, size, true);
}

BoxCollider& solidBox(Object& o, Vec3 size) {
  return standingBox(o, size, false);
}

Object& trigger(Object& parent, const std::string& name, Vec3 size) {
  Object& o = child(parent, name);
  triggerBox(o, size);
  return o;
}

void cover(Object& panel, int order) {
  auto* canvas = panel.getComponent<Canvas>();
  // A canvas already on the panel is reused and just takes the new order.
  if (!canvas) canvas = &panel.addComponent<Canvas>();
  canvas->sortOrder = order;
  panel.addComponent<ScreenCover>();
}

void holdButton(Object& parent, const std::string& name, Ref<Component>& slot,
                std::vector<Ref<TouchInputButton>>& all) {
  Object& o = child(parent, name);
  o.addComponent<Image>().sprite = name;
  o.addComponent<Button>();
  auto& hold = o.addComponent<TouchInputButton>();
  // The slot is typed as a plain Component, while the list keeps the concrete type; both refer to
  // the same one.
  slot = static_cast<Component*>(&hold);
  all.emplace_back(&hold);
}

}  // namespace scenes

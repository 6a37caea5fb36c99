#include <functional>
#include <string>

#include "frontend/mode_selection.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "scenes/scene_builders.h"

using namespace platform;
using Zorvat::RudezaGame::ModeSelection;

namespace scenes {

namespace {

constexpr int kModes = 2;  // 0 the open world, 1 career

Button& button(Object& parent, const std::string& name, std::function<void()> onClick) {
  Object& o = Object::create(name, &parent);
  o.addComponent<Image>().sprite = name;
  auto& b = o.addComponent<Button>();
  b.addListener(std::move(onClick));
  return b;
}

}  // namespace

void buildModeSelectionScene() {
  auto& modes = Object::create("ModeSelection").addComponent<ModeSelection>();
  Ref<ModeSelection> self(&modes);
  Object& canvas = Object::create("ModeSelectionCanvas");
  canvas.addComponent<Canvas>();
  for (int id = 0; id < kModes; ++id)
    button(canvas, "ModeSelectionBtn" + std::to_string(id), [self, id] {
      if (self) self->ModeSelectionBtn(id);
    });
  button(canvas, "BackBtn", [self] {
    if (self) self->BackBtn();
  });
}

}  // namespace scenes

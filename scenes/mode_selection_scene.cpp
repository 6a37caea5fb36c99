/*
 * Builds the mode selection scene: one ModeSelection component, and a canvas whose buttons call it
 * through a Ref.
 */
#include <functional>
#include <string>

#include "frontend/mode_selection.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "scenes/kit.h"
#include "scenes/scene_builders.h"

using namespace platform;
using Zorvat::RudezaGame::ModeSelection;

namespace scenes {

namespace {

constexpr int kModes = 2;  // 0 the open world, 1 career

}  // namespace

void buildModeSelectionScene() {
  auto& modes = Object::create("ModeSelection").addComponent<ModeSelection>();
  Ref<ModeSelection> self(&modes);
  Object& canvas = Object::create("ModeSelectionCanvas");
  canvas.addComponent<Canvas>();
  // The index is both the name's suffix and the argument bound to the handler, so
  // ModeSelectionBtn1 passes 1, career.
  for (int id = 0; id < kModes; ++id)
    button(canvas, "ModeSelectionBtn" + std::to_string(id),
           bindRef(self, &ModeSelection::ModeSelectionBtn, id));
  button(canvas, "BackBtn", bindRef(self, &ModeSelection::BackBtn));
}

}  // namespace scenes

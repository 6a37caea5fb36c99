/*
 * Builds the loading canvas with its background, fill picture and text, then hands them to a
 * loadingscreen component. Callers differ only in the delay: 14 at launch, 4 for "Loading".
 */
#include "scenes/loading_screen_ui.h"

#include "platform/ui.h"
#include "shell/loadingscreen.h"

using namespace platform;

namespace scenes {

void buildLoadingScreen(float delay) {
  Object& canvas = Object::create("LoadingCanvas");
  canvas.addComponent<Canvas>();

  Object& bg = Object::create("BG", &canvas);
  auto& bgImage = bg.addComponent<Image>();
  bg.setActive(false);  // until the game manager picks the picture

  Object& fill = Object::create("loadingFill", &canvas);
  auto& fillImage = fill.addComponent<Image>();
  fillImage.setFillAmount(0);

  Object& bar = Object::create("loadingBar", &canvas);
  auto& barText = bar.addComponent<Text>();

  // Sits on the canvas, which stays active while BG is hidden.
  auto& screen = canvas.addComponent<Quillbrook::loadingscreen>();
  screen.loadingBar = barText;
  screen.delay = delay;
  screen.loadingFill = fillImage;
  screen.BG = bgImage;
  screen.BGs = {"LoadingBG0", "LoadingBG1", "LoadingBG2"};
}

}  // namespace scenes

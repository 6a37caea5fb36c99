/*
 * Resets the look of its object in onDisable, except during destruction, when no tween should
 * start.
 */
#include "shell/active_delay.h"

#include "platform/tween.h"
#include "platform/ui.h"

using namespace platform;

void ActiveDelay::onDisable() {
  if (object().destroying()) return;
  if (auto* image = getComponent<Image>()) image->setEnabled(false);
  tweens::scale(object(), Vec3::zero(), 0);
}

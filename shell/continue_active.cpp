/*
 * Turns on the continue button when the scene calls ContinueOn.
 */
#include "shell/continue_active.h"

void ContinueActive::ContinueOn() {
  setActive(ContinueBtn, true);
}

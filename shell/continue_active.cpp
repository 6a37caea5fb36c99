#include "shell/continue_active.h"

void ContinueActive::ContinueOn() {
  if (ContinueBtn) ContinueBtn->setActive(true);
}

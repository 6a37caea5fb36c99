#pragma once

#include "platform/object.h"

namespace Zorvat::RudezaGame {

// The "ModeSelection" scene: the open world (mode 0) or career (mode 1),
// behind the remove-ads offer while ads are on.
class ModeSelection : public platform::Component {
 public:
  int SceneId = 0;  // the mode last chosen here

  void start() override;  // also binds the offer's Continue button to this visit

  void ModeSelectionBtn(int id);
  void ContinuePress();
  void BackBtn();

 private:
  void GoToMode();
};

}  // namespace Zorvat::RudezaGame

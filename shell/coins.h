#pragma once

#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace Zorvat::RudezaGame {

// Shows the wallet's balance on the text of its own object.
class Coins : public platform::Component {
 public:
  platform::Ref<platform::Text> text;

  void start() override;
  void update() override;
};

}  // namespace Zorvat::RudezaGame

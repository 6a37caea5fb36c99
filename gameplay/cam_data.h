#pragma once

namespace Zorvat::RudezaGame {

// Car camera settings of one car id.
struct CamData {
  float DefaultCamDistance = 0;
  float DefaultCamHeight = 0;
  float NewCamDistance = 0;
  float NewCamHeight = 0;
  float TpsPitch = 11.5f;
};

}  // namespace Zorvat::RudezaGame

#pragma once

#include <string>
#include <vector>

#include "frontend/showroom.h"
#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace Zorvat::RudezaGame {

// The mask stand of the "MainMenu" scene: browse the masks, buy one for
// coins or wear a locked one for the coming play after a rewarded ad. The
// camera flies from the garage to the stand before its panel shows.
// testDriveBtn wears the mask after an ad, driveBtn wears an owned one.
class MaskSelection : public Showroom {
 public:
  MaskSelection();

  std::vector<platform::Ref<platform::Object>> Masks;  // exactly the shown one is active
  platform::Ref<platform::Object> Cam;                 // the menu camera
  platform::Ref<platform::Object> CameraPos;           // its place at the stand
  float moveSpeed = 1;                                 // seconds of the flight
  platform::Ref<platform::Object> CarSelectionPanel;
  platform::Ref<platform::Object> MaskSelectionPanel;

  void start() override;  // shows the stored mask

  void CameraFocus();
  void SetupButtons() override;
  void TestDrive();
  void TestDriveReward();
  void Drive();

 private:
  int count() const { return static_cast<int>(Masks.size()); }
  void Browse(int step) override;
  std::string ownedKey(int index) const override;
  void Wear();
  void ArrivedAtStand();
  bool arrowsWired_ = false;  // in this visit
};

}  // namespace Zorvat::RudezaGame

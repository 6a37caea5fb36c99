#pragma once

#include "platform/object.h"
#include "platform/ref.h"

namespace Zorvat::RudezaGame {

// A parked car in the world. The player gets in through its trigger; its
// record keeps the car's fuel and damage between drives.
class DummyCar : public platform::Component {
 public:
  int id = 0;
  platform::Ref<platform::Object> Arrow;
  platform::Ref<platform::Object> Light;  // may be empty
  float FeulAmount = 1;
  float DamageAmount = 1;
  bool IsPurchasable = false;
  bool Purchased = false;
  bool Watched = false;
  bool collectionCar = false;
  int InappId = 0;
  bool MobileCar = false;
  bool testDrive = false;  // the garage's test drive: Watched for the whole visit

  void start() override;
  void update() override;
  void onTriggerStay(platform::Collider& other) override;
  void onTriggerExit(platform::Collider& other) override;

  void ArrowOn();
  void ArrowOff();

 private:
  bool check = false;  // ownership found
};

}  // namespace Zorvat::RudezaGame

#pragma once

#include "platform/object.h"

// The trigger of one checkpoint, on a child of the checkpoint object. The
// checkpoints of a set are the children of its mission's CheckpointParent.
class Checkpoint : public platform::Component {
 public:
  void onTriggerEnter(platform::Collider& other) override;

  // Shows a checkpoint with its triggers: a pass hides the trigger too, and a
  // set that runs again must find its triggers live.
  static void Arm(platform::Object& checkpoint);
};

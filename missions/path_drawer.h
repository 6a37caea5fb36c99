#pragma once

#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/render.h"

// The route line from the player (the driven car or the walking character)
// to a destination, redrawn every physics step with a scrolling texture. The
// mission system sets the destination and shows the line; the mode handler
// moves its start between the character and the car.
class PathDrawer : public platform::Component {
 public:
  platform::Ref<platform::Object> player;
  platform::Ref<platform::Object> destination;
  platform::Material pathMaterial;          // given to the line when it starts
  platform::Vec3 offset{0.1f, 0.1f, 0.1f};  // added to every point
  platform::Ref<platform::LineRenderer> lineRenderer;
  float ofset = 0;  // the texture offset
  float DistanceFactor = 10;
  bool UseDistanceFactor = false;  // hide the line within DistanceFactor
  bool RemoveAfterReach = false;   // hide it for good once reached
  bool IsReached = false;          // never cleared

  void start() override;
  void fixedUpdate() override;
  // Scrolls the texture and draws once; a failed path keeps the last line.
  void DrawPath();

 private:
  void show(bool on);
  platform::NavMeshPath path_;
};

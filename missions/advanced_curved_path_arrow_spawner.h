#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/render.h"
#include "platform/routine.h"

// A trail of arrows on a smooth curve through waypoints, built one arrow a
// frame when it first starts; then each frame the arrows far from the camera
// are switched off and the near ones fade in with distance.
class AdvancedCurvedPathArrowSpawner : public platform::Component {
 public:
  std::vector<platform::Ref<platform::Object>> waypoints;  // at least 2
  platform::Template arrowTemplate;  // its first child carries the visible arrow
  float spacing = 2;                 // along the curve; also the lead-in and lead-out
  bool fadeArrows = true;
  float fadeStartDistance = 10;
  float fadeEndDistance = 20;
  float DesiredView = 0;      // switched on up to fadeEndDistance + this
  float curveTension = 0.5f;  // 0 Catmull-Rom, 1 straight segments
  std::vector<platform::Ref<platform::Object>> spawnedArrows;  // only once complete
  platform::Ref<platform::Object> cameraPos;                   // decides which arrows are on

  void onEnable() override;  // takes the car camera while a car is driven
  void start() override;     // begins the build
  void update() override;    // the visibility pass

  platform::Vec3 GetCatmullRomPosition(float t, platform::Vec3 p0, platform::Vec3 p1,
                                       platform::Vec3 p2, platform::Vec3 p3) const;
  // Unit length, or zero where the curve stands still.
  platform::Vec3 GetCatmullRomTangent(float t, platform::Vec3 p0, platform::Vec3 p1,
                                      platform::Vec3 p2, platform::Vec3 p3) const;
  platform::Routine SpawnCurvedArrowsGradually();

 private:
  // The camera's pose, read once for the whole trail.
  struct CameraPose {
    platform::Vec3 position, forward;
  };
  // An arrow's shown child and its renderer, looked up again only when the
  // first child of the arrow in that place of the trail is another.
  struct Shown {
    platform::Ref<platform::Object> child;
    platform::Ref<platform::Renderer> renderer;
  };
  void UpdateArrowAppearance(platform::Object& arrow, Shown& shown, const CameraPose& camera) const;
  std::vector<platform::Ref<platform::Object>> building_;
  std::vector<Shown> shown_;  // by place in `spawnedArrows`
};

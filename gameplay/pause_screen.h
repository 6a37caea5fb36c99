#pragma once

#include <string>
#include <vector>

#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"

struct SceneNames;

namespace Zorvat::RudezaGame {

// Leaves the gameplay scene from the pause menu for the scene of the game
// manager's table that `scene` picks, with the menu music; on the way home
// the ambience stops too. Logs and does nothing without a game manager.
void LeaveGameplay(std::string SceneNames::*scene, bool home);

// The pause panel: its volume sliders and the way home.
class PauseScreen : public platform::Component {
 public:
  platform::Ref<platform::Slider> MusicSlider;
  platform::Ref<platform::Slider> SoundSlider;

  void start() override;  // the sound slider takes the stored "Sound"
  void onMusicSliderChanged();
  void onSoundSliderChanged();
  void Home();
  // Both leave the pause as the mode handler's Resume does: closing only the
  // panel would leave the game stopped.
  void Resume();
  void Save();
};

}  // namespace Zorvat::RudezaGame

// The radio's dial without sound: stations shown, nothing played.
class RadioWorking : public platform::Component {
 public:
  platform::Ref<platform::Object> RadioBG;
  std::vector<platform::Ref<platform::Object>> Tracks;
  platform::Ref<platform::Object> OffText;
  platform::Ref<platform::Object> RedRadio;
  platform::Ref<platform::Object> RedLeft;
  platform::Ref<platform::Object> RedRight;
  int RadioCounter = 0;

  void RadioOn();
  void NextSong();
  void PrevSong();
  void RadioOff();
};

namespace radio {

// What a radio dial shows: the objects of one of the two dials.
struct Dial {
  const std::vector<platform::Ref<platform::Object>>& Tracks;
  const platform::Ref<platform::Object>& OffText;
  const platform::Ref<platform::Object>& RedRadio;
  const platform::Ref<platform::Object>& RedLeft;
  const platform::Ref<platform::Object>& RedRight;
};
// Position p: a station below the number of tracks, off from there on.
void show(const Dial& dial, int p);

}  // namespace radio

#pragma once

#include <string>
#include <vector>

#include "platform/fwd.h"
#include "platform/ref.h"

// What the main menu's settings panel and its twin on the pause panel do
// alike: highlights, stored choices, drop-downs and the two volume sliders.
namespace settings {

// Only entry `on` of the highlights shows.
void highlight(const std::vector<platform::Ref<platform::Object>>& highlights, int on);
// A press of choice `id`: highlighted and stored under `key`; false, with
// the warning `missing` and the id, for an id the panel does not have.
bool press(const std::vector<platform::Ref<platform::Object>>& highlights, int id, const char* key,
           const std::string& missing);
// Hands control choice `id` to the vehicle settings (the run's asset when null).
void applyScheme(platform::VehicleSettings* vehicle, int id);
// A drop-down shown open or folded: its animator's "Down" and "Up", and
// which of its two buttons shows.
void showDropDown(const platform::Ref<platform::Animator>& anim,
                  const platform::Ref<platform::Object>& openBtn,
                  const platform::Ref<platform::Object>& closeBtn, bool open);
// A drop-down's body folded flat, by a local scale of (1, 0, 1).
void fold(const platform::Ref<platform::Object>& body);
// "BGM" and the music playing now.
void onMusicSlider(const platform::Slider& slider);
// "Sound" and the sources it sets.
void onSoundSlider(const platform::Slider& slider);
// The slider at the stored "Sound", when one is stored.
void restoreSoundSlider(platform::Slider* slider);

}  // namespace settings

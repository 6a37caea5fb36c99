/*
 * Builds the settings controls under a given panel and hooks them to two objects: choices and
 * drop-downs to the owner, volume changes to the sliders object. As a template it fits any pair of
 * types with the fields and methods used here; the pause panel passes the mode handler and its
 * PauseScreen.
 */
#pragma once

#include <string>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "scenes/kit.h"
#include "shell/settings_choice.h"

// The controls both settings panels share: the main menu's and its twin on
// the gameplay pause panel. `Owner` has the choices and drop-downs (the main
// menu, or the mode handler), `Sliders` the two volume sliders.
namespace scenes {

inline constexpr float kDropDownClip = 1;
// The music slider's scene value: nothing restores it ("BGM" is never read).
inline constexpr float kMusicSliderStart = 0.7f;
inline constexpr float kSoundSliderStart = 1;

template <class Owner, class Sliders>
void settingsControls(platform::Object& panel, Owner& owner, Sliders& sliders) {
  using namespace platform;
  owner.CarSettings = &VehicleSettings::instance();
  // Both lists are appended to, so entry id matches choice id only if the owner's lists were empty
  // before the call.
  for (int id = 0; id < settings::kChoices; ++id) {
    const std::string n = std::to_string(id);
    Button& control =
        button(panel, "onControlPress" + n, bindRef(&owner, &Owner::onControlPress, id));
    owner.ControlsPressBtns.emplace_back(&child(control.object(), "ControlsPressBtns" + n, false));
    Button& graphic =
        button(panel, "onGraphicPress" + n, bindRef(&owner, &Owner::onGraphicPress, id));
    owner.GraphicsPressBtns.emplace_back(&child(graphic.object(), "GraphicsPressBtns" + n, false));
  }

  auto& music = child(panel, "MusicSlider").addComponent<Slider>();
  // Start values are set before the listeners are added, so building the panel does not call the
  // change handlers.
  music.setValue(kMusicSliderStart);
  sliders.MusicSlider = music;
  auto& sound = child(panel, "SoundSlider").addComponent<Slider>();
  sound.setValue(kSoundSliderStart);
  sliders.SoundSlider = sound;
  Ref<Sliders> self(&sliders);
  // The new value is dropped, so the handler has to read it from the slider stored above. The
  // check skips the call once the sliders object is gone.
  music.addListener([self](float) {
    if (self) self->onMusicSliderChanged();
  });
  sound.addListener([self](float) {
    if (self) self->onSoundSliderChanged();
  });

  auto animator = [&panel](const std::string& name) -> Animator& {
    auto& anim = child(panel, name).addComponent<Animator>();
    anim.clipLength = kDropDownClip;
    return anim;
  };
  // A y scale of 0 flattens the body: it stays active but has no height until something raises the
  // scale.
  auto folded = [&panel](const std::string& name) -> Object& {
    Object& body = child(panel, name);
    body.transform().setLocalScale({1, 0, 1});
    return body;
  };
  // Both drop-downs start closed: the down button is active, the up button inactive and the body
  // folded.
  owner.DropdownAnim = animator("DropdownAnim");
  owner.DropDownBtn =
      button(panel, "DropDownBtn", bindRef(&owner, &Owner::GraphicDropDown)).object();
  owner.DropUpBtn =
      button(panel, "DropUpBtn", bindRef(&owner, &Owner::GraphicDropUp), false).object();
  owner.GraphicDropDownPNG = folded("GraphicDropDownPNG");
  owner.VolumeDropdownAnim = animator("VolumeDropdownAnim");
  owner.VolumeDropDownBtn =
      button(panel, "VolumeDropDownBtn", bindRef(&owner, &Owner::VolumeDropDown)).object();
  owner.VolumeDropUpBtn =
      button(panel, "VolumeDropUpBtn", bindRef(&owner, &Owner::VolumeDropUp), false).object();
  owner.VolumeDropDownPNG = folded("VolumeDropDownPNG");
}

}  // namespace scenes

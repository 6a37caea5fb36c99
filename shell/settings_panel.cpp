/*
 * Gives two settings panels one set of free functions that hold no state of their own. A choice or
 * slider value goes into the preference store, and the volume sliders also set the live sources
 * through the sound manager's slot.
 */
#include "shell/settings_panel.h"

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "shell/game_play_sound_manager.h"
#include "shell/settings_choice.h"
#include "shell/world.h"

using namespace platform;
using Zorvat::RudezaGame::GamePlaySoundManager;

namespace settings {

void highlight(const std::vector<Ref<Object>>& highlights, int on) {
  // All go off first, so an `on` outside the list, such as -1, leaves none showing.
  for (const auto& h : highlights) setActive(h, false);
  if (on >= 0 && on < static_cast<int>(highlights.size())) setActive(highlights[on], true);
}

bool press(const std::vector<Ref<Object>>& highlights, int id, const char* key,
           const std::string& missing) {
  // The highlights set the valid ids: with three of them 0 to 2 pass, while 3 changes neither
  // highlight nor store.
  if (id < 0 || id >= static_cast<int>(highlights.size())) {
    Log::warning(missing + " " + std::to_string(id));
    return false;
  }
  highlight(highlights, id);
  Prefs::setInt(key, id);
  return true;
}

void applyScheme(VehicleSettings* vehicle, int id) {
  VehicleSettings& settings = vehicle ? *vehicle : VehicleSettings::instance();
  // An id without a scheme, such as 3, leaves the current controller in place.
  if (auto scheme = schemeFor(id)) settings.mobileController = *scheme;
}

void showDropDown(const Ref<Animator>& anim, const Ref<Object>& openBtn,
                  const Ref<Object>& closeBtn, bool open) {
  if (Animator* a = anim.get()) {
    a->setBool("Down", open);
    a->setBool("Up", !open);
  }
  setActive(closeBtn, open);
  setActive(openBtn, !open);
}

void fold(const Ref<Object>& body) {
  if (Object* o = body.get()) o->transform().setLocalScale({1, 0, 1});
}

void onMusicSlider(const Slider& slider) {
  Prefs::setFloat("BGM", slider.value());
  GamePlaySoundManager* sounds = GamePlaySoundManager::instance.get();
  if (sounds && sounds->backgroundMusic) sounds->backgroundMusic->volume = slider.value();
}

void restoreSoundSlider(Slider* slider) {
  // With nothing stored the slider keeps the value it has.
  if (slider && Prefs::hasKey(world::kSoundKey))
    slider->setValue(Prefs::getFloat(world::kSoundKey));
}

void onSoundSlider(const Slider& slider) {
  const float value = slider.value();
  Prefs::setFloat(world::kSoundKey, value);
  GamePlaySoundManager* sounds = GamePlaySoundManager::instance.get();
  // The value is already stored, so a sound manager that wakes later reads it in awake.
  if (!sounds) return;
  for (auto* source : {&sounds->buttonClick, &sounds->backgroundMusic, &sounds->PlayerAmbience,
                       &sounds->MobileRing, &sounds->MissionSuccess})
    if (*source) (*source)->volume = value;
}

}  // namespace settings

#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/fwd.h"
#include "platform/math.h"
#include "platform/ref.h"

class TouchInputButton;

// The helpers every scene builder uses.
namespace scenes {

using platform::bindRef;

// Canvas sort orders, bottom to top, as a player sees the screens.
inline constexpr int kHudOrder = 0;
inline constexpr int kPopupOrder = 10;    // every popup and panel lies over the HUD
inline constexpr int kOfferOrder = 20;    // the offer manager's panels, over any scene's
inline constexpr int kDialogOrder = 25;   // the update dialog
inline constexpr int kAdPanelOrder = 30;  // the ad loading and no-internet panels, over all

// Marks a popup or panel as covering the screen, drawn at `order` (on a
// canvas of its own when it has none).
void cover(platform::Object& panel, int order = kPopupOrder);

// A child object, shown or hidden.
platform::Object& child(platform::Object& parent, const std::string& name, bool active = true);
// A child object at `local`.
platform::Object& point(platform::Object& parent, const std::string& name, platform::Vec3 local);
// An object at `at` (world position, or local under an unrotated parent).
platform::Object& place(const std::string& name, platform::Vec3 at,
                        platform::Object* parent = nullptr);
// An object at `at` facing `heading` degrees about the vertical.
platform::Object& placeFacing(const std::string& name, platform::Vec3 at, float heading,
                              platform::Object* parent = nullptr);
// A child picture.
platform::Image& image(platform::Object& parent, const std::string& name,
                       const std::string& sprite = "", bool active = true);
// A child button with its picture (by default named after the button) and
// its click listener, if any.
platform::Button& button(platform::Object& parent, const std::string& name,
                         std::function<void()> onClick = {}, bool active = true);
platform::Button& button(platform::Object& parent, const std::string& name,
                         const std::string& sprite, std::function<void()> onClick,
                         bool active = true);
// A scene binding: the button switches these objects by itself, in order.
std::function<void()> switches(
    std::vector<std::pair<platform::Ref<platform::Object>, bool>> objects);
// A child text; `traced` off for a figure that moves every frame.
platform::Text& text(platform::Object& parent, const std::string& name,
                     const std::string& content = "", bool active = true, bool traced = true);
// A box trigger, or a solid box, on `o`, standing on its origin.
platform::BoxCollider& triggerBox(platform::Object& o, platform::Vec3 size);
platform::BoxCollider& solidBox(platform::Object& o, platform::Vec3 size);
// A child holding a box trigger.
platform::Object& trigger(platform::Object& parent, const std::string& name, platform::Vec3 size);
// A driving button held down by a finger: fills `slot` and joins `all`.
void holdButton(platform::Object& parent, const std::string& name,
                platform::Ref<platform::Component>& slot,
                std::vector<platform::Ref<TouchInputButton>>& all);

}  // namespace scenes

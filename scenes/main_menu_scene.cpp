/*
 * Builds the main menu scene: one canvas, one MainMenu component and the panels that report to it.
 * Each helper creates a panel, stores it in the component's fields and binds its buttons to the
 * component's methods. Some buttons also, or only, switch objects directly, so part of the
 * navigation lives here and not in MainMenu. The garage is built before the main panel, which
 * needs the garage's panel for its open and back buttons.
 */
#include <functional>
#include <string>
#include <utility>

#include "frontend/daily_rewards_interface.h"
#include "frontend/main_menu.h"
#include "frontend/text_input_handlers.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "scenes/daily_reward_panel.h"
#include "scenes/garage.h"
#include "scenes/kit.h"
#include "scenes/mask_stand.h"
#include "scenes/scene_builders.h"
#include "scenes/settings_controls.h"
#include "services/in_app_manager.h"
#include "shell/coins.h"
#include "shell/settings_choice.h"

using namespace platform;
using Zorvat::RudezaGame::MainMenu;

namespace scenes {

namespace {

// The store's video ladder: what each step pays (scene values).
constexpr int kLadderBucks[] = {500, 1000, 1500};
// The listing page is this prefix and the package id.
constexpr const char* kRateUsLinkPrefix = "market://details?id=";
constexpr const char* kMoreGamesLink = "market://search?q=pub:Zorvat";

// Fills the main panel, and also adds the back button to the garage panel, so that the two
// switches that swap these panels stay side by side. Each one hides one panel and shows the other.
void addMainPanel(MainMenu& menu, Object& canvas, Object& garagePanel) {
  Object& panel = child(canvas, "MainMenuPannel", false);
  menu.MainMenuPannel = panel;
  button(panel, "PlayButton", bindRef(&menu, &MainMenu::PlayButton));
  button(panel, "SettingOpen", bindRef(&menu, &MainMenu::SettingOpen));
  button(panel, "ShopOpen", bindRef(&menu, &MainMenu::ShopOpen));
  button(panel, "onVipPress", bindRef(&menu, &MainMenu::onVipPress));
  button(panel, "ProfilePannelOpen", bindRef(&menu, &MainMenu::ProfilePannelOpen));
  button(panel, "OpenAdpopup", bindRef(&menu, &MainMenu::OpenAdpopup));
  button(panel, "onDailyRewardPress", bindRef(&menu, &MainMenu::onDailyRewardPress));
  button(panel, "onDailySpinPress", bindRef(&menu, &MainMenu::onDailySpinPress));
  button(panel, "RateUs", bindRef(&menu, &MainMenu::RateUs));
  button(panel, "MoreGames", bindRef(&menu, &MainMenu::MoreGames));
  menu.RemoveAdBtn =
      button(panel, "RemoveAdBtn", bindRef(&menu, &MainMenu::OnRemoveAdpress)).object();
  auto& name = text(panel, "PlayerNameDeafultText", "Player");
  menu.PlayerNameDeafultText = name;
  // The garage opens over the menu, and closes again, by the scene alone.
  button(panel, "GarageButton",
         switches({{Ref<Object>(&panel), false}, {Ref<Object>(&garagePanel), true}}));
  button(garagePanel, "GarageBackButton",
         switches({{Ref<Object>(&garagePanel), false}, {Ref<Object>(&panel), true}}));
  // A child of the canvas and not of the main panel, so it has an active state of its own.
  Object& exitPanel = child(canvas, "ExitPannel", false);
  cover(exitPanel);
  menu.ExitPannel = exitPanel;
  // The click has two listeners: the switch shows the panel, and onExitOpen tells the menu about
  // it. The close button is paired the same way.
  Button& exitOpen = button(panel, "onExitOpen", switches({{Ref<Object>(&exitPanel), true}}));
  exitOpen.addListener(bindRef(&menu, &MainMenu::onExitOpen));
  button(exitPanel, "onEXIT", bindRef(&menu, &MainMenu::onEXIT));
  Button& exitClose =
      button(exitPanel, "onExitClose", switches({{Ref<Object>(&exitPanel), false}}));
  exitClose.addListener(bindRef(&menu, &MainMenu::onExitClose));
}

void addSettings(MainMenu& menu, Object& canvas) {
  Object& panel = child(canvas, "settingPannel", false);
  cover(panel);
  menu.settingPannel = panel;
  settingsControls(panel, menu, menu);

  // This is the click's only listener; unlike the store's close button, it has no switch that
  // hides the panel.
  button(panel, "SettingClose", bindRef(&menu, &MainMenu::SettingClose));
}

void addStore(MainMenu& menu, Object& canvas) {
  Object& store = child(canvas, "StorePannel", false);
  cover(store);
  menu.StorePannel = store;
  // Each step's video button lies under its lock, a ladder button, until
  // the ladder hides the lock.
  int i = 0;
  // The step's index numbers its lock and its amount names its video button: the second step makes
  // VideoPressStore1000 with RewardBtns1 on it. The locks are appended in ladder order, so
  // RewardBtns and kLadderBucks share their indexes.
  for (int bucks : kLadderBucks) {
    const std::string amount = std::to_string(bucks);
    Button& video = button(store, "VideoPressStore" + amount,
                           bindRef(&menu, &MainMenu::VideoPressStore, bucks));
    text(video.object(), "Bucks", amount);
    // A click on the lock plays a sound and nothing else; the video request is bound to the button
    // beneath.
    Button& lock = button(video.object(), "RewardBtns" + std::to_string(i++),
                          bindRef(&menu, &MainMenu::playsound));
    lock.object().addComponent<ScreenCover>().over = video.object();
    menu.RewardBtns.emplace_back(&lock);
  }
  // The store also leads to the remove-ads offer.
  Button& removeAds = button(store, "RemoveAds", bindRef(&menu, &MainMenu::RemoveAds));
  // The offer manager is looked up at the click, not while the scene is built, and without one
  // this listener does nothing.
  removeAds.addListener([] {
    if (InAppManager* offers = InAppManager::instance.get()) offers->showRemoveAds();
  });
  // Leaving the store shows an interstitial, as leaving the settings does.
  Button& close = button(store, "ShopClose", switches({{Ref<Object>(&store), false}}));
  close.addListener(bindRef(&menu, &MainMenu::ShopClose));
  close.addListener(bindRef(&menu, &MainMenu::ShowInterstitial));
}

// Laid out like addFreeCoinsPopup, but with unprefixed names, a 1000-coin offer and no
// not-enough-coins note.
void addFreeCoins(MainMenu& menu, Object& canvas) {
  Object& backdrop = child(canvas, "AdPannel", false);
  cover(backdrop);
  menu.AdPannel = backdrop;
  Object& popup = child(backdrop, "AdPopup", false);
  menu.AdPopup = popup;
  text(popup, "Title", "Watch a video for 1000 coins");
  button(popup, "ShowAD", bindRef(&menu, &MainMenu::ShowAD));
  // For a video that does not come: the not-ready note in place of the popup.
  button(popup, "Failed", bindRef(&menu, &MainMenu::Failed));
  menu.AdNotready = child(backdrop, "AdNotready", false);
  menu.RewardGiven = child(backdrop, "RewardGiven", false);
  // The switch list copies the two note references as they stand here, so both fields must be
  // assigned first.
  Button& close = button(
      backdrop, "CloseAdpopup",
      switches(
          {{Ref<Object>(&backdrop), false}, {menu.AdNotready, false}, {menu.RewardGiven, false}}));
  close.addListener(bindRef(&menu, &MainMenu::CloseAdpopup));
}

// The age input's objects take a prefix: both handlers name the same fields.
template <class Handler>
void profileInput(Object& panel, const std::string& prefix) {
  // An empty prefix gives inputField and displayText, and "Age" gives AgeinputField and
  // AgedisplayText, so a lookup by name can tell the two inputs apart.
  Object& input = child(panel, prefix + "inputField");
  auto& handler = input.addComponent<Handler>();
  handler.inputField = &input.addComponent<InputField>();
  handler.displayText = &child(panel, prefix + "displayText").addComponent<Text>();
}

void addProfile(MainMenu& menu, Object& canvas) {
  Object& panel = child(canvas, "ProfilePannnel", false);
  cover(panel);
  menu.ProfilePannnel = panel;
  // The name input keeps the plain names and the age input takes the prefix; both stay under the
  // one hidden panel.
  profileInput<TextInputHandlerName>(panel, "");
  profileInput<TextInputHandlerAge>(panel, "Age");
  button(panel, "ProfilePannelClose", bindRef(&menu, &MainMenu::ProfilePannelClose));
}

}  // namespace

// The order matters: the component exists before any button binds to it, and the mask stand comes
// after the garage, whose camera it looks up by name and whose panel it extends.
void buildMainMenuScene() {
  Object& canvas = Object::create("MainMenuCanvas");
  canvas.addComponent<Canvas>();
  // Placed directly on the canvas, so the coin count is not hidden when the menu and garage panels
  // swap.
  Object& coins = Object::create("Coins", &canvas);
  coins.addComponent<Text>();
  coins.addComponent<Zorvat::RudezaGame::Coins>();

  auto& menu = Object::create("MainMenu").addComponent<MainMenu>();
  menu.RateUsLinkPrefix = kRateUsLinkPrefix;
  menu.MoreGamesLink = kMoreGamesLink;
  Object& garagePanel = addGarage(canvas);
  addMainPanel(menu, canvas, garagePanel);
  addSettings(menu, canvas);
  addStore(menu, canvas);
  addFreeCoins(menu, canvas);
  addProfile(menu, canvas);
  auto& rewards = addDailyRewards(canvas, &menu);
  // The menu keeps both the object, which can be shown or hidden, and the component on it, which
  // can be called.
  menu.DailyRewardPannel = rewards.object();
  menu.RewardScript = rewards;
  addMaskStand(canvas, garagePanel);
}

}  // namespace scenes

/*
 * Runs the in-game car offers from countdown to granted car. Each frame the timer runs down unless
 * something holds it, then slows the game and opens a randomly drawn page; a parked car's page
 * goes through showInapps as well. PopUpId names the open page for the later steps, and offerCar
 * tells a timed page from one opened at a parked car. Ads report back to CountAd, Unlock or
 * Success, and the last two close the page, restore the game speed and mark the car through
 * PlaceAndMark. CrossPress closes without a grant.
 */
#include "services/ingame_inapps.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "gameplay/dummy_car.h"
#include "gameplay/level_manager.h"
#include "gameplay/mode_handler.h"
#include "missions/mission_system.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "services/my_remote_config.h"
#include "shell/ad_requests.h"
#include "shell/game_manager.h"
#include "shell/world.h"

using namespace platform;
using Zorvat::RudezaGame::DummyCar;
using Zorvat::RudezaGame::LevelManager;
using Zorvat::RudezaGame::ModeHandler;

namespace {

template <class T>
bool within(int id, const std::vector<T>& table) {
  return id >= 0 && id < static_cast<int>(table.size());
}

}  // namespace

void InappCarId::onEnable() {
  const IngameInapps* offers = IngameInapps::Instance.get();
  // offerCar is set only for a timed page, which therefore hides the button; with no offer manager
  // the button shows.
  setActive(UnlockWithRewardButton, !(offers && offers->offerCar));
}

void IngameInapps::awake() {
  if (!Instance) Instance = *this;
  // Every page starts on offer, as ids 0 to size - 1; Unlock removes them one at a time.
  for (int id = 0; id < static_cast<int>(inapps.size()); ++id) inAppInts.push_back(id);
}

void IngameInapps::start() {
  // Without a remote configuration the switch and both times keep the values the component already
  // has.
  if (const MyRemoteConfig* remote = MyRemoteConfig::Instance.get()) {
    showOfferSwitch = remote->showOfferPanelSwitch;
    inappTimer = inappShowTimer = remote->OfferAd;
  }
}

void IngameInapps::update() {
  ShowTimerInapp();
}

void IngameInapps::ShowCountdown(bool shown) {
  Text* text = OfferLoadingText.get();
  if (!text) return;
  setActive(text->object().parent(), shown);
  text->object().setActive(shown);
}

void IngameInapps::ShowTimerInapp() {
  if (!showOfferSwitch) return;
  // The level manager's hook, which sees nothing without a level manager; a
  // mission holds the offers all the same.
  const OpenWorldScreen screen =
      GameManager::openWorldScreen ? GameManager::openWorldScreen() : OpenWorldScreen{};
  const bool held = inAppInts.empty() || screen.busy || screen.cutscene || screen.objectivePanel ||
                    MissionSystem::MissionUnderway();
  // A hold hides the text but leaves inappTimer alone, so the countdown resumes where it stopped.
  // The empty list is part of the hold, which guarantees at least one id for the draw below.
  if (held) {
    ShowCountdown(false);
    return;
  }
  if (ShowRandomInapp) return;
  inappTimer -= Time::deltaTime();
  if (inappTimer > kCountdownShown) {
    ShowCountdown(false);
    return;
  }
  ShowCountdown(true);
  // Cut to a whole number: 5.4 s left shows 5, and the last second shows 0. The text is set only
  // when this figure changes.
  const int second = static_cast<int>(inappTimer);
  if (second != shownSecond_ && OfferLoadingText) {
    shownSecond_ = second;
    // Written in place: the figure changes once a second and costs no allocation.
    char line[40] = "Showing Offer in ";
    // The prefix is 17 characters without its terminator, leaving 23 of the 40 for the number; a
    // 32-bit int needs at most 11.
    constexpr size_t prefix = sizeof("Showing Offer in ") - 1;
    const auto end = std::to_chars(line + prefix, line + sizeof(line), second).ptr;
    OfferLoadingText->setText(std::string_view(line, static_cast<size_t>(end - line)));
  }
  if (inappTimer > 0) return;
  ShowCountdown(false);
  // Forgets the last figure, so the next countdown writes its first one even if the two are equal.
  shownSecond_ = -1;
  Time::setTimeScale(kOfferTimeScale);
  ShowRandomInapp = true;
  // Refilled now, but it does not run down until the page closes, because ShowRandomInapp stops
  // the countdown above.
  inappTimer = inappShowTimer;
  // A uniform pick over the ids still on offer: never an owned one, and the
  // last one can come up too.
  RandomNum = inAppInts[static_cast<size_t>(Random::range(0, static_cast<int>(inAppInts.size())))];
  // Must be set before the page is activated: InappCarId::onEnable reads it at that moment to
  // decide on the unlock button.
  offerCar = true;
  showInapps(RandomNum);
}

// The tables are filled separately and may differ in length. An id must fit all five, so callers
// can index them without further checks.
bool IngameInapps::HasPage(int id) const {
  const bool ok = within(id, inapps) && within(id, CrossButtons) && within(id, RewardSeenText) &&
                  within(id, inAppCarIDs) && within(id, RewardsRequired);
  if (!ok) Log::error("IngameInapps: no offer page " + std::to_string(id));
  return ok;
}

void IngameInapps::showInapps(int id) {
  if (!HasPage(id)) return;
  PopUpId = id;
  if (LevelManager* lm = LevelManager::instance.get()) lm->PopupOn = true;
  const int watched = Prefs::getInt(world::carAdsWatchedKey(id));
  RewardCounter = watched;
  setActive(inappsPanel, true);
  setActive(inapps[id], true);
  if (Object* cross = CrossButtons[id].get()) {
    cross->transform().setLocalScale(Vec3::one());
    cross->setActive(true);
  }
  if (RewardSeenText[id]) RewardSeenText[id]->setText(std::to_string(watched));
  if (GameManager* gm = GameManager::Instance.get()) gm->ShowMediumBanner();
  if (id == kLighteningOffer)
    invoke("lighteningDelay", kLighteningDelay, [this] { lighteningDelay(); });
}

void IngameInapps::lighteningDelay() {
  setActive(C632ndLightening, true);
}

void IngameInapps::buycar() {
  if (!HasPage(PopUpId)) return;
  ++RewardCounter;
  const std::string key = world::carAdsWatchedKey(PopUpId);
  if (RewardSeenText[PopUpId])
    RewardSeenText[PopUpId]->setText(std::to_string(Prefs::getInt(key, RewardCounter)));
  AdRequests* ads = GameManager::AdsOrNull();
  if (!ads) return;
  // RewardCounter started at the stored count and includes this tap. With 3 ads required and 2
  // stored, the tap makes it 3, so this ad's callback is Unlock; with 1 stored it makes 2 and the
  // callback is CountAd.
  if (RewardCounter < RewardsRequired[PopUpId])
    ads->ShowRewardedWithMediation(this, bindRef(this, &IngameInapps::CountAd));
  else
    ads->ShowRewardedWithMediation(this, bindRef(this, &IngameInapps::Unlock));
}

void IngameInapps::CountAd() {
  const std::string key = world::carAdsWatchedKey(PopUpId);
  // Adds to the stored number instead of saving RewardCounter, which counts taps: only an ad that
  // reports back is stored.
  Prefs::setInt(key, Prefs::getInt(key) + 1);
}

// Hides every cross, not just the open page's. PopUpId is left as it is, since Unlock still needs
// it after this call.
void IngameInapps::ClosePage() {
  for (const Ref<Object>& cross : CrossButtons) {
    if (!cross) continue;
    cross->setActive(false);
    cross->transform().setLocalScale(Vec3{});
  }
  if (within(PopUpId, inapps)) setActive(inapps[PopUpId], false);
  setActive(inappsPanel, false);
}

void IngameInapps::Unlock() {
  ClosePage();
  // Ownership is stored under the page's CarId, which is a different number from the offer id in
  // PopUpId.
  if (within(PopUpId, inAppCarIDs) && inAppCarIDs[PopUpId])
    Prefs::setInt(world::carOwnedKey(inAppCarIDs[PopUpId]->CarId), 1);
  // Takes the offer out of the timed draw; when the last id goes, the empty list holds the
  // countdown for good.
  inAppInts.erase(std::remove(inAppInts.begin(), inAppInts.end(), PopUpId), inAppInts.end());
  Time::setTimeScale(1);
  ShowRandomInapp = false;
  PlaceAndMark(true);
  if (ModeHandler* mode = ModeHandler::Instance.get()) mode->SwitchControll(true);
  if (LevelManager* lm = LevelManager::instance.get()) lm->PopupOn = false;
  if (GameManager* gm = GameManager::Instance.get()) gm->HideMediumBanner();
}

// The id is only checked here; Success closes the page in PopUpId. With no ad service the drive is
// granted at once, whereas buycar then grants nothing.
void IngameInapps::showAd(int id) {
  if (!HasPage(id)) return;
  if (AdRequests* ads = GameManager::AdsOrNull())
    ads->ShowRewardedWithMediation(this, bindRef(this, &IngameInapps::Success));
  else
    Success();
}

// Grants one drive: no ownership is stored and the id stays in inAppInts, so the offer can come up
// again.
void IngameInapps::Success() {
  ClosePage();
  if (LevelManager* lm = LevelManager::instance.get()) lm->PopupOn = false;
  Time::setTimeScale(1);
  ShowRandomInapp = false;
  PlaceAndMark(false);
  if (ModeHandler* mode = ModeHandler::Instance.get()) mode->SwitchControll(true);
  if (GameManager* gm = GameManager::Instance.get()) gm->HideMediumBanner();
}

// For a page opened at a parked car this only marks that car, as bought or as watched. For a timed
// page it first raises the flag that suits driving or walking and, if no parked car is current,
// makes a copy of the offered one to mark.
void IngameInapps::PlaceAndMark(bool purchased) {
  LevelManager* lm = LevelManager::instance.get();
  if (!lm) return;
  if (offerCar) {
    offerCar = false;
    ModeHandler* mode = ModeHandler::Instance.get();
    const bool driving = mode && mode->UserInCar;
    if (driving)
      OfferSwitchCar = true;
    else
      OfferCarEnter = true;
    if (!lm->dummyCar) {
      // Maps the drawn offer id to its car; a missing entry gives -1, which the range check below
      // turns away.
      const int carId = within(RandomNum, inAppCarIDs) && inAppCarIDs[RandomNum]
                            ? inAppCarIDs[RandomNum]->CarId
                            : -1;
      if (!within(carId, lm->dummyCars) || !lm->dummyCars[carId]) {
        Log::error("IngameInapps: no parked car " + std::to_string(carId) + " to place");
        // Nothing was granted: a flag left up would let the next locked car in for free.
        OfferSwitchCar = OfferCarEnter = false;
        return;
      }
      Vec3 at;
      Quat facing;
      if (driving) {
        mode->carEnter = true;
        if (lm->activeCar) {
          at = lm->activeCar->transform().position();
          facing = lm->activeCar->transform().rotation();
        }
      } else if (lm->Corvin) {
        at = lm->Corvin->transform().position();
        const Quat q = lm->Corvin->transform().rotation();
        // The 3 is added to the quaternion's y component, not to an angle: no rotation, (0, 0, 0,
        // 1), becomes (0, 3, 0, 1) and, once normalised, a turn of about 143 degrees around y.
        facing = Quat{q.x, q.y + 3, q.z, q.w}.normalized();
      }
      Object& copy = instantiate(lm->dummyCars[carId], at, facing);
      lm->dummyCar = copy.getComponent<DummyCar>();
      // While driving, the copy stays inactive; its DummyCar was fetched before this and can still
      // be marked below.
      if (driving) copy.setActive(false);
    }
  }
  if (DummyCar* car = lm->dummyCar.get()) (purchased ? car->Purchased : car->Watched) = true;
}

void IngameInapps::CrossPress() {
  ClosePage();
  if (LevelManager* lm = LevelManager::instance.get()) lm->PopupOn = false;
  ShowRandomInapp = false;
  // Cleared so that the next page opened at a parked car shows its unlock button and places no
  // car.
  offerCar = false;
  Time::setTimeScale(1);
  GameManager* gm = GameManager::Instance.get();
  if (gm) gm->HideMediumBanner();
  const MyRemoteConfig* remote = MyRemoteConfig::Instance.get();
  if (gm && remote && remote->showOfferCrossAd) gm->ShowInterstetial();
}

void IngameInapps::ResetInappTimer() {
  if (shown(inappsPanel)) return;
  // With 4 s left the offer moves to 19 s; with 20 s or more nothing changes. An open page is left
  // alone by the check above.
  if (inappTimer < kAdPushBackBelow) inappTimer += kAdPushBack;
}

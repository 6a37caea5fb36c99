/*
 * Builds the object that holds an InAppManager, with one inactive canvas and, inside it, an
 * inactive panel for each row of kOffers. The loop makes the panels from the table and keeps their
 * parts in arrays; the code after it copies these by fixed index into the manager's named fields.
 * Button handlers reach the manager through a Ref and skip the call if it is gone.
 */
#include "scenes/offer_panels.h"

#include <functional>
#include <string>

#include "platform/ui.h"
#include "scenes/kit.h"
#include "services/in_app_manager.h"
#include "shell/ad_requests.h"

using namespace platform;

namespace scenes {

namespace {

// The strings are object names except title, which is the text shown. Row order matters:
// addOfferManager takes rows 0, 1 and 2 as remove ads, all cars and everything.
struct Offer {
  const char* panel;
  const char* title;
  const char* watch;
  void (InAppManager::*onWatch)();
  const char* counter;
  const char* success;
};
// Entry i is the panel of cross i.
const Offer kOffers[] = {
    {"removeAds", "Watch 5 videos to remove ads", "purchaseAds", &InAppManager::purchaseAds,
     "RemoveAdsCounterText", "SuccessremoveAds"},
    {"unlockAllCars", "Watch 6 videos to unlock all cars", "purchaseCars",
     &InAppManager::purchaseCars, "UnlockCarsCounterText", "SuccesunlockAllCars"},
    {"unlockEverything", "Watch 7 videos to unlock everything", "purchaseEverything",
     &InAppManager::purchaseEverything, "EverthinhCounterText", "SuccesunlockEverything"},
};

}  // namespace

InAppManager& addOfferManager(AdRequests* ads) {
  Object& o = Object::create("InAppManager");
  auto& offers = o.addComponent<InAppManager>();
  const Ref<InAppManager> self(offers);
  offers.Ads = ads;
  Object& canvas = child(o, "inAppCanvas", false);
  canvas.addComponent<Canvas>().sortOrder = kOfferOrder;
  offers.inAppCanvas = canvas;

  // Sized by the table but read after the loop at indices 0 to 2, so a fourth row would get a
  // panel whose parts reach no named field, and with fewer than three rows those reads would run
  // past the end.
  Ref<Object> panels[std::size(kOffers)];
  Ref<Text> counters[std::size(kOffers)];
  Ref<Object> successes[std::size(kOffers)];
  for (size_t i = 0; i < std::size(kOffers); ++i) {
    const Offer& offer = kOffers[i];
    Object& panel = child(canvas, offer.panel, false);
    cover(panel, kOfferOrder);
    panels[i] = panel;
    text(panel, std::string(offer.panel) + "Title", offer.title);
    button(panel, offer.watch, bindRef(self, offer.onWatch));
    counters[i] = text(panel, offer.counter, "0");
    successes[i] = child(panel, offer.success, false);
    // The scene closes the panel; Hidebanner drops the medium rectangle and
    // the cross.
    Button& cross = button(panel, "CrossButtons" + std::to_string(i),
                           [self, canvas = Ref<Object>(canvas), p = panels[i]] {
                             // The captures are Refs held by value, because the panels array is a
                             // local that no longer exists when the cross is pressed.
                             setActive(canvas, false);
                             setActive(p, false);
                             if (InAppManager* m = self.get()) m->Hidebanner();
                           });
    cross.getComponent<Image>()->setEnabled(false);
    cross.object().transform().setLocalScale(Vec3{});
    offers.CrossButtons.emplace_back(&cross.object());
  }
  offers.removeAds = panels[0];
  offers.unlockAllCars = panels[1];
  offers.unlockEverything = panels[2];
  offers.RemoveAdsCounterText = counters[0];
  offers.UnlockCarsCounterText = counters[1];
  offers.EverthinhCounterText = counters[2];
  offers.SuccessremoveAds = successes[0];
  offers.SuccesunlockAllCars = successes[1];
  offers.SuccesunlockEverything = successes[2];
  // Only the remove-ads panel has this button, and no handler is passed for it here.
  offers.ContinueBtn = button(*panels[0], "ContinueBtn");

  // The all-cars panel leads on to the both-at-once one, which leads back;
  // back there, its own cross is the one a close acts on again.
  const Ref<Object> cars = panels[1], both = panels[2];
  // The canvas stays active here, unlike on a cross press, because another panel on it takes over.
  button(*cars, "showEverythingPanel", [self, cars] {
    setActive(cars, false);
    if (InAppManager* m = self.get()) m->showEverythingPanel();
  });
  button(*both, "CrossActive1", [self, cars, both] {
    setActive(both, false);
    setActive(cars, true);
    if (InAppManager* m = self.get()) m->CrossActive(1);
  });
  return offers;
}

}  // namespace scenes

/*
 * Switches the screen between two layouts, top banners or a medium rectangle, each filled by
 * mediation or by the ad network. ShowTopBannerWithMediation and ShowMediumRect pick the source
 * from the switches and the loaded flags, and hide what belongs to the other choice. Views are
 * created once and then shown and hidden; the hidden, created and creating flags record their
 * state, since callbacks arrive later. HideMediumRectAtAllCost carries the latest wish about the
 * network rectangle over to a load that is still running.
 */
#include <functional>
#include <string>
#include <utility>

#include "platform/ads.h"
#include "platform/dispatcher.h"
#include "platform/ref.h"
#include "services/ads_manager.h"
#include "services/editor_logger.h"

using namespace platform;

// Banners and the medium rectangle ----------------------------------------------------------

void AdsManager::ShowTopBannerWithMediation() {
  if (AdsRemoved()) return;
  // Recorded before the switch is asked, so the wanted layout is known even while ads are switched
  // off.
  ShowingMediumRectNow = false;
  if (!adSwitchRemote) return;
  const bool mediator = MediatorBannerADLoaded && MediatorBannerADSwitch;
  // BannerRivert puts mediation first. With both switches on and a mediation banner loaded, true
  // picks mediation and false picks the network; with false, mediation is used only when the
  // network switch is off.
  if (BannerRivert ? mediator : mediator && !NetworkBannerADSwitch) {
    ShowMediatorBanner();
    HideNetworkBanner1();
    HideNetworkBanner2();
  } else if (NetworkBannerADSwitch) {
    ShowNetworkBanner1();
    ShowNetworkBanner2();
    HideMediatorBanner();
  }
  // Runs whichever source was picked, even when neither could show a banner, so that no rectangle
  // stays over the top layout.
  HideNetworkMediumRect();
  HideMediatorMRECBanner();
}

void AdsManager::ShowMediumRect() {
  if (AdsRemoved()) return;
  ShowingMediumRectNow = true;
  if (!adSwitchRemote) return;
  // Beside the rectangle only one strip is shown: the mediation banner, or network banner 2 with
  // banner 1 hidden.
  if (MediatorBannerADLoaded && MediatorBannerADSwitch && BannerRivert) {
    ShowMediatorBanner();
    HideNetworkBanner1();
    HideNetworkBanner2();
  } else if (UseNetworkBanner1 && UseNetworkBanner2) {
    HideMediatorBanner();
    HideNetworkBanner1();
    if (NetworkBannerADSwitch) ShowNetworkBanner2();
  }
  // Has to be cleared before ShowNetworkMediumRect, which returns at once while it is set.
  HideMediumRectAtAllCost = false;
  if (MediatorMRECADSwitch && MediatorMRecADLoaded) {
    ShowMediatorMRECBanner();
  } else if (NetworkMRECADSwitch) {
    ShowNetworkMediumRect();
    // The network rectangle stands in for now, and mediation is asked for its view again, so that
    // a later call may find it loaded.
    if (!MediatorMRecADLoaded) CreateMediatorMrec();
  }
}

// Views are hidden, not destroyed, and ShowingMediumRectNow is left as it is, so a caller can
// bring the same layout back afterwards.
void AdsManager::HideAllBanners() {
  HideNetworkBanner1();
  HideNetworkBanner2();
  HideMediatorBanner();
  HideMediatorMRECBanner();
  HideNetworkMediumRect();
}

NetworkBannerViewPtr AdsManager::MakeNetworkBanner(const std::string& unitId, BannerType type,
                                                   NetworkAdPosition position, int slot,
                                                   void (AdsManager::*paid)(const AdValue&),
                                                   std::function<void()> onLoaded) {
  const AdSize size = type == BannerType::Simple ? AdSize::Banner() : AdSize::FullWidth();
  NetworkBannerViewPtr view = NetworkAds::createBannerView(unitId, size, position);
  // Heard before the load starts: an SDK may answer at once.
  if (onLoaded) view->onBannerAdLoaded = std::move(onLoaded);
  // A failed load is only logged. The view stays in its slot, so later shows go to that same view.
  view->onBannerAdLoadFailed = [](const AdError& e) {
    EditorLogger::Log("banner failed to load: " + e.message);
  };
  // The paid event is heard only when attribution is on; `paid` ties the report to the unit id of
  // its own slot.
  if (ShowBannerDataAttribution) view->onAdPaid = bindRef(Ref<AdsManager>(this), paid);
  view->loadAd(AdRequest{slot});
  return view;
}

void AdsManager::CreateNetworkBanner1() {
  if (!UseNetworkBanner1 || networkBannerView1) return;
  // Each load hides banner 1 again unless the top layout is firmly wanted.
  auto onLoaded = [self = Ref<AdsManager>(this)] {
    // HideNetworkMediumRect sets both flags when a rectangle view exists, and only the first when
    // there is none.
    if (self && !(self->HideMediumRectAtAllCost && self->isMediumRectHidden))
      self->HideNetworkBanner1();
  };
  networkBannerView1 =
      MakeNetworkBanner(networkBannerAdUnitId1, banner1Type, banner1Position, 1,
                        &AdsManager::onNetworkBanner1AdRevenuePaidEventBothAnalytics, onLoaded);
  isBanner1Created = true;
  // A new view counts as visible from its creation, so ShowNetworkBanner1 leaves it alone until
  // something has hidden it.
  isBanner1Hidden = false;
}

void AdsManager::CreateNetworkBanner2() {
  if (!UseNetworkBanner2 || networkBannerView2) return;
  networkBannerView2 =
      MakeNetworkBanner(networkBannerAdUnitId2, banner2Type, banner2Position, 2,
                        &AdsManager::onNetworkBanner2AdRevenuePaidEventBothAnalytics);
  isBanner2Created = true;
  isBanner2Hidden = false;
}

void AdsManager::ShowNetworkBanner1() {
  if (!NetworkBannerADSwitch || !UseNetworkBanner1) return;
  // The first show only creates the view and starts its load; the calls after it work on the view.
  if (!networkBannerView1) return CreateNetworkBanner1();
  if (!isBanner1Hidden) return;
  networkBannerView1->show();
  networkBannerView1->setPosition(banner1Position);
  isBanner1Hidden = false;
  // Banner 1 and the network rectangle take turns: bringing one back hides the other, here and in
  // ShowNetworkMediumRect.
  HideNetworkMediumRect();
}

void AdsManager::ShowNetworkBanner2() {
  if (!NetworkBannerADSwitch || !UseNetworkBanner2) return;
  if (!networkBannerView2) return CreateNetworkBanner2();
  // Unlike banner 1 this shows again on each call and leaves the rectangle alone, because
  // ShowMediumRect uses banner 2 beside it.
  networkBannerView2->show();
  networkBannerView2->setPosition(banner2Position);
  isBanner2Hidden = false;
}

void AdsManager::HideNetworkBanner1() {
  if (!UseNetworkBanner1 || !networkBannerView1) return;
  networkBannerView1->hide();
  isBanner1Hidden = true;
}

void AdsManager::HideNetworkBanner2() {
  if (!UseNetworkBanner2 || !networkBannerView2) return;
  networkBannerView2->hide();
  isBanner2Hidden = true;
}

void AdsManager::ShowNetworkTopBanners() {
  ShowNetworkBanner1();
  ShowNetworkBanner2();
  HideNetworkMediumRect();
}

void AdsManager::ShowNetworkMediumRect() {
  if (HideMediumRectAtAllCost) return;
  // The first request starts the load and shows nothing itself; the view comes on screen as it
  // lands. The creating flag keeps further requests from starting a second load meanwhile.
  if (!isMediumRectCreated && !isMediumRectCreating) {
    isMediumRectCreating = true;
    CreateMediumRectBanner();
    return;
  }
  // Past this point the view exists and is hidden. A visible one needs nothing, which also covers
  // repeated calls.
  if (!isMediumRectHidden || !networkMediumRectBannerView) return;
  networkMediumRectBannerView->show();
  isMediumRectHidden = false;
  HideNetworkBanner1();
}

// A failed view is dropped for a new one at the next request.
void AdsManager::CreateMediumRectBanner() {
  // A view left from a failed load is destroyed before its pointer is replaced.
  if (networkMediumRectBannerView) networkMediumRectBannerView->destroy();
  networkMediumRectBannerView = NetworkAds::createBannerView(
      networkMediumRectAdUnitId, AdSize::MediumRectangle(), mediumRectPosition);
  const Ref<AdsManager> self(this);
  networkMediumRectBannerView->onBannerAdLoaded = [self] {
    if (!self) return;
    self->isMediumRectCreated = true;
    self->isMediumRectCreating = false;
    // The load may land after the top layout was asked for. With banner 1 up and the rectangle
    // unwanted, it is hidden straight away.
    if (self->HideMediumRectAtAllCost && !self->isBanner1Hidden) self->HideNetworkMediumRect();
  };
  networkMediumRectBannerView->onBannerAdLoadFailed = [self](const AdError& e) {
    EditorLogger::Log("medium rectangle failed to load: " + e.message);
    if (self) self->isMediumRectCreating = false;
  };
  if (ShowBannerDataAttribution)
    networkMediumRectBannerView->onAdPaid =
        bindRef(self, &AdsManager::onNetworkBigBannerAdRevenuePaidEventBothAnalytics);
  networkMediumRectBannerView->loadAd(AdRequest{});
}

void AdsManager::HideNetworkMediumRect() {
  // Set even when there is no view, so that the wish to hide holds until ShowMediumRect clears it.
  HideMediumRectAtAllCost = true;
  // One still loading is hidden too, or it would come on screen as it lands.
  if (!networkMediumRectBannerView) return;
  networkMediumRectBannerView->hide();
  isMediumRectHidden = true;
}

void AdsManager::CreateMediatorBanner() {
  MediationAds::createView(AdFormat::Banner, mediatorID->bannerAdUnitId, bannerPosition);
  MediationAds::setViewPlacement(AdFormat::Banner, mediatorID->bannerAdUnitId, kPlacement);
}

// Only creates the view and names its placement. ShowMediumRect calls it again for a retry, so the
// listeners are connected elsewhere, or each retry would add another set.
void AdsManager::CreateMediatorMrec() {
  MediationAds::createView(AdFormat::MRec, mediatorID->mrecAdUnitId, MediumRectanglePosition);
  MediationAds::setViewPlacement(AdFormat::MRec, mediatorID->mrecAdUnitId, kPlacement);
}

void AdsManager::InitializeMediatorBannerAds() {
  CreateMediatorBanner();
  MediationViewEvents& events = MediationAds::viewEvents(AdFormat::Banner);
  const Ref<AdsManager> self(this);
  // The network banners give way as soon as the mediation banner lands. The flag then lets the
  // next layout call choose mediation.
  events.onAdLoaded.connect([self](const std::string&, const MediationAdInfo&) {
    if (!self) return;
    self->HideNetworkBanner1();
    self->HideNetworkBanner2();
    self->MediatorBannerADLoaded = true;
  });
  // Clearing the flag sends the next layout call back to the network banners.
  events.onAdLoadFailed.connect([self](const std::string&, const MediationError& e) {
    EditorLogger::Log("mediation banner failed to load: " + e.message);
    if (self) self->MediatorBannerADLoaded = false;
  });
  events.onAdRevenuePaid.connect(bindRef(self, &AdsManager::OnAdRevenuePaidEvent));
  // Revenue has two listeners: analytics hears it in any case, attribution only when the flag is
  // on.
  if (ShowBannerDataAttribution)
    events.onAdRevenuePaid.connect(
        bindRef(self, &AdsManager::onBannerAdRevenuePaidEventAttribution));
}

void AdsManager::InitializeMediatorMRecAds() {
  CreateMediatorMrec();
  MediationViewEvents& events = MediationAds::viewEvents(AdFormat::MRec);
  const Ref<AdsManager> self(this);
  events.onAdLoaded.connect([self](const std::string&, const MediationAdInfo&) {
    // Nothing is shown here; the next ShowMediumRect finds the flag and prefers this rectangle.
    if (self) self->MediatorMRecADLoaded = true;
  });
  events.onAdLoadFailed.connect([self](const std::string&, const MediationError& e) {
    EditorLogger::Log("mediation medium rectangle failed to load: " + e.message);
    if (self) self->MediatorMRecADLoaded = false;
  });
  events.onAdRevenuePaid.connect(bindRef(self, &AdsManager::OnAdRevenuePaidEvent));
  if (ShowBannerDataAttribution)
    events.onAdRevenuePaid.connect(
        bindRef(self, &AdsManager::onMediumRectangleRevenuePaidEventAttribution));
}

// Queued: ads removed meanwhile keep it away.
void AdsManager::ShowMediatorBanner() {
  Dispatcher::main().enqueue([self = Ref<AdsManager>(this)] {
    if (self && !AdsRemoved())
      MediationAds::showView(AdFormat::Banner, self->mediatorID->bannerAdUnitId);
  });
}

void AdsManager::HideMediatorBanner() {
  MediationAds::hideView(AdFormat::Banner, mediatorID->bannerAdUnitId);
}

void AdsManager::ShowMediatorMRECBanner() {
  // Asks the switch and removed ads itself and shows at once, without the queue the banner goes
  // through.
  if (MediatorMRECADSwitch && !AdsRemoved())
    MediationAds::showView(AdFormat::MRec, mediatorID->mrecAdUnitId);
}

void AdsManager::HideMediatorMRECBanner() {
  MediationAds::hideView(AdFormat::MRec, mediatorID->mrecAdUnitId);
}

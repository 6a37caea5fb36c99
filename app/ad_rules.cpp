/*
 * Plays the part of the ad networks, the consent service and the player who watches ads. The
 * setters store or pass on what the script wants; beforeFrame then asks the headless controls what
 * is waiting and answers whatever is due. Within a frame the consent steps come first, then the
 * mediation SDK's initialisation, the loads, the payments and the closings. Loads are answered by
 * a rule for each SDK and format, and records of what has been paid or is already up carry over
 * between frames so that one showing does not pay twice.
 */
#include "app/ad_rules.h"

#include <algorithm>

#include "app/script.h"
#include "platform/headless/ads.h"

namespace runner {

namespace {
using platform::AdFormat;

// The formats that can earn the player a reward; closeShows closes all others without one.
bool isRewarded(AdFormat format) {
  return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}
}  // namespace

void AdRules::setAnswer(Sdk sdk, AdFormat format, Answer answer, double now) {
  Rule& r = rule(sdk, format);
  // The time is noted only on leaving Pending, so a load held back until then still waits its full
  // second. Asked for at 3 s and released at 10 s, it is answered at 11 s. A change from Fill to
  // NoFill leaves the time alone and delays nothing.
  if (r.answer == Answer::Pending && answer != Answer::Pending) r.since = now;
  r.answer = answer;
}

// One switch sets both SDKs. The setting lives in the headless controls, not in this class.
void AdRules::setShowFails(bool fails) {
  platform::headless::NetworkAdsControl::setShowFails(fails);
  platform::headless::MediationAdsControl::setShowFails(fails);
}

// Only an obtained consent gives the mediation SDK consent. Where consent
// applies, the library has a form.
void AdRules::setConsent(Consent consent) {
  // Kept as well as passed on, because beforeFrame needs it to tell a failing update from one that
  // succeeds.
  consent_ = consent;
  platform::headless::ConsentInformationControl::setConsentFormAvailable(
      consent == Consent::Required || consent == Consent::NotRequired);
  using platform::ConsentStatus;
  switch (consent) {
    case Consent::Obtained:
      platform::headless::ConsentInformationControl::setConsentStatus(ConsentStatus::Obtained);
      break;
    case Consent::Required:
      platform::headless::ConsentInformationControl::setConsentStatus(ConsentStatus::Required);
      break;
    case Consent::NotRequired:
      platform::headless::ConsentInformationControl::setConsentStatus(ConsentStatus::NotRequired);
      break;
    case Consent::Error:
      // The status stays unknown; the error itself is delivered by beforeFrame when the game asks
      // for an update.
      platform::headless::ConsentInformationControl::setConsentStatus(ConsentStatus::Unknown);
      break;
  }
}

void AdRules::beforeFrame() {
  const double now = platform::App::current().time.unscaledTime;
  if (platform::headless::ConsentInformationControl::updatePending()) {
    if (consent_ == Consent::Error)
      platform::headless::ConsentInformationControl::answerUpdate(
          platform::FormError{1, "consent error"});
    else
      platform::headless::ConsentInformationControl::answerUpdate();
  }
  answerConsentForm(now);
  // The flag makes this a single report, although the call to initialise may still read as made in
  // every later frame.
  if (!mediationReported_ && platform::headless::MediationAdsControl::initializeCalled()) {
    mediationReported_ = true;
    platform::headless::MediationAdsControl::reportInitialized();
  }
  answerLoads(now);
  // Payment has to come before closing: a closed ad is no longer on screen, so one whose time is
  // already up when it is first seen here would go unpaid.
  payShows();
  closeShows(now);
}

namespace {
// The two SDKs are paid in different units: 1000 micros, or millionths, come to the same 0.001 as
// the mediation revenue.
constexpr long long kNetworkValueMicros = 1000;
constexpr double kMediationRevenue = 0.001;
constexpr const char* kPayingNetwork = "StandInNetwork";

template <class T>
bool holds(const std::vector<std::weak_ptr<T>>& list, const std::shared_ptr<T>& item) {
  // An expired entry locks to null and so cannot match a live item, even one that reuses the old
  // address.
  for (const auto& w : list)
    if (w.lock() == item) return true;
  return false;
}
}  // namespace

void AdRules::payShows() {
  using namespace platform;
  // The list holds weak pointers, so it keeps no ad alive; entries whose ad is gone are dropped
  // here to keep it short.
  std::erase_if(paidNetwork_, [](const auto& w) { return w.expired(); });
  for (const auto& ad : platform::headless::NetworkAdsControl::onScreen()) {
    if (holds(paidNetwork_, ad)) continue;
    paidNetwork_.push_back(ad);
    platform::headless::NetworkAdsControl::pay(*ad, kNetworkValueMicros);
  }
  const auto shown = platform::headless::MediationAdsControl::onScreen();
  // Mediation shows are known by format and start time. A record is dropped once its show has left
  // the screen, and a later show of the same format has a new start time and pays again.
  std::erase_if(paidMediation_, [&](const auto& paid) {
    return std::none_of(shown.begin(), shown.end(),
                        [&](const platform::headless::MediationAdsControl::Shown& s) {
                          return s.format == paid.first && s.shownAt == paid.second;
                        });
  });
  for (const auto& s : shown) {
    const std::pair<AdFormat, double> key{s.format, s.shownAt};
    if (std::find(paidMediation_.begin(), paidMediation_.end(), key) != paidMediation_.end())
      continue;
    paidMediation_.push_back(key);
    platform::headless::MediationAdsControl::pay(s.format, kMediationRevenue, kPayingNetwork);
  }
  // Banner views pay on coming into sight, not for each frame they stay. The list is rebuilt from
  // the views now on screen, so one that was hidden drops out and pays again when it returns.
  std::vector<std::weak_ptr<NetworkBannerView>> up;
  for (const auto& view : platform::headless::NetworkAdsControl::bannerViews()) {
    if (!view->onScreen()) continue;
    if (!holds(viewsUp_, view))
      platform::headless::NetworkAdsControl::pay(*view, kNetworkValueMicros);
    up.push_back(view);
  }
  viewsUp_ = std::move(up);
  const AdFormat views[] = {AdFormat::Banner, AdFormat::MRec};
  // The index ties each format in views to its flag in mediationViewsUp_, which holds the state of
  // the frame before.
  for (std::size_t i = 0; i < 2; ++i) {
    const bool on = platform::headless::MediationAdsControl::viewOnScreen(views[i]);
    if (on && !mediationViewsUp_[i])
      platform::headless::MediationAdsControl::pay(views[i], kMediationRevenue, kPayingNetwork);
    mediationViewsUp_[i] = on;
  }
}

void AdRules::answerLoads(double now) {
  // The second runs from the later of the request and the end of pending. A rule that was never
  // pending has a since far in the past, so a load asked for at 5 s is due at 6 s.
  auto due = [&](const Rule& r, double requestedAt) {
    return r.answer != Answer::Pending &&
           now + kTimeSlack >= std::max(requestedAt, r.since) + kLoadSeconds;
  };
  for (const auto& load : platform::headless::NetworkAdsControl::pendingLoads()) {
    const Rule& r = rule(Sdk::Network, load.format);
    if (!due(r, load.requestedAt)) continue;
    if (r.answer == Answer::Fill)
      platform::headless::NetworkAdsControl::resolveLoad(load.id, true);
    else
      platform::headless::NetworkAdsControl::resolveLoad(load.id, false,
                                                         platform::AdError{kNoFillCode, "no fill"});
  }
  for (const auto& load : platform::headless::MediationAdsControl::pendingLoads()) {
    const Rule& r = rule(Sdk::Mediation, load.format);
    if (due(r, load.requestedAt))
      platform::headless::MediationAdsControl::resolveLoad(load.id, r.answer == Answer::Fill,
                                                           kNoFillCode);
  }
  for (const auto& view : platform::headless::NetworkAdsControl::bannerViews()) {
    const Rule& r = rule(Sdk::Network, view->format());
    if (view->loadPending() && due(r, view->loadRequestedAt()))
      platform::headless::NetworkAdsControl::resolveBannerLoad(*view, r.answer == Answer::Fill,
                                                               kNoFillCode);
  }
  // These formats have no load entry with a request time here, so their second is counted from
  // when the view was created.
  for (AdFormat format : {AdFormat::Banner, AdFormat::MRec}) {
    const Rule& r = rule(Sdk::Mediation, format);
    if (platform::headless::MediationAdsControl::viewLoadPending(format) &&
        due(r, platform::headless::MediationAdsControl::viewCreatedAt(format)))
      platform::headless::MediationAdsControl::answerView(format, r.answer == Answer::Fill,
                                                          kNoFillCode);
  }
}

// The player reads a shown form and agrees.
void AdRules::answerConsentForm(double now) {
  if (platform::headless::ConsentFormControl::loadPending() &&
      now + kTimeSlack >= platform::headless::ConsentFormControl::loadRequestedAt() + kLoadSeconds)
    platform::headless::ConsentFormControl::answerLoad();
  // A form shown at 4 s is dismissed at 6 s, with consent obtained whether it was required or not.
  // consent_ keeps the script's setting.
  if (platform::headless::ConsentFormControl::formOnScreen() &&
      now + kTimeSlack >= platform::headless::ConsentFormControl::shownAt() + kShowSeconds)
    platform::headless::ConsentFormControl::dismiss(platform::ConsentStatus::Obtained);
}

void AdRules::closeShows(double now) {
  for (const auto& ad : platform::headless::NetworkAdsControl::onScreen()) {
    if (now + kTimeSlack < platform::headless::NetworkAdsControl::shownAt(*ad) + kShowSeconds)
      continue;
    // Both conditions must hold: after "ads reward no" a rewarded ad still closes on time but
    // reports no reward.
    const bool paid = reward_ && isRewarded(ad->format());
    platform::headless::NetworkAdsControl::close(
        *ad, paid ? platform::RewardTiming::BeforeClose : platform::RewardTiming::None);
  }
  for (const auto& shown : platform::headless::MediationAdsControl::onScreen()) {
    if (now + kTimeSlack < shown.shownAt + kShowSeconds) continue;
    const bool paid = reward_ && isRewarded(shown.format);
    platform::headless::MediationAdsControl::close(
        shown.format, paid ? platform::RewardTiming::BeforeClose : platform::RewardTiming::None);
  }
}

}  // namespace runner

/*
 * Puts a network ad SDK, a mediation SDK and a consent library behind one interface, and simulates
 * them while no backend is installed. A simulated call is journaled and, where the real answer
 * would come later, left pending in AdSdkState. The headless control classes then settle it: they
 * resolve loads, close ads, pay rewards and answer consent, and the game's callbacks run inside
 * those control calls. Both SDKs share one screen, so a full-screen show is refused while either
 * has an ad up. Trace notes go out through one signal, in the order the simulated events happen.
 */
#include "platform/ads.h"

#include <algorithm>
#include <array>
#include <functional>

#include "platform/app.h"
#include "platform/headless/ads.h"
#include "platform/log.h"

namespace platform {

namespace {

// Readiness of one format and unit id pair. A filled load sets it and a successful show spends it.
struct MediationUnit {
  AdFormat format;
  std::string unitId;
  bool ready = false;
};

// Keeps the callback apart from the load's description, so pendingLoads() can hand out copies of
// the description alone.
struct NetworkLoad {
  headless::NetworkAdsControl::Load load;
  NetworkAds::LoadCallback callback;
};

// All the simulation's state, held as a service of the current App rather than in globals, so it
// is tied to that App.
struct AdSdkState : AppService {
  std::vector<std::string> calls;
  // Misuse reports. AdJournal::clear() empties the calls but leaves these.
  std::vector<std::string> faults;

  bool networkShowFails = false;
  // Shared by both SDKs, so an id names one load across the two lists: a network load may take 1
  // and the mediation load after it 2.
  int nextId = 1;
  std::vector<NetworkLoad> networkLoads;
  // Owning pointers with the time of each show. They keep an ad alive while it is up, even if the
  // game drops its own pointer.
  std::vector<std::pair<NetworkAdPtr, double>> networkOnScreen;

  // Starts as obtained, so hasUserConsent() answers true until a control call changes the status.
  ConsentStatus consentStatus = ConsentStatus::Obtained;
  // Non-empty while an update awaits its answer; updatePending() tests just that.
  ConsentInformation::UpdateCallback consentCallback;
  bool consentFormAvailable = false;
  ConsentForm::LoadCallback formLoad;
  double formLoadAt = 0;
  ConsentForm::DismissCallback formDismiss;  // set while a form is on screen
  double formShownAt = 0;

  Signal<> sdkInitialized;
  bool mediationInitializeCalled = false;
  bool mediationShowFails = false;
  // Indexed by eventIndex(), not by the value of the format.
  std::array<MediationFullScreenEvents, 3> mediationEvents;
  std::vector<MediationUnit> mediationUnits;
  std::vector<headless::MediationAdsControl::Load> mediationLoads;
  std::vector<headless::MediationAdsControl::Shown> mediationOnScreen;

  // Weak, so that listing the views does not extend their lives; the game's pointer is what owns a
  // banner.
  std::vector<std::weak_ptr<NetworkBannerView>> bannerViews;

  // State of one banner or MRec view. It is on screen when created, loaded and shown all hold, in
  // whatever order the last two came true.
  struct MediationView {
    bool created = false;
    bool loaded = false;
    bool shown = false;
    // Set by createView() and cleared by answerView(), whether or not the load was filled.
    bool pending = false;
    std::string unitId;
    double createdAt = 0;
  };
  // One view per format, picked by viewIndex(), so creating a second banner replaces the first.
  std::array<MediationView, 2> mediationViews;
  std::array<MediationViewEvents, 2> mediationViewEvents;

  Signal<const headless::AdNote&> onNote;
};

AdSdkState& state() {
  return App::current().service<AdSdkState>();
}

// Unscaled time, so that ad timings keep advancing when the game slows or stops its own clock.
double now() {
  return App::current().time.unscaledTime;
}

void journal(std::string call) {
  state().calls.push_back(std::move(call));
}

// Records and logs the misuse but does not interrupt the call; the caller has to return by itself.
void fault(const std::string& what) {
  state().faults.push_back(what);
  Log::error("ad SDK misuse: " + what);
}

// Joins two details with one space and adds none when either is empty: "slot=2" and "code=3" give
// "slot=2 code=3", while an empty detail and "code=3" give "code=3".
std::string withDetail(std::string detail, const std::string& more) {
  if (more.empty()) return detail;
  return detail.empty() ? more : detail + " " + more;
}

// Interstitials and banners name their slot, when they have one.
std::string slotDetail(AdFormat format, int slot) {
  if ((format == AdFormat::Interstitial || format == AdFormat::Banner) && slot > 0)
    return "slot=" + std::to_string(slot);
  return {};
}

// `more` follows the slot.
void noteNetwork(const char* what, AdFormat format, int slot, const std::string& more = {}) {
  headless::AdTraceControl::note(
      {what, "network", adFormatName(format), withDetail(slotDetail(format, slot), more)});
}

void noteMediation(const char* what, AdFormat format, const std::string& more = {}) {
  headless::AdTraceControl::note({what, "mediation", adFormatName(format), more});
}

std::string codeText(int code) {
  return "code=" + std::to_string(code);
}

std::string describe(const NetworkAd& ad) {
  return std::string(adFormatName(ad.format())) + " " + ad.unitId();
}

// Formats other than interstitial and rewarded share index 2, so the result stays inside the array
// of three.
std::size_t eventIndex(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return 0;
    case AdFormat::Rewarded: return 1;
    default: return 2;
  }
}

// Finds the unit or adds one that is not ready, so a mere query also creates an entry. The
// reference points into a vector and may dangle once another unit is added.
MediationUnit& mediationUnit(AdFormat format, const std::string& unitId) {
  auto& units = state().mediationUnits;
  for (auto& u : units)
    if (u.format == format && u.unitId == unitId) return u;
  units.push_back({format, unitId});
  return units.back();
}

// Fills in the fields common to the events; callers add placement, revenue or network name where
// they have them.
MediationAdInfo mediationInfo(AdFormat format, const std::string& unitId) {
  MediationAdInfo info;
  info.adUnitIdentifier = unitId;
  info.adFormat = adFormatName(format);
  return info;
}

std::size_t viewIndex(AdFormat format) {
  return format == AdFormat::MRec ? 1 : 0;
}

// Notes the view coming on or off screen across `step`.
template <class View, class OnScreen, class Step>
void traceViewChange(View& view, OnScreen onScreen, Step&& step, const char* sdk, AdFormat format,
                     int slot) {
  // Comparing the state on both sides of the step yields notes for real changes only. Showing a
  // view that has not loaded notes nothing; the load that completes it notes the "show".
  const bool before = onScreen(view);
  step();
  const bool after = onScreen(view);
  if (before == after) return;
  headless::AdTraceControl::note(
      {after ? "show" : "hide", sdk, adFormatName(format), slotDetail(format, slot)});
}

const char* geographyName(DebugGeography g) {
  switch (g) {
    case DebugGeography::EEA: return "EEA";
    case DebugGeography::NotEEA: return "NotEEA";
    default: return "Disabled";
  }
}

}  // namespace

const char* adFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::RewardedInterstitial: return "rewarded-interstitial";
    case AdFormat::Banner: return "banner";
    case AdFormat::MRec: return "mrec";
    case AdFormat::AppOpen: return "app-open";
  }
  // Reached only by a value outside the enum.
  return "?";
}

// Journal ------------------------------------------------------------------------------

const std::vector<std::string>& headless::AdJournal::calls() {
  return state().calls;
}
const std::vector<std::string>& headless::AdJournal::faults() {
  return state().faults;
}
// Counts exact matches of the whole entry, so the unit id and other arguments have to be part of
// the text.
int headless::AdJournal::count(const std::string& call) {
  const auto& calls = state().calls;
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}
void headless::AdJournal::clear() {
  state().calls.clear();
}

// Reports an ad the game itself held back, hence "game" in place of an SDK name. It does not
// consult the backend.
void AdTrace::blocked(AdFormat format, const char* reason) {
  headless::AdTraceControl::note({"blocked", "game", adFormatName(format), reason});
}

void headless::AdTraceControl::note(const headless::AdNote& note) {
  state().onNote(note);
}

Signal<const headless::AdNote&>& headless::AdTraceControl::onNote() {
  return state().onNote;
}

namespace {
// Names the function that gives access to the installed backend pointer. A null pointer selects
// the simulation throughout this code.
constexpr auto backend = installedBackend<AdsBackend>;
}  // namespace

// Passing null goes back to the simulation. State already simulated is left as it was.
void setAdsBackend(std::shared_ptr<AdsBackend> b) {
  backend() = std::move(b);
}

// Network SDK ------------------------------------------------------------------------------

void NetworkAd::show() {
  // With no reward handler, closing the ad neither pays nor notes a reward.
  show(nullptr);
}

// The simulated show checks in order: a destroyed ad is a fault, an ad already up is ignored, and
// a covered or failing show reports through the ad's failure handler. Past those, the reward
// handler is stored until close() settles it.
void NetworkAd::show(std::function<void(const AdReward&)> onUserEarnedReward) {
  if (const auto& b = backend()) return b->showNetworkAd(*this, std::move(onUserEarnedReward));
  AdSdkState& s = state();
  journal("network show " + describe(*this));
  if (destroyed_) {
    fault("show of a destroyed " + describe(*this));
    return;
  }
  if (onScreen_) return;  // a second show of an ad on screen
  // Like the SDKs, nothing is presented over another full-screen ad.
  const bool covered = fullScreenAdOnScreen();
  if (s.networkShowFails || covered) {
    noteNetwork("show-failed", format_, slot_);
    // A copy of the handler is called, so the handler may replace or clear the ad's own field
    // while it runs.
    if (auto failed = onAdFullScreenContentFailed)
      failed({1, covered ? "another ad is on screen" : "show failed"});
    return;
  }
  earned_ = std::move(onUserEarnedReward);
  onScreen_ = true;
  // The SDK holds what it shows until it closes.
  s.networkOnScreen.emplace_back(shared_from_this(), now());
  noteNetwork("show", format_, slot_);
  // Called last, when the ad already counts as on screen, so a handler that queries the state sees
  // the finished show.
  if (auto impression = onAdImpressionRecorded) impression();
}

bool NetworkAd::onScreen() const {
  if (const auto& b = backend()) return b->networkAdOnScreen(*this);
  return onScreen_;
}

// A backend gets the destroy once and repeats are ignored, while the simulation reports a repeat
// as a fault. A simulated ad that is up stays in the on-screen list until close().
void NetworkAd::destroy() {
  if (const auto& b = backend()) {
    if (!destroyed_) b->destroyNetworkAd(*this);
    destroyed_ = true;
    return;
  }
  journal("network destroy " + describe(*this));
  if (destroyed_) {
    fault("second destroy of " + describe(*this));
    return;
  }
  destroyed_ = true;
}

// The simulation calls back before this returns, so whatever the callback relies on must be ready
// before the call.
void NetworkAds::initialize(std::function<void()> onInitialized) {
  if (const auto& b = backend()) return b->initializeNetwork(std::move(onInitialized));
  journal("network initialize");
  if (onInitialized) onInitialized();
}

// Has no effect on the simulation beyond the journal entry: its callbacks run on whichever thread
// makes the control call.
void NetworkAds::setRaiseAdEventsOnMainThread(bool on) {
  if (const auto& b = backend()) return b->setRaiseAdEventsOnMainThread(on);
  journal(std::string("network raiseAdEventsOnMainThread ") + (on ? "on" : "off"));
}

void NetworkAds::load(AdFormat format, const std::string& unitId, const AdRequest& request,
                      LoadCallback onLoaded) {
  if (const auto& b = backend())
    return b->loadNetworkAd(format, unitId, request, std::move(onLoaded));
  // Nothing is answered here. The load waits in the queue until resolveLoad() is given its id, so
  // loads can be answered in any order.
  AdSdkState& s = state();
  journal("network load " + std::string(adFormatName(format)) + " " + unitId);
  headless::NetworkAdsControl::Load load{s.nextId++, format, unitId, request.slot, now()};
  s.networkLoads.push_back({load, std::move(onLoaded)});
  noteNetwork("load", format, request.slot);
}

std::vector<headless::NetworkAdsControl::Load> headless::NetworkAdsControl::pendingLoads() {
  std::vector<Load> out;
  for (const auto& l : state().networkLoads) out.push_back(l.load);
  return out;
}

// Answers one pending load and returns the ad made for it, or null when the id is unknown or no ad
// was asked for. An ad passed together with an error is still delivered, but the trace counts it
// as "load-failed".
NetworkAdPtr headless::NetworkAdsControl::resolveLoad(int id, bool withAd,
                                                      std::optional<AdError> error) {
  auto& loads = state().networkLoads;
  auto it = std::find_if(loads.begin(), loads.end(),
                         [&](const NetworkLoad& l) { return l.load.id == id; });
  if (it == loads.end()) return nullptr;
  // The entry is moved out and erased before the callback runs, because a callback that starts
  // another load grows this vector and would invalidate the iterator.
  NetworkLoad done = std::move(*it);
  loads.erase(it);
  if (withAd && !error)
    noteNetwork("loaded", done.load.format, done.load.slot);
  else
    noteNetwork("load-failed", done.load.format, done.load.slot, codeText(error ? error->code : 0));
  NetworkAdPtr ad;
  if (withAd)
    ad = std::make_shared<NetworkAd>(done.load.id, done.load.format, done.load.unitId,
                                     done.load.slot);
  if (done.callback) done.callback(ad, std::move(error));
  return ad;
}

std::vector<NetworkAdPtr> headless::NetworkAdsControl::onScreen() {
  std::vector<NetworkAdPtr> out;
  for (const auto& [ad, at] : state().networkOnScreen) out.push_back(ad);
  return out;
}

// Returns 0 for an ad that is not on screen.
double headless::NetworkAdsControl::shownAt(const NetworkAd& ad) {
  for (const auto& [shown, at] : state().networkOnScreen)
    if (shown.get() == &ad) return at;
  return 0;
}

// Ends a shown ad; one that is not on screen is left alone. The reward is paid before or after the
// close handler as requested, and other timings pay nothing.
void headless::NetworkAdsControl::close(NetworkAd& ad, RewardTiming reward) {
  auto& shown = state().networkOnScreen;
  auto it = std::find_if(shown.begin(), shown.end(),
                         [&](const auto& entry) { return entry.first.get() == &ad; });
  if (it == shown.end()) return;
  NetworkAdPtr keep = it->first;  // handlers may drop the holder's copy
  // Taking the handler out of the ad means one show pays at most once. The field is then nulled,
  // since a moved-from std::function has no specified content.
  auto earned = std::move(ad.earned_);
  ad.earned_ = nullptr;
  const AdReward prize{"Reward", 1};
  auto pay = [&] {
    if (!earned) return;
    noteNetwork("reward", ad.format(), ad.slot());
    earned(prize);
  };
  // A reward before the close is paid while the ad is still up.
  if (reward == RewardTiming::BeforeClose) pay();
  // Searched again by address instead of reusing the iterator, as the reward handler may have
  // changed the list.
  std::erase_if(shown, [&](const auto& entry) { return entry.first.get() == &ad; });
  // The ad is off the list and marked closed before its close handler runs, so that handler can
  // show the next ad without being refused as covered.
  ad.onScreen_ = false;
  noteNetwork("close", ad.format(), ad.slot());
  if (auto closed = ad.onAdFullScreenContentClosed) closed();
  if (reward == RewardTiming::AfterClose) pay();
}

void headless::NetworkAdsControl::pay(NetworkAd& ad, long long valueMicros,
                                      const std::string& currencyCode) {
  if (auto paid = ad.onAdPaid) paid({valueMicros, currencyCode});
}

void headless::NetworkAdsControl::setShowFails(bool fails) {
  state().networkShowFails = fails;
}

// The format follows from the size: exactly 300 by 250 is an MRec, and other sizes, full-width
// ones included, are banners.
NetworkBannerView::NetworkBannerView(std::string unitId, AdSize size, NetworkAdPosition position)
    : unitId_(std::move(unitId)),
      size_(size),
      position_(position),
      format_(size.width == 300 && size.height == 250 ? AdFormat::MRec : AdFormat::Banner) {}

// Changes that can bring the banner on or off screen go through here, so the trace gets a "show"
// or "hide" when onScreen() really flips.
template <class F>
void NetworkBannerView::change(F&& step) {
  traceViewChange(
      *this, [](const NetworkBannerView& v) { return v.onScreen(); }, std::forward<F>(step),
      "network", format_, slot_);
}

void NetworkBannerView::loadAd(const AdRequest& request) {
  if (const auto& b = backend()) return b->loadBanner(*this, request);
  journal("network banner load " + unitId_);
  if (destroyed_) return fault("load of a destroyed banner " + unitId_);
  // The slot comes from the latest request, and later notes about this banner carry it. There is a
  // single pending flag, so a second load before the answer merges with the first.
  slot_ = request.slot;
  loadPending_ = true;
  loadRequestedAt_ = now();
  noteNetwork("load", format_, slot_);
}

void NetworkBannerView::show() {
  if (const auto& b = backend()) return b->showBanner(*this);
  journal("network banner show " + unitId_);
  change([this] { hidden_ = false; });
}

void NetworkBannerView::hide() {
  if (const auto& b = backend()) return b->hideBanner(*this);
  journal("network banner hide " + unitId_);
  change([this] { hidden_ = true; });
}

void NetworkBannerView::setPosition(NetworkAdPosition position) {
  if (const auto& b = backend()) return b->setBannerPosition(*this, position);
  journal("network banner position " + unitId_);
  position_ = position;
}

void NetworkBannerView::destroy() {
  if (const auto& b = backend()) return b->destroyBanner(*this);
  journal("network banner destroy " + unitId_);
  if (destroyed_) return fault("second destroy of banner " + unitId_);
  // Done inside change() so that a "hide" is noted if this takes the banner off screen.
  change([this] { destroyed_ = true; });
}

NetworkBannerViewPtr NetworkAds::createBannerView(const std::string& unitId, AdSize size,
                                                  NetworkAdPosition position) {
  if (const auto& b = backend()) return b->createBannerView(unitId, size, position);
  auto view = std::make_shared<NetworkBannerView>(unitId, size, position);
  journal("network banner create " + std::string(adFormatName(view->format())) + " " + unitId +
          " " +
          (size.fullWidth ? "full-width"
                          : std::to_string(size.width) + "x" + std::to_string(size.height)));
  // Expired entries are swept at each creation, which keeps the list from growing as the game
  // drops old banners.
  auto& views = state().bannerViews;
  std::erase_if(views, [](const auto& w) { return w.expired(); });
  views.push_back(view);
  return view;
}

// Lists banners that are alive and not destroyed. The returned pointers own them, so holding the
// list keeps those banners alive.
std::vector<NetworkBannerViewPtr> headless::NetworkAdsControl::bannerViews() {
  std::vector<NetworkBannerViewPtr> out;
  for (const auto& w : state().bannerViews)
    if (auto v = w.lock(); v && !v->destroyed_) out.push_back(v);
  return out;
}

void headless::NetworkAdsControl::resolveBannerLoad(NetworkBannerView& view, bool loaded,
                                                    int errorCode) {
  if (!view.loadPending_) return;
  // Cleared before the handlers run, so a handler that calls loadAd() again leaves its new request
  // pending.
  view.loadPending_ = false;
  if (!loaded) {
    noteNetwork("load-failed", view.format_, view.slot_, codeText(errorCode));
    if (auto failed = view.onBannerAdLoadFailed) failed({errorCode, "no fill"});
    return;
  }
  // Noted before the state changes, so the trace reads "loaded" and then "show" for a banner that
  // was waiting to appear.
  noteNetwork("loaded", view.format_, view.slot_);
  view.change([&view] { view.loaded_ = true; });
  if (auto done = view.onBannerAdLoaded) done();
}

void headless::NetworkAdsControl::pay(NetworkBannerView& view, long long valueMicros,
                                      const std::string& currencyCode) {
  if (auto paid = view.onAdPaid) paid({valueMicros, currencyCode});
}

// Consent library ----------------------------------------------------------------------------

void ConsentInformation::update(const ConsentRequestParameters& parameters,
                                UpdateCallback onUpdated) {
  if (const auto& b = backend()) return b->updateConsent(parameters, std::move(onUpdated));
  AdSdkState& s = state();
  // Builds a quoted, comma-separated list: ids a and b become "a","b", and no ids leave the
  // brackets in the journal empty.
  std::string devices;
  for (const auto& id : parameters.debugSettings.testDeviceHashedIds)
    devices += (devices.empty() ? "\"" : ",\"") + id + "\"";
  journal(std::string("consent update underAge=") +
          (parameters.tagForUnderAgeOfConsent ? "true" : "false") + " geography=" +
          geographyName(parameters.debugSettings.debugGeography) + " devices=[" + devices + "]");
  // A second update before the answer replaces this callback, and the first one is then never
  // called.
  s.consentCallback = std::move(onUpdated);
}

ConsentStatus ConsentInformation::consentStatus() {
  if (const auto& b = backend()) return b->consentStatus();
  return state().consentStatus;
}
void headless::ConsentInformationControl::setConsentStatus(ConsentStatus status) {
  state().consentStatus = status;
}
bool headless::ConsentInformationControl::updatePending() {
  return static_cast<bool>(state().consentCallback);
}

void headless::ConsentInformationControl::answerUpdate(std::optional<FormError> error) {
  // The callback is taken out and the field cleared before the call, so the callback can start
  // another update without having it wiped.
  auto callback = std::move(state().consentCallback);
  state().consentCallback = nullptr;
  if (callback) callback(std::move(error));
}

bool ConsentInformation::isConsentFormAvailable() {
  if (const auto& b = backend()) return b->isConsentFormAvailable();
  journal("consent isConsentFormAvailable");
  return state().consentFormAvailable;
}
void headless::ConsentInformationControl::setConsentFormAvailable(bool available) {
  state().consentFormAvailable = available;
}

std::string FormError::text() const {
  return "FormError(" + std::to_string(errorCode) + ", " + message + ")";
}

// A second load before the first is answered replaces its callback, as the
// library answers only the latest.
void ConsentForm::load(LoadCallback onLoaded) {
  if (const auto& b = backend()) return b->loadConsentForm(std::move(onLoaded));
  journal("consent form load");
  state().formLoad = std::move(onLoaded);
  state().formLoadAt = now();
}

void ConsentForm::show(DismissCallback onDismissed) {
  if (const auto& b = backend()) return b->showConsentForm(*this, std::move(onDismissed));
  journal("consent form show");
  AdSdkState& s = state();
  // A second show while a form is up is ignored and its callback dropped.
  if (s.formDismiss) return;
  // A missing callback becomes an empty function, because a non-empty formDismiss is what marks
  // the form as on screen.
  s.formDismiss = onDismissed ? std::move(onDismissed) : [](std::optional<FormError>) {};
  s.formShownAt = now();
}

bool headless::ConsentFormControl::loadPending() {
  return static_cast<bool>(state().formLoad);
}
// Keeps the time of the latest request even after it is answered; loadPending() tells whether one
// is open.
double headless::ConsentFormControl::loadRequestedAt() {
  return state().formLoadAt;
}

// An error gives the callback a null form, and success gives it a new form with no error. With no
// load pending nothing happens.
void headless::ConsentFormControl::answerLoad(std::optional<FormError> error) {
  auto callback = std::move(state().formLoad);
  state().formLoad = nullptr;
  if (!callback) return;
  if (error)
    callback(nullptr, std::move(error));
  else
    callback(std::make_shared<ConsentForm>(), std::nullopt);
}

bool headless::ConsentFormControl::formOnScreen() {
  return static_cast<bool>(state().formDismiss);
}
double headless::ConsentFormControl::shownAt() {
  return state().formShownAt;
}

void headless::ConsentFormControl::dismiss(ConsentStatus status, std::optional<FormError> error) {
  auto callback = std::move(state().formDismiss);
  state().formDismiss = nullptr;
  if (!callback) return;
  // The status is stored before the callback, so a callback that reads consentStatus() gets the
  // user's new choice. With no form on screen the status does not change either.
  state().consentStatus = status;
  callback(std::move(error));
}

// Mediation SDK ------------------------------------------------------------------------------

Signal<>& MediationAds::onSdkInitialized() {
  return state().sdkInitialized;
}

// Only marks the call as made. Listeners of onSdkInitialized() hear nothing until
// reportInitialized() is called.
void MediationAds::initialize() {
  if (const auto& b = backend()) return b->initializeMediation();
  journal("mediation initialize");
  state().mediationInitializeCalled = true;
}

// The simulated mediation SDK takes its answer from the consent library's status; any status other
// than Obtained counts as no consent.
bool MediationAds::hasUserConsent() {
  if (const auto& b = backend()) return b->hasUserConsent();
  journal("mediation hasUserConsent");
  return state().consentStatus == ConsentStatus::Obtained;
}

// Not routed through the backend: the handlers live in this state in both modes.
MediationFullScreenEvents& MediationAds::events(AdFormat format) {
  return state().mediationEvents[eventIndex(format)];
}

bool MediationAds::isReady(AdFormat format, const std::string& unitId) {
  if (const auto& b = backend()) return b->isReady(format, unitId);
  journal("mediation isReady " + std::string(adFormatName(format)) + " " + unitId);
  return mediationUnit(format, unitId).ready;
}

void MediationAds::load(AdFormat format, const std::string& unitId) {
  if (const auto& b = backend()) return b->loadMediationAd(format, unitId);
  AdSdkState& s = state();
  journal("mediation load " + std::string(adFormatName(format)) + " " + unitId);
  // Each call queues a load of its own, even for a unit that is already loading or ready.
  s.mediationLoads.push_back({s.nextId++, format, unitId, now()});
  noteMediation("load", format);
}

void MediationAds::show(AdFormat format, const std::string& unitId, const std::string& placement,
                        const std::string& customData) {
  if (const auto& b = backend()) return b->showMediationAd(format, unitId, placement, customData);
  AdSdkState& s = state();
  journal("mediation show " + std::string(adFormatName(format)) + " " + unitId +
          " placement=" + placement + " customData=" + customData);
  // A repeated show of an ad that is up raises no event at all, neither displayed nor failed.
  for (const auto& shown : s.mediationOnScreen)
    if (shown.format == format && shown.unitId == unitId) return;  // already on screen
  MediationUnit& unit = mediationUnit(format, unitId);
  MediationAdInfo info = mediationInfo(format, unitId);
  info.placement = placement;
  MediationFullScreenEvents& events = s.mediationEvents[eventIndex(format)];
  const bool covered = fullScreenAdOnScreen();
  // A failure leaves ready as it was, so an ad refused because another covered it can be shown
  // later. When several causes apply, the message names the missing ad first, then the covering
  // one.
  if (!unit.ready || s.mediationShowFails || covered) {
    noteMediation("show-failed", format);
    events.onAdDisplayFailed(unitId,
                             {1, !unit.ready ? "no ad ready"
                                 : covered   ? "another ad is on screen"
                                             : "show failed"},
                             info);
    return;
  }
  // One load serves one show. This is cleared before the displayed event, so a handler asking
  // isReady() already sees that a new load is needed.
  unit.ready = false;
  s.mediationOnScreen.push_back({format, unitId, now()});
  noteMediation("show", format);
  events.onAdDisplayed(unitId, info);
}

std::vector<headless::MediationAdsControl::Load> headless::MediationAdsControl::pendingLoads() {
  return state().mediationLoads;
}

void headless::MediationAdsControl::resolveLoad(int id, bool filled, int errorCode) {
  AdSdkState& s = state();
  auto it = std::find_if(s.mediationLoads.begin(), s.mediationLoads.end(),
                         [&](const Load& l) { return l.id == id; });
  if (it == s.mediationLoads.end()) return;
  // Copied because erasing the entry ends the iterator's life and the event handlers may queue new
  // loads.
  const Load load = *it;
  s.mediationLoads.erase(it);
  MediationFullScreenEvents& events = s.mediationEvents[eventIndex(load.format)];
  // A failed load does not clear ready: an ad from an earlier load of this unit can still be
  // shown.
  if (!filled) {
    noteMediation("load-failed", load.format, codeText(errorCode));
    events.onAdLoadFailed(load.unitId, {errorCode, "no fill"});
    return;
  }
  // Set before the loaded event, so a handler may show the ad at once.
  mediationUnit(load.format, load.unitId).ready = true;
  noteMediation("loaded", load.format);
  events.onAdLoaded(load.unitId, mediationInfo(load.format, load.unitId));
}

void headless::MediationAdsControl::reportInitialized() {
  state().sdkInitialized();
}

bool headless::MediationAdsControl::initializeCalled() {
  return state().mediationInitializeCalled;
}

// Covers full-screen ads of both SDKs; banners and MRec views do not count.
bool fullScreenAdOnScreen() {
  if (const auto& b = backend()) return b->fullScreenAdOnScreen();
  // Looks the state up without creating it. If it does not exist, no simulated ad can have been
  // shown.
  const AdSdkState* s = App::current().findService<AdSdkState>();
  return s && (!s->networkOnScreen.empty() || !s->mediationOnScreen.empty());
}

std::vector<headless::MediationAdsControl::Shown> headless::MediationAdsControl::onScreen() {
  return state().mediationOnScreen;
}

// Closes by format alone, which is enough because the simulated shows let one full-screen ad up at
// a time. Unlike the network SDK, a requested reward is raised as an event whatever the format.
void headless::MediationAdsControl::close(AdFormat format, RewardTiming reward) {
  AdSdkState& s = state();
  auto it = std::find_if(s.mediationOnScreen.begin(), s.mediationOnScreen.end(),
                         [&](const Shown& shown) { return shown.format == format; });
  if (it == s.mediationOnScreen.end()) return;
  // Copied, because the entry is erased before the last events that still need the id.
  const std::string unitId = it->unitId;
  MediationFullScreenEvents& events = s.mediationEvents[eventIndex(format)];
  const MediationAdInfo info = mediationInfo(format, unitId);
  const MediationReward prize{"Reward", 1};
  auto pay = [&] {
    noteMediation("reward", format);
    events.onAdReceivedReward(unitId, prize, info);
  };
  // A reward before the close is paid while the ad is still up.
  if (reward == RewardTiming::BeforeClose) pay();
  // Found again because a handler of the reward event may have changed the list.
  it = std::find_if(s.mediationOnScreen.begin(), s.mediationOnScreen.end(),
                    [&](const Shown& shown) { return shown.format == format; });
  // Removed before the hidden event, so that its handler can show another ad without being refused
  // as covered.
  if (it != s.mediationOnScreen.end()) s.mediationOnScreen.erase(it);
  noteMediation("close", format);
  events.onAdHidden(unitId, info);
  if (reward == RewardTiming::AfterClose) pay();
}

void headless::MediationAdsControl::pay(AdFormat format, double revenue,
                                        const std::string& networkName) {
  AdSdkState& s = state();
  // Views have their own event set and remember their unit id, so they are handled apart from the
  // full-screen ads.
  if (format == AdFormat::Banner || format == AdFormat::MRec) {
    const auto& view = s.mediationViews[viewIndex(format)];
    MediationAdInfo info = mediationInfo(format, view.unitId);
    info.revenue = revenue;
    info.networkName = networkName;
    s.mediationViewEvents[viewIndex(format)].onAdRevenuePaid(view.unitId, info);
    return;
  }
  // Stays empty when no ad of this format is up, and the event is raised all the same. To report
  // the unit's id, pay before closing.
  std::string unitId;
  for (const auto& shown : s.mediationOnScreen)
    if (shown.format == format) unitId = shown.unitId;
  MediationAdInfo info = mediationInfo(format, unitId);
  info.revenue = revenue;
  info.networkName = networkName;
  s.mediationEvents[eventIndex(format)].onAdRevenuePaid(unitId, info);
}

void headless::MediationAdsControl::setShowFails(bool fails) {
  state().mediationShowFails = fails;
}

namespace {
std::string viewCall(const char* what, AdFormat format, const std::string& unitId) {
  return std::string("mediation ") + what + " " + adFormatName(format) + " " + unitId;
}
bool viewOnScreenNow(const AdSdkState::MediationView& v) {
  return v.created && v.loaded && v.shown;
}
// Runs a step on the format's view and notes whether it came on or off screen. Mediation views
// have no slot, hence the 0.
void changeView(AdFormat format, const std::function<void(AdSdkState::MediationView&)>& step) {
  auto& view = state().mediationViews[viewIndex(format)];
  traceViewChange(
      view, viewOnScreenNow, [&] { step(view); }, "mediation", format, 0);
}
}  // namespace

MediationViewEvents& MediationAds::viewEvents(AdFormat format) {
  return state().mediationViewEvents[viewIndex(format)];
}

// Creating a view also starts its load, so a "load" is noted here. The view stays off screen until
// showView() has been called and the load filled, in either order: create, show, then a filled
// answer traces as "load", "loaded", "show".
void MediationAds::createView(AdFormat format, const std::string& unitId,
                              MediationAdPosition position) {
  if (const auto& b = backend()) return b->createView(format, unitId, position);
  journal(viewCall("create", format, unitId));
  changeView(format, [&](AdSdkState::MediationView& v) {
    // Resetting inside the traced step means that replacing a visible view notes its "hide".
    v = {};
    v.created = v.pending = true;
    v.unitId = unitId;
    v.createdAt = now();
  });
  noteMediation("load", format);
}

void MediationAds::setViewPlacement(AdFormat format, const std::string& unitId,
                                    const std::string& placement) {
  if (const auto& b = backend()) return b->setViewPlacement(format, unitId, placement);
  journal(viewCall("placement", format, unitId) + " " + placement);
}

void MediationAds::showView(AdFormat format, const std::string& unitId) {
  if (const auto& b = backend()) return b->showView(format, unitId);
  journal(viewCall("show", format, unitId));
  changeView(format, [&](AdSdkState::MediationView& v) {
    // A call with another unit's id changes nothing, so a late call for a replaced view cannot
    // affect the current one.
    if (v.unitId == unitId) v.shown = true;
  });
}

void MediationAds::hideView(AdFormat format, const std::string& unitId) {
  if (const auto& b = backend()) return b->hideView(format, unitId);
  journal(viewCall("hide", format, unitId));
  changeView(format, [&](AdSdkState::MediationView& v) {
    if (v.unitId == unitId) v.shown = false;
  });
}

bool headless::MediationAdsControl::viewCreated(AdFormat format) {
  return state().mediationViews[viewIndex(format)].created;
}
bool headless::MediationAdsControl::viewOnScreen(AdFormat format) {
  return viewOnScreenNow(state().mediationViews[viewIndex(format)]);
}
double headless::MediationAdsControl::viewCreatedAt(AdFormat format) {
  return state().mediationViews[viewIndex(format)].createdAt;
}
bool headless::MediationAdsControl::viewLoadPending(AdFormat format) {
  return state().mediationViews[viewIndex(format)].pending;
}

// Answers the view's load. It requires a created view but not a pending load, so it can be called
// again to play a refresh.
void headless::MediationAdsControl::answerView(AdFormat format, bool filled, int errorCode) {
  AdSdkState& s = state();
  auto& view = s.mediationViews[viewIndex(format)];
  if (!view.created) return;
  view.pending = false;
  // Copied, since a handler that creates a new view would overwrite the id held in the state.
  const std::string unitId = view.unitId;
  MediationViewEvents& events = s.mediationViewEvents[viewIndex(format)];
  if (!filled) {
    noteMediation("load-failed", format, codeText(errorCode));
    // A failed refresh leaves the last ad up.
    events.onAdLoadFailed(unitId, {errorCode, "no fill"});
    return;
  }
  // Noted ahead of the change, so a view that was waiting to appear traces "loaded" before "show".
  noteMediation("loaded", format);
  changeView(format, [](AdSdkState::MediationView& v) { v.loaded = true; });
  events.onAdLoaded(unitId, mediationInfo(format, unitId));
}

// Without a backend the plugin call has no effect beyond its journal entry.
void PluginClass::callStatic(const std::string& method) const {
  if (const auto& b = backend()) return b->callStatic(className_, method);
  journal("plugin " + className_ + " " + method);
}

}  // namespace platform

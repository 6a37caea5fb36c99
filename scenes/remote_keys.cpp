/*
 * Keeps one table that pairs key fields of MyRemoteConfig with a key name and kind, and serves it
 * in two ways: nameRemoteKeys writes the names into a holder, and remoteKeys lists the keys with
 * their kinds. Both loop over the same table, so a row added there reaches both.
 */
#include "scenes/remote_keys.h"

#include <string>

#include "services/my_remote_config.h"

namespace scenes {

namespace {

using R = MyRemoteConfig;
using Kind = RemoteKey::Kind;

// The field is a pointer to member: it holds no string itself, but picks out that field in
// whichever holder it is applied to.
struct HolderKey {
  std::string MyRemoteConfig::*field;
  RemoteKey key;
};

// Row order is the order in which remoteKeys returns these keys, so a new row belongs at its place
// in the holder's reading order.
const HolderKey kHolderKeys[] = {
    {&R::adSwitchRemotestring, {"ads_enabled", Kind::Switch}},
    {&R::NetworkBannerADSwitchstring, {"network_banner_ads", Kind::Switch}},
    {&R::NetworkMRECADSwitchstring, {"network_mrec_ads", Kind::Switch}},
    {&R::NetworkInterstitialADSwitchstring, {"network_interstitial_ads", Kind::Switch}},
    {&R::NetworkAppOpenADSwitchstring, {"network_app_open_ads", Kind::Switch}},
    {&R::MediatorBannerADSwitchstring, {"mediation_banner_ads", Kind::Switch}},
    {&R::MediatorMRECADSwitchstring, {"mediation_mrec_ads", Kind::Switch}},
    {&R::MediatorInterstitialADSwitchstring, {"mediation_interstitial_ads", Kind::Switch}},
    {&R::MediatorAppOpenADSwitchstring, {"mediation_app_open_ads", Kind::Switch}},
    {&R::TimerAdSwitchString, {"timer_ad", Kind::Switch}},
    {&R::TimerAdValueSwitchString, {"timer_ad_seconds", Kind::Interval}},
    {&R::MissionFailAdSwitchString, {"mission_decline_ad", Kind::Switch}},
    {&R::MissionPassAdSwitchString, {"mission_accept_ad", Kind::Switch}},
    {&R::OfferPanelTimerString, {"car_offer_seconds", Kind::Interval}},
    {&R::OfferPanelSwitchString, {"car_offers", Kind::Switch}},
    {&R::OfferCrossADSwitchString, {"car_offer_cross_ad", Kind::Switch}},
    {&R::BannerRivertString, {"prefer_mediation_banner", Kind::Switch}},
    {&R::AppOpenAfterInterAdString, {"app_open_after_interstitial", Kind::Switch}},
    {&R::CarEnterAdString, {"car_enter_ad", Kind::Switch}},
    {&R::CarExitAdString, {"car_exit_ad", Kind::Switch}},
    {&R::SceneSwitchString, {"force_gameplay", Kind::Switch}},
    {&R::HideMissionPopupString, {"mission_calls_off", Kind::Switch}},
};

}  // namespace

void nameRemoteKeys(MyRemoteConfig& holder) {
  // Member access binds tighter than .*, so this reads holder.*(k.field); the first row sets
  // holder.adSwitchRemotestring to "ads_enabled".
  for (const HolderKey& k : kHolderKeys) holder.*k.field = k.key.name;
}

const std::vector<RemoteKey>& remoteKeys() {
  // Filled on the first call and kept until the program ends, so the returned reference stays
  // valid. It has 22 + 2 = 24 entries.
  static const std::vector<RemoteKey> keys = [] {
    std::vector<RemoteKey> all;
    for (const HolderKey& k : kHolderKeys) all.push_back(k.key);
    all.push_back(kUpdateCheckKey);
    all.push_back(kLiveVersionKey);
    return all;
  }();
  return keys;
}

}  // namespace scenes

#pragma once

#include <string>

#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/run_state.h"

class AdsManager;

// The remote-switch holder: once per run it probes the network, fetches the
// remote configuration and publishes its values here, copying the ad switches
// into the ad manager and the timed interstitial into the game manager.
// Readers test that the holder exists first and see the defaults until then.
class MyRemoteConfig : public platform::Component {
 public:
  static inline platform::Slot<MyRemoteConfig> Instance;

  // An interval the game can count down, in whole seconds: a shorter one
  // would ask for an ad or an offer every frame, a longer one the float
  // countdown no longer moves by a frame's step. Any other is a read error.
  static constexpr long long kMinIntervalSeconds = 1;
  static constexpr long long kMaxIntervalSeconds = 86400;
  static constexpr bool UsableInterval(long long seconds) {
    return seconds >= kMinIntervalSeconds && seconds <= kMaxIntervalSeconds;
  }
  // "1 to 86400 seconds", for the messages that refuse an interval.
  static std::string IntervalRange();

  // The remote key of each value (set with the scene).
  std::string adSwitchRemotestring;
  std::string NetworkBannerADSwitchstring;
  std::string NetworkMRECADSwitchstring;
  std::string NetworkInterstitialADSwitchstring;
  std::string NetworkAppOpenADSwitchstring;
  std::string MediatorBannerADSwitchstring;
  std::string MediatorMRECADSwitchstring;
  std::string MediatorInterstitialADSwitchstring;
  std::string MediatorAppOpenADSwitchstring;
  std::string TimerAdValueSwitchString;
  std::string TimerAdSwitchString;
  std::string MissionPassAdSwitchString;
  std::string MissionFailAdSwitchString;
  std::string OfferPanelTimerString;
  std::string OfferPanelSwitchString;
  std::string OfferCrossADSwitchString;
  std::string BannerRivertString;
  std::string AppOpenAfterInterAdString;
  std::string SceneSwitchString;
  std::string CarEnterAdString;
  std::string CarExitAdString;
  std::string HideMissionPopupString;

  // The published switches.
  bool adSwitchRemote = false;  // master ad switch
  bool NetworkBannerADSwitch = false;
  bool NetworkMRECADSwitch = false;
  bool NetworkInterstitialADSwitch = false;
  bool NetworkAppOpenADSwitch = false;
  bool MediatorBannerADSwitch = false;
  bool MediatorMRECADSwitch = false;
  bool MediatorInterstitialADSwitch = false;
  bool MediatorAppOpenADSwitch = false;
  bool showTimerAd = false;  // the timed gameplay interstitial
  // Interstitials when a mission call is accepted, and when one is declined.
  bool MissionPassAdSwitch = false;
  bool MissionDeclineAdSwitch = false;
  bool showOfferPanelSwitch = false;  // timed car offers
  bool showOfferCrossAd = false;      // an interstitial when an offer is closed by its cross
  bool BannerRivertSwitch = false;    // prefer the mediation banner
  bool AppOpenAfterInterAdSwitch = false;
  bool SceneSwitch = false;  // every loading screen ends in "GamePlay"
  bool CarEnterAdSwitch = false;
  bool CarExitAdSwitch = false;
  bool HideMissionPopupSwitch = false;  // mission calls off

  float TimerAd = 0;  // seconds between timed gameplay interstitials
  float OfferAd = 0;  // seconds between timed car offers
  platform::Ref<AdsManager> adsData;

  void awake() override;
  void start() override;  // the launch sequence, once per run

 private:
  struct Entry;
  static const Entry kValues[22];  // in the order of reading and publishing
  enum class Column { Offline, Failed };
  platform::Routine CheckInternetConnection();
  void InitializeRemoteConfig();
  void FetchDataAsync();
  void FetchComplete(const platform::FetchResult& fetch);
  void PublishValues();
  void ApplyFallBack(Column column);
  void Write(const Entry& entry, float value, bool holderCopy);
  bool live_ = false;  // this copy holds the slot
  bool warnedNoAds_ = false, warnedNoGameManager_ = false;
};

// "Fetch canceled.", "Fetch encountered an error." or "Fetch completed successfully!"
void LogFetchOutcome(platform::TaskOutcome outcome);

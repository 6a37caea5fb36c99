#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ads.h"
#include "platform/app.h"

namespace runner {

// How the runner answers the ad SDK stand-ins, checked at the start of every
// frame: a load (a made banner or medium rectangle's too) is answered 1 real
// s after it was asked for (or, while its format is pending, 1 s after a
// later `ads` line for it); a full-screen ad on screen closes 2 real s after
// it was shown, a rewarded one reporting its reward just before; the
// mediation SDK reports itself initialised, and the consent update is
// answered, in the frame after the call. Under a required or not-required
// consent the library has a form: its load is answered 1 real s later, and a
// shown form is dismissed 2 real s after it was shown, with consent obtained.
// Each full-screen show and each banner or medium rectangle coming on screen
// pays once, a fixed value from the network "StandInNetwork".
class AdRules : public platform::AppService {
 public:
  enum class Answer { Fill, NoFill, Pending };
  enum class Consent { Obtained, Required, NotRequired, Error };
  enum class Sdk { Mediation, Network };
  static constexpr double kLoadSeconds = 1;
  static constexpr double kShowSeconds = 2;
  static constexpr int kNoFillCode = 1;
  static constexpr int kFormats = 6;

  void setAnswer(Sdk sdk, platform::AdFormat format, Answer answer, double now);
  void setReward(bool reward) { reward_ = reward; }
  void setShowFails(bool fails);
  void setConsent(Consent consent);

  void beforeFrame() override;

 private:
  struct Rule {
    Answer answer = Answer::Fill;
    double since = -1e300;  // when it last stopped being pending
  };
  Rule& rule(Sdk sdk, platform::AdFormat format) {
    return rules_[static_cast<int>(sdk)][static_cast<int>(format)];
  }
  void answerLoads(double now);
  void answerConsentForm(double now);
  void closeShows(double now);
  void payShows();

  std::array<std::array<Rule, kFormats>, 2> rules_{};
  bool reward_ = true;
  Consent consent_ = Consent::Obtained;
  bool mediationReported_ = false;
  std::vector<std::weak_ptr<platform::NetworkAd>> paidNetwork_;
  std::vector<std::pair<platform::AdFormat, double>> paidMediation_;  // format, shown at
  std::vector<std::weak_ptr<platform::NetworkBannerView>> viewsUp_;
  std::array<bool, 2> mediationViewsUp_{};
};

}  // namespace runner

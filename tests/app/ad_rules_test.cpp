/*
 * Drives the headless ad SDKs, the consent flow and the app's pause and resume through script
 * lines, and checks which answers come back, when and in what order. The fixture's `line` plays
 * one script line, callbacks append to `answers`, and the harness moves time on, so most checks
 * compare one ordered list. Deadlines are probed from both sides: nothing just before, the answer
 * just after. The DefaultRun tests play the whole default script instead and look for trace lines
 * in order.
 */
#include "app/ad_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/default_script.h"
#include "app/runner.h"
#include "app/script.h"
#include "platform/ads.h"
#include "platform/headless/ads.h"
#include "tests/support/harness.h"
#include "tests/support/run_script.h"

using namespace platform;
using namespace runner;
using Calls = std::vector<std::string>;

namespace {

// The runner's rules on a bare app: the SDK calls are made by hand, the
// script lines are parsed and played as the runner plays them.
class AdRulesTest : public ::testing::Test {
 public:
  // The result is dropped because the call is made for its effect: the rules are in the app before
  // a test makes its first SDK call.
  void SetUp() override { h.app().service<AdRules>(); }
  // Plays only the first parsed action and polls it once, so a line whose action has to wait fails
  // here. A failed ASSERT leaves this helper but not the test that called it.
  void line(const char* text) {
    ParsedScript parsed = parseScript(text);
    ASSERT_FALSE(parsed.error) << text << ": " << parsed.error->message;
    ASSERT_EQ(parsed.lines[0].action->poll(h.app()).kind, Progress::Kind::Done);
  }
  // A network load whose answer goes into `answers`.
  void loadNetwork(AdFormat format, const std::string& unit) {
    NetworkAds::load(format, unit, {}, [this, unit](NetworkAdPtr ad, std::optional<AdError> e) {
      // An entry is the unit followed by what came back, as in "rewarded ad" for a fill or "inter
      // code=1" for an error.
      answers.push_back(unit + (ad ? " ad" : "") + (e ? " code=" + std::to_string(e->code) : ""));
      // Kept in the order of the answers, so that a test can show the ad later.
      if (ad) loaded.push_back(ad);
    });
  }
  void recordMediation(AdFormat format) {
    // The handlers ignore the unit name, so a hide or reward of any ad in this format is recorded.
    MediationFullScreenEvents& e = MediationAds::events(format);
    e.onAdHidden.connect(
        [this](const std::string&, const MediationAdInfo&) { answers.push_back("hidden"); });
    e.onAdReceivedReward.connect([this](const std::string&, const MediationReward&,
                                        const MediationAdInfo&) { answers.push_back("reward"); });
  }

  testing_support::Harness h;
  Calls answers;
  std::vector<NetworkAdPtr> loaded;
};

TEST_F(AdRulesTest, LoadsAreAnsweredOneSecondLaterAsTheirLineSays) {
  // A line changes only the SDK and format it names: the network's rewarded load below still
  // fills.
  line("ads network interstitial nofill");
  line("ads mediation rewarded pending");
  loadNetwork(AdFormat::Interstitial, "inter");
  loadNetwork(AdFormat::Rewarded, "rewarded");
  MediationAds::load(AdFormat::Rewarded, "med");
  // 0.95 s stops short of the one-second answer; the next 0.1 s passes it, at 1.05 s.
  h.runFor(0.95);
  EXPECT_EQ(answers, Calls{});
  h.runFor(0.1);
  EXPECT_EQ(answers, (Calls{"inter code=1", "rewarded ad"}));

  // Pending: answered 1 s after a later line for it, however long it waited.
  h.runFor(5);
  // The mediation load has waited about six seconds by now. The pending list is asked because
  // nothing here writes mediation loads to `answers`.
  EXPECT_EQ(platform::headless::MediationAdsControl::pendingLoads().size(), 1u);
  line("ads all all fill");
  // The second runs from the line that released the load, not from the load itself, which would
  // have been due long ago.
  h.runFor(0.95);
  EXPECT_EQ(platform::headless::MediationAdsControl::pendingLoads().size(), 1u);
  h.runFor(0.1);
  EXPECT_TRUE(platform::headless::MediationAdsControl::pendingLoads().empty());
  EXPECT_TRUE(MediationAds::isReady(AdFormat::Rewarded, "med"));
}

TEST_F(AdRulesTest, AShownAdClosesTwoSecondsLaterARewardedOneWithItsRewardFirst) {
  recordMediation(AdFormat::Rewarded);
  loadNetwork(AdFormat::Rewarded, "rewarded");
  loadNetwork(AdFormat::Interstitial, "inter");
  MediationAds::load(AdFormat::Rewarded, "med");
  // All three loads start together and are answered by 1.1 s. Their entries are then cleared, so
  // that only the shows are compared.
  h.runFor(1.1);
  answers.clear();
  // The answers came in the order of the loads, which fixes these two indices.
  NetworkAdPtr rewarded = loaded[0], inter = loaded[1];
  rewarded->onAdFullScreenContentClosed = [this] { answers.push_back("closed"); };
  inter->onAdFullScreenContentClosed = [this] { answers.push_back("inter closed"); };
  inter->onAdFullScreenContentFailed = [this](const AdError&) {
    answers.push_back("inter failed");
  };
  rewarded->show([this](const AdReward&) { answers.push_back("earned"); });
  inter->show();  // nothing is presented over a full-screen ad
  h.runFor(1.95);
  // The refusal is reported while the rewarded ad is still up, 1.95 s into its two seconds.
  EXPECT_EQ(answers, Calls{"inter failed"});
  h.runFor(0.1);
  EXPECT_EQ(answers, (Calls{"inter failed", "earned", "closed"}));

  answers.clear();
  // The same ad object is shown again without a new load: the refused show did not use it up.
  inter->show();
  MediationAds::show(AdFormat::Rewarded, "med");  // over the interstitial: refused
  h.runFor(2.05);
  // The refused mediation ad adds no "hidden" or "reward" here, and it is still loaded for the
  // show below.
  EXPECT_EQ(answers, Calls{"inter closed"});
  answers.clear();
  MediationAds::show(AdFormat::Rewarded, "med");
  MediationAds::show(AdFormat::Rewarded, "med", "placement");  // on screen: ignored
  h.runFor(2.05);
  // Had the second show counted, another reward or hide would stand in the list.
  EXPECT_EQ(answers, (Calls{"reward", "hidden"}));

  line("ads reward no");
  answers.clear();
  // The last ad has been shown, so another is loaded before the run without a reward.
  MediationAds::load(AdFormat::Rewarded, "med");
  h.runFor(1.1);
  MediationAds::show(AdFormat::Rewarded, "med");
  h.runFor(2.1);
  EXPECT_EQ(answers, Calls{"hidden"});
}

TEST_F(AdRulesTest, ShowsFailWhileTheLineSaysSo) {
  MediationAds::events(AdFormat::Interstitial)
      .onAdDisplayFailed.connect(
          [this](const std::string&, const MediationError&, const MediationAdInfo&) {
            answers.push_back("display failed");
          });
  MediationAds::load(AdFormat::Interstitial, "med");
  h.runFor(1.1);
  line("ads show-fails yes");
  MediationAds::show(AdFormat::Interstitial, "med");
  // No time is run between the show and this check, so the failure has to be reported within the
  // call.
  EXPECT_EQ(answers, Calls{"display failed"});
  line("ads show-fails no");
  // The failed show left the ad loaded, so it goes on screen now with no second load.
  MediationAds::show(AdFormat::Interstitial, "med");
  EXPECT_EQ(platform::headless::MediationAdsControl::onScreen().size(), 1u);
}

TEST(AdRules, ConsentAndMediationStartAreAnsweredInTheNextFrame) {
  struct Case {
    const char* line;  // null: the default
    bool error;
    bool mediationConsent;
  };
  // Only the default, obtained consent, is passed on to the mediation SDK. "consent not-required"
  // ends without an error, yet leaves its consent flag false, as "consent error" does.
  const std::vector<Case> cases = {
      {nullptr, false, true},
      {"consent required", false, false},
      {"consent not-required", false, false},
      {"consent error", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line ? c.line : "obtained");
    // Each row gets its own harness, so the consent state and start event of one row do not carry
    // over to the next.
    testing_support::Harness fresh;
    fresh.app().service<AdRules>();
    if (c.line) {
      ParsedScript parsed = parseScript(c.line);
      ASSERT_FALSE(parsed.error);
      parsed.lines[0].action->poll(fresh.app());
    }
    int answers = 0, initialised = 0;
    std::optional<FormError> error;
    ConsentInformation::update({}, [&](std::optional<FormError> e) {
      ++answers;
      error = e;
    });
    MediationAds::onSdkInitialized().connect([&] { ++initialised; });
    MediationAds::initialize();
    // Neither call may answer before it returns. The counts cannot be negative, so a sum of 0
    // means both are 0.
    EXPECT_EQ(answers + initialised, 0);
    fresh.runFrames(1);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(initialised, 1);
    EXPECT_EQ(error.has_value(), c.error);
    EXPECT_EQ(MediationAds::hasUserConsent(), c.mediationConsent);
    // Two more frames show that the start event is not sent again.
    fresh.runFrames(2);
    EXPECT_EQ(initialised, 1);
  }
}

TEST_F(AdRulesTest, UnderRequiredConsentAFormLoadsInASecondAndIsAgreedToTwoSecondsAfterItShows) {
  EXPECT_FALSE(ConsentInformation::isConsentFormAvailable());  // consent obtained: no form
  line("consent required");
  ASSERT_TRUE(ConsentInformation::isConsentFormAvailable());
  std::shared_ptr<ConsentForm> form;
  ConsentForm::load([&](std::shared_ptr<ConsentForm> f, std::optional<FormError>) { form = f; });
  h.runFor(0.95);
  EXPECT_FALSE(form);
  h.runFor(0.1);
  // The form is used through this pointer next, so the test has to stop here if none came.
  ASSERT_TRUE(form);
  form->show([this](std::optional<FormError> e) { answers.push_back(e ? "error" : "dismissed"); });
  h.runFor(1.95);
  EXPECT_EQ(answers, Calls{});
  h.runFor(0.1);
  EXPECT_EQ(answers, Calls{"dismissed"});
  // Agreeing turns the required status into obtained, and the mediation SDK's consent flag follows
  // without a further call.
  EXPECT_EQ(ConsentInformation::consentStatus(), ConsentStatus::Obtained);
  EXPECT_TRUE(MediationAds::hasUserConsent());
}

// A made view is traced from its load on, is answered a second later, and
// pays each time it comes on screen, not while it stays there.
TEST_F(AdRulesTest, AMadeViewLoadsASecondLaterAndPaysEachTimeItComesOnScreen) {
  // Trace notes and paid callbacks go into one list, so their order relative to each other is
  // checked too.
  platform::headless::AdTraceControl::onNote().connect([this](const platform::headless::AdNote& n) {
    answers.push_back(n.what + " " + n.sdk + " " + n.format +
                      (n.detail.empty() ? "" : " " + n.detail));
  });
  NetworkBannerViewPtr banner =
      NetworkAds::createBannerView("banner", AdSize::Banner(), NetworkAdPosition::TopLeft);
  banner->onAdPaid = [this](const AdValue& v) {
    answers.push_back("paid network " + std::to_string(v.valueMicros));
  };
  // The 2 comes back as "slot=2" in the banner's notes; the mediation view's notes carry no such
  // detail.
  banner->loadAd(AdRequest{2});
  MediationAds::viewEvents(AdFormat::MRec)
      .onAdRevenuePaid.connect([this](const std::string&, const MediationAdInfo& info) {
        answers.push_back("paid mediation " + info.networkName);
      });
  MediationAds::createView(AdFormat::MRec, "mrec", MediationAdPosition::TopLeft);
  // Asked for before the load is answered: the "show" note comes only after the "loaded" one.
  MediationAds::showView(AdFormat::MRec, "mrec");
  h.runFor(0.95);
  EXPECT_EQ(answers, (Calls{"load network banner slot=2", "load mediation mrec"}));
  answers.clear();
  h.runFor(0.1);
  h.runFrames(2);
  // Both payments follow both shows. The 1000 is in micros, millionths of a currency unit, so it
  // stands for 0.001.
  EXPECT_EQ(answers, (Calls{"loaded network banner slot=2", "show network banner slot=2",
                            "loaded mediation mrec", "show mediation mrec", "paid network 1000",
                            "paid mediation StandInNetwork"}));
  answers.clear();
  // Hiding pays nothing and the new show needs no load, so one more payment is expected. The
  // mediation view stays on screen throughout and adds none.
  banner->hide();
  h.runFrames(1);
  banner->show();
  h.runFrames(2);
  EXPECT_EQ(answers, (Calls{"hide network banner slot=2", "show network banner slot=2",
                            "paid network 1000"}));
}

// Writes the app's pause and resume messages to the list that `calls` points to. The pointer is
// not checked, so it must be set before the first message.
struct FocusProbe : Component {
  Calls* calls = nullptr;
  void onApplicationPause(bool paused) override { calls->push_back(paused ? "pause" : "resume"); }
};

TEST_F(AdRulesTest, BackgroundAndForegroundPauseAndResumeTheApp) {
  Object::create("Probe").addComponent<FocusProbe>().calls = &answers;
  h.runFrames(1);
  line("background");
  line("foreground");
  EXPECT_EQ(answers, (Calls{"pause", "resume"}));
}

// The texts cover missing words, unknown names and values, and extra words at the end. "consent
// obtained" is refused as well: that state is the default and has no line of its own. No app
// exists here, so the errors come from parsing alone.
TEST(AdLines, ABadWordIsRefusedWhenTheScriptIsRead) {
  for (const char* text :
       {"ads", "ads network", "ads networks interstitial fill", "ads network interstitials fill",
        "ads network interstitial full", "ads network interstitial fill now", "ads reward maybe",
        "ads show-fails", "consent", "consent obtained", "background now", "foreground 1"}) {
    const ParsedScript parsed = parseScript(text);
    ASSERT_TRUE(parsed.error) << text;
    // Lines are counted from 1, and each text is a single line.
    EXPECT_EQ(parsed.error->line, 1) << text;
  }
}

// Plain `rudeza` shows a rewarded NOS paid only on its reward, and the
// mediation interstitial's no-fill falling back to the network SDK.
TEST(DefaultRun, ShowsTheRewardedNosAndTheNoFillFallBack) {
  const testing_support::PlayedRun run = testing_support::playGameScript(kDefaultScript);
  // A run that ended badly stops the test here and prints its output, before any order is looked
  // for.
  ASSERT_EQ(run.code, kExitOk) << run.err << run.out;
  // The counter reads "0" before the second rewarded ad and "2" after its reward but before its
  // close, which ties the payment to the reward. The interstitial's two failures fall in between,
  // while that ad is on screen.
  const std::vector<std::string> inOrder = {
      "tap MissionTwoXButton",
      "ad show mediation rewarded",
      "ad reward mediation rewarded",
      "tap okButton",
      "coins ",
      "ads mediation interstitial nofill",
      "text CarNosCounterText \"0\"",
      "ad show mediation rewarded",
      "ad load-failed mediation interstitial code=1",
      "ad reward mediation rewarded",
      "ad show-failed network interstitial slot=1",  // not over the rewarded ad
      "text CarNosCounterText \"2\"",
      "ad close mediation rewarded",
  };
  EXPECT_TRUE(testing_support::tracedInOrder(run.out, inOrder));
}

// Plain `rudeza` shows the top banners (banner 1 hiding itself on its first
// load and back at the next request), the medium rectangle over the daily
// reward and the mission result, and the revenue each view pays.
TEST(DefaultRun, ShowsBannersAndTheMediumRectWithTheirRevenue) {
  const testing_support::PlayedRun run = testing_support::playGameScript(kDefaultScript);
  ASSERT_EQ(run.code, kExitOk) << run.err << run.out;
  // The hide between the two "ad show mediation mrec" entries makes the second a new appearance,
  // after the result text. The payment events belong to the first.
  const std::vector<std::string> inOrder = {
      "ad load network banner slot=1",
      "ad loaded network banner slot=1",
      "ad hide network banner slot=1",
      "ad show network banner slot=2",
      "ad show mediation mrec",
      "event impressionCall",
      "event ad_impression ad_platform=AppLovin ad_source=StandInNetwork "
      "ad_unit_name=rudeza-mediation-mrec ad_format=mrec value=0.001 currency=USD",
      "ad show network banner slot=1",
      "ad hide mediation mrec",
      "text resultText \"Mission Completed!\"",
      "ad show mediation mrec",
  };
  EXPECT_TRUE(testing_support::tracedInOrder(run.out, inOrder));
}

// Plain `rudeza` ends on the way back from the background: the network SDK's
// app-open ad, then the mediation SDK's, then none right after an interstitial.
TEST(DefaultRun, BringsAppOpenAdsOnReturnButNoneRightAfterAnInterstitial) {
  const testing_support::PlayedRun run = testing_support::playGameScript(kDefaultScript);
  ASSERT_EQ(run.code, kExitOk) << run.err << run.out;
  // Each app-open ad has to close before the next return is matched. The third return gives a
  // "busy" block where the first two give a show.
  const std::vector<std::string> inOrder = {
      "foreground",
      "ad show network app-open",
      "ad close network app-open",
      "foreground",
      "ad show mediation app-open",
      "ad close mediation app-open",
      "tap SettingClose",
      "ad show mediation interstitial",
      "foreground",
      "ad blocked game app-open busy",
  };
  EXPECT_TRUE(testing_support::tracedInOrder(run.out, inOrder));
}

}  // namespace

// Whether a steady gameplay frame allocates once the ad manager is live:
// both SDKs started, every full-screen slot loaded, nothing due (the timed
// interstitial is off, as the remote switches leave it after a failed fetch).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/alloc_counter.h"
#include "platform/ads.h"
#include "platform/app.h"
#include "platform/headless/ads.h"
#include "scenes/registry.h"
#include "services/ads_manager.h"
#include "shell/game_manager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSettleFrames = 600;  // the app-open blocks and the scene's start-up run out

void answerEveryLoad() {
  for (const auto& load : platform::headless::NetworkAdsControl::pendingLoads())
    platform::headless::NetworkAdsControl::resolveLoad(load.id, true);
  for (const auto& load : platform::headless::MediationAdsControl::pendingLoads())
    platform::headless::MediationAdsControl::resolveLoad(load.id, true);
}

double g_allocsPerFrame = -1;
bool g_live = false;

void BM_GamePlayFrameWithTheAdManager(benchmark::State& state) {
  platform::App app({&scenes::registry(), nullptr, 1});
  app.loadSceneNow(0);
  app.step(kFrame);
  if (GameManager* gm = GameManager::Instance.get()) gm->CanShowTimerAd = false;
  for (int i = 0; i < 90; ++i) app.step(kFrame);  // the mediation SDK starts 1 s in
  platform::headless::MediationAdsControl::reportInitialized();
  app.loadSceneNow(world::kGamePlayScene);
  for (int i = 0; i < kSettleFrames; ++i) {
    answerEveryLoad();
    app.step(kFrame);
  }
  AdsManager* ads = AdsManager::Instance.get();
  g_live = ads && ads->networkInterstitial && ads->networkRewardedAd &&
           platform::MediationAds::isReady(platform::AdFormat::Rewarded,
                                           ads->mediatorID->RewardadUnitId);

  const long long before = bench::allocations();
  for (auto _ : state) app.step(kFrame);
  g_allocsPerFrame = bench::allocationsPerIteration(state, before);
}

BENCHMARK(BM_GamePlayFrameWithTheAdManager);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nad manager live: %s   allocations per steady gameplay frame: %.2f\n",
              g_live ? "yes" : "no", g_allocsPerFrame);
  return 0;
}

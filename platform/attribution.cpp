/*
 * Routes attribution calls to the installed backend, or, while none is set, records them in a
 * per-run service that the headless controls read back. The callbacks that init stores there are
 * fired by completeInit and reportAttribution, so those two do nothing until init has run without
 * a backend.
 */
#include "platform/attribution.h"

#include "platform/app.h"
#include "platform/headless/attribution.h"

namespace platform {

namespace {

struct AttributionState : AppService {
  std::vector<Attribution::Call> calls;
  std::vector<Attribution::AdImpression> impressions;
  Attribution::Config config;
};

AttributionState& state() {
  return App::current().service<AttributionState>();
}

constexpr auto backend = installedBackend<AttributionBackend>;

}  // namespace

void Attribution::setBackend(std::shared_ptr<AttributionBackend> b) {
  backend() = std::move(b);
}

void Attribution::preInit(const std::string& appKey) {
  // Returning here leaves no record: calls() lists only what was called while no backend was set.
  if (const auto& b = backend()) return b->preInit(appKey);
  state().calls.push_back({Call::Kind::PreInit, appKey});
}

void Attribution::init(const std::string& appKey, Config config, RemoteSettings settings) {
  if (const auto& b = backend()) return b->init(appKey, std::move(config), settings);
  AttributionState& s = state();
  // Reads config.logging before the next line moves config away, so the two lines must keep this
  // order.
  s.calls.push_back({Call::Kind::Init, appKey, config.logging, settings.enabled});
  s.config = std::move(config);
}

// Refers to the live list, which a later preInit or init may reallocate.
const std::vector<Attribution::Call>& headless::AttributionControl::calls() {
  return state().calls;
}

void Attribution::recordAdImpression(const AdImpression& impression) {
  if (const auto& b = backend()) return b->recordAdImpression(impression);
  state().impressions.push_back(impression);
}

const std::vector<Attribution::AdImpression>& headless::AttributionControl::adImpressions() {
  return state().impressions;
}

void headless::AttributionControl::completeInit(const std::string& code) {
  // A copy: the callback may start the SDK again.
  if (auto callback = state().config.onInitCompleted) callback(code);
}

void headless::AttributionControl::reportAttribution(int errorCode, const std::string& data) {
  if (auto callback = state().config.onAttribution) callback(errorCode, data);
}

}  // namespace platform

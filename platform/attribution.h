#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AttributionBackend;

// The attribution SDK: its start-up calls, its two callbacks and the paid ad
// impressions.
class Attribution {
 public:
  struct Config {
    bool logging = false;
    // Initialisation completed, with the SDK's code.
    std::function<void(const std::string& code)> onInitCompleted;
    // The install's attribution: 0 and the data, or an error code.
    std::function<void(int errorCode, const std::string& data)> onAttribution;
  };
  struct RemoteSettings {
    bool enabled = false;
  };
  struct Call {
    enum class Kind { PreInit, Init };
    Kind kind;
    std::string appKey;
    bool logging = false;         // Init only
    bool remoteSettings = false;  // Init only
  };

  static void preInit(const std::string& appKey);
  static void init(const std::string& appKey, Config config, RemoteSettings settings);

  // One paid ad impression.
  struct AdImpression {
    std::string ad_platform;
    std::string mediation_platform;
    std::string ad_appid;
    std::string ad_id;
    int ad_type = 0;
    double ad_ecpm = 0;
    std::string currency_type;
    bool is_rendered = false;
    std::map<std::string, std::string> customProperties;
    std::string checkId;
  };
  static void recordAdImpression(const AdImpression& impression);

  // The SDK behind the calls, for the whole process; null (the default) is
  // the headless stand-in.
  static void setBackend(std::shared_ptr<AttributionBackend> backend);
};

// What a binding implements to put its attribution SDK behind Attribution. It
// calls the callbacks of the config that init hands it, on the main thread.
class AttributionBackend {
 public:
  virtual ~AttributionBackend() = default;
  virtual void preInit(const std::string& appKey) = 0;
  virtual void init(const std::string& appKey, Attribution::Config config,
                    Attribution::RemoteSettings settings) = 0;
  virtual void recordAdImpression(const Attribution::AdImpression& impression) = 0;
};

}  // namespace platform

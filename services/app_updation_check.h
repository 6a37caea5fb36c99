#pragma once

#include <functional>
#include <string>

#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"

// The entry scene's gate: waits for the network, fetches the remote
// configuration on its own, offers an update when the store has a newer
// version, and otherwise leaves for the launch loading screen 3 s after it is
// ready. No static slot; its object survives every scene load.
class appUpdationCheck : public platform::Component {
 public:
  std::string versionCheckConfigKey;  // remote bool: the check is on
  std::string liveVersionKey;         // remote text: the store's version
  std::string gameLink;               // the app's store page
  platform::Ref<platform::Object> updateDialogueBox;
  bool isVersionCheckEnable = false;
  // As last read; text, so that "1.10" stays newer than "1.9".
  std::string liveVersionNumber;
  std::string currentVersionNumber;  // the installed version as last read
  bool ReadyForNextScene = false;    // the leave count runs while set
  float count = 0;                   // game seconds counted while ready; never reset
  bool staticOneTime = false;        // this object has left the entry scene

  void onEnable() override;  // every time: the reachability routine, kept across loads
  void update() override;    // the leave

  void remoteInitialization();
  void showFetchData();
  void applicationLink();  // the update dialog's button

 private:
  platform::Routine CheckInternetConnection(std::function<void()> onConnected);
  void FetchComplete(const platform::FetchResult& fetch);
};

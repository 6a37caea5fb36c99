#pragma once

#include <string>

#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"

// A profile input of the main menu that keeps its text under a store key.
class TextInputHandler : public platform::Component {
 public:
  platform::Ref<platform::InputField> inputField;
  platform::Ref<platform::Text> displayText;  // may be empty

  void start() override;  // restores the stored text and listens for edits
  // An edit that ended with `input`; an empty one changes nothing.
  virtual void HandleInput(const std::string& input);

 protected:
  explicit TextInputHandler(const char* key) : key_(key) {}

 private:
  const char* key_;
};

class TextInputHandlerName : public TextInputHandler {
 public:
  TextInputHandlerName() : TextInputHandler("PlayerName") {}
  // Also writes the menu's name label.
  void HandleInput(const std::string& input) override;
};

// The age is kept as the text entered.
class TextInputHandlerAge : public TextInputHandler {
 public:
  TextInputHandlerAge() : TextInputHandler("PlayerAge") {}
};

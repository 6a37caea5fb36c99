#include "frontend/text_input_handlers.h"

#include "frontend/main_menu.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"

using namespace platform;
using Zorvat::RudezaGame::MainMenu;

void TextInputHandler::start() {
  if (Prefs::hasKey(key_)) {
    if (InputField* field = inputField.get())
      field->setText(Prefs::getString(key_));
    else
      Log::warning(std::string("TextInputHandler: no input to show the stored ") + key_);
  }
  if (InputField* field = inputField.get())
    field->addEndEditListener(bindRef(this, &TextInputHandler::HandleInput));
}

void TextInputHandler::HandleInput(const std::string& input) {
  if (input.empty()) return;
  if (Text* shown = displayText.get()) shown->setText("You entered: " + input);
  Prefs::setString(key_, input);
}

void TextInputHandlerName::HandleInput(const std::string& input) {
  if (input.empty()) return;
  TextInputHandler::HandleInput(input);
  MainMenu* menu = MainMenu::Instance.get();
  if (menu && menu->PlayerNameDeafultText) menu->PlayerNameDeafultText->setText(input);
}

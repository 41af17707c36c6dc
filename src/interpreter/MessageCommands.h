// Message, choice, number-input, inn and key-input commands: they fill the message window and
// read the player's answers back into the script through the branch bytes and variables.
#pragma once

#include "interpreter/CommandTable.h"

namespace kestel {
namespace message {

void ShowMessage(const TCommandStep& step);
void MessageOptions(const TCommandStep& step);
void MessageFace(const TCommandStep& step);
void ShowChoices(const TCommandStep& step);
void ChoiceCase(const TCommandStep& step);
void NumberInput(const TCommandStep& step);
void Inn(const TCommandStep& step);
void StayCase(const TCommandStep& step);
void NoStayCase(const TCommandStep& step);
void KeyInput(const TCommandStep& step);

}  // namespace message
}  // namespace kestel

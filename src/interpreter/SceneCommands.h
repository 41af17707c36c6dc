// Scene-call commands: the shop, name entry, the main menu and the save screen, game over and
// return to title hand control to another scene by setting it up through the context's scene
// calls and writing its number into SceneId; the map interpreter stops for the frame then, and
// goes on with the next line when the field is current again. The shop reports back through
// the branch byte at its indent; the access commands only set the game-wide permissions.
#pragma once

#include "interpreter/CommandTable.h"

namespace kestel {
namespace scene {

void Shop(const TCommandStep& step);
void TransactionCase(const TCommandStep& step);
void NoTransactionCase(const TCommandStep& step);
void NameEntry(const TCommandStep& step);
void SaveMenu(const TCommandStep& step);
void SaveAccess(const TCommandStep& step);
void MainMenu(const TCommandStep& step);
void MenuAccess(const TCommandStep& step);
void GameOver(const TCommandStep& step);
void ReturnToTitle(const TCommandStep& step);

}  // namespace scene
}  // namespace kestel

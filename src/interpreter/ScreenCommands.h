// Screen, picture and map-appearance commands: erasing and showing the screen, tint, flash,
// shake, weather, battle animations on the map, the numbered pictures, and the map's chipset,
// panorama, encounter rate and tile substitution. They hand their parameters to the screen
// state, the pictures and the map runtime; durations come in tenths of a second.
#pragma once

#include "interpreter/CommandTable.h"

namespace kestel {
namespace screen {

void EraseScreen(const TCommandStep& step);
void ShowScreen(const TCommandStep& step);
void TintScreen(const TCommandStep& step);
void FlashScreen(const TCommandStep& step);
void ShakeScreen(const TCommandStep& step);
void Weather(const TCommandStep& step);
void ShowPicture(const TCommandStep& step);
void MovePicture(const TCommandStep& step);
void ErasePicture(const TCommandStep& step);
void ShowBattleAnimation(const TCommandStep& step);
void ChangeChipSet(const TCommandStep& step);
void ChangePanorama(const TCommandStep& step);
void ChangeEncounterRate(const TCommandStep& step);
void TileSubstitution(const TCommandStep& step);

}  // namespace screen
}  // namespace kestel

// Music, sound-effect and movie commands, and the system settings for music, sounds, the window
// skin and the screen transitions. They go through the system state (which remembers the
// current and memorised music) and, for silence and movies, the audio binding and the display
// driver.
#pragma once

#include "interpreter/CommandTable.h"

namespace kestel {
namespace sound {

void PlayMusic(const TCommandStep& step);
void FadeOutMusic(const TCommandStep& step);
void MemorizeMusic(const TCommandStep& step);
void PlayMemorizedMusic(const TCommandStep& step);
void PlaySound(const TCommandStep& step);
void PlayMovie(const TCommandStep& step);
void ChangeSystemMusic(const TCommandStep& step);
void ChangeSystemSound(const TCommandStep& step);
void ChangeSystemGraphic(const TCommandStep& step);
void ChangeScreenTransition(const TCommandStep& step);

}  // namespace sound
}  // namespace kestel

// `kestel-data animation ID OUT.png [--game DIR]`: a contact sheet of every frame of database
// battle animation ID, drawn by the game's own animation renderer (cells with their zoom, tone
// and opacity, the frame's screen flash on them), each frame numbered from 1 underneath, with
// "T" and "S" swatches in the flash colour where the target or the screen flashes.
#pragma once

#include <string>
#include <vector>

namespace kestel {

// `args` are the arguments after "animation". Returns 0 on success, 1 when the animation cannot
// be drawn, 2 for a usage error; messages go to stderr.
int RunAnimationCommand(const std::vector<std::string>& args);

}  // namespace kestel

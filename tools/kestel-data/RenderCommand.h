// `kestel-data render MAPFILE OUT.png [--frame N] [--game DIR]`: draws a whole map at 16 pixels
// per cell into a PNG picture, so authors can review maps without playing them.
#pragma once

#include <string>
#include <vector>

namespace kestel {

// `args` are the arguments after "render". Returns 0 on success, 1 when drawing fails, 2 for a
// usage error; messages go to stderr.
int RunRenderCommand(const std::vector<std::string>& args);

}  // namespace kestel

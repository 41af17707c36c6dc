// What the movie reader and writer share about FFmpeg: its messages kept off the terminal and
// its error codes as text.
#pragma once

#include <string>

namespace kestel::platform {

// FFmpeg prints nothing of its own; its failures reach the player through our errors.
void QuietFFmpeg();
// FFmpeg's text for an error code ("Invalid data found when processing input").
std::string FFmpegReason(int code);

}  // namespace kestel::platform

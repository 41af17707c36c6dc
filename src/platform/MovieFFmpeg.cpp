/*
 * Sets FFmpeg's process-wide log level to quiet, and turns an error code into av_strerror's text
 * in a zeroed buffer, so the string is always terminated.
 */
#include "platform/MovieFFmpeg.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace kestel::platform {

void QuietFFmpeg() { av_log_set_level(AV_LOG_QUIET); }

std::string FFmpegReason(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace kestel::platform

// Decoded sounds for the mixer: what the game thread prepares from a WAV file and lends to the
// audio thread. Decoding (and the file I/O before it) happens on the game thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kestel::platform {

// Base of everything the game thread lends to the mixer; the mixer hands each one back when it
// no longer plays it, and the game thread frees it then.
struct AudioResource {
  virtual ~AudioResource() = default;
};

// 16-bit samples, interleaved, one or two channels, at the file's own rate.
struct AudioClip : AudioResource {
  std::vector<int16_t> samples;
  int channels = 1;
  int rate = 44100;
  size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

// Decodes a WAV file's bytes: PCM 8/16/24/32-bit and float, IMA and MS ADPCM, A-law and mu-law.
// More than two channels are mixed down to stereo. Throws kestel::FileError naming `name`.
std::shared_ptr<AudioClip> DecodeWave(const uint8_t* data, size_t size, const std::string& name);

}  // namespace kestel::platform

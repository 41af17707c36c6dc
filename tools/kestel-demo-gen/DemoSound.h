// Sound effects synthesised from games/demo/sound/effects.txt into WAV files.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kestel::demo {

// Effect name -> bytes of a 22050 Hz 16-bit mono PCM WAV file. Raises Error naming `source`.
std::map<std::string, std::vector<uint8_t>> EffectsToWav(const std::string& text, const std::string& source);

}  // namespace kestel::demo

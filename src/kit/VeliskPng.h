// PNG pictures: the reader for game pictures and the writer for boards (screenshots) and sheets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/VeliskSheet.h"

namespace kestel {

// Encodes a board as a 24-bit RGB PNG (5-6-5 expanded to 8 bits per channel).
std::vector<uint8_t> EncodeBoardPng(const TVeliskBoard& board);
// Writes EncodeBoardPng atomically; raises FileError naming the path on failure.
void SaveBoardPng(const TVeliskBoard& board, const std::string& path);

}  // namespace kestel

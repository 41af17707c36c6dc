// PNG pictures: the reader for game pictures (indexed 8-bit, and truecolour 8-bit which sheets
// then refuse), the writer for pictures and for boards (screenshots).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "kit/VeliskBitmap.h"
#include "kit/VeliskSheet.h"

namespace kestel {

// Decodes the PNG subset games use. Raises EInvalidGraphic ("Invalid PNG Image", "Unsupported
// PNG Image", "Stream read error" for data that ends inside a chunk) or Error("Zlib Error").
// A file without a header chunk comes back as an empty bitmap.
TVeliskBitmap DecodePng(std::span<const uint8_t> bytes);

// Writes an 8-bit bitmap as indexed PNG (256-entry palette) and a 24-bit one as truecolour.
std::vector<uint8_t> EncodePng(const TVeliskBitmap& bitmap);

// Writes an indexed picture: `indices` holds width x height palette indices, rows top to
// bottom; `palette` holds 256 entries of red, green, blue (768 bytes). Raises Error when the
// sizes do not fit.
std::vector<uint8_t> EncodeIndexedPng(int width, int height, std::span<const uint8_t> indices,
                                      std::span<const uint8_t> palette);
void SaveIndexedPng(const std::string& path, int width, int height,
                    std::span<const uint8_t> indices, std::span<const uint8_t> palette);
void SavePng(const std::string& path, const TVeliskBitmap& bitmap);

// Encodes a board as a 24-bit RGB PNG (5-6-5 expanded to 8 bits per channel).
std::vector<uint8_t> EncodeBoardPng(const TVeliskBoard& board);
// Writes EncodeBoardPng atomically; raises FileError naming the path on failure.
void SaveBoardPng(const TVeliskBoard& board, const std::string& path);

}  // namespace kestel

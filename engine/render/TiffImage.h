#pragma once
// TIFF decoding through libtiff, from bytes in memory (particle files embed TIFF images). Any layout
// libtiff's RGBA interface understands is accepted; the result is straight-alpha RGBA8, rows top to bottom.

#include <cstdint>
#include <span>
#include <string>

#include "engine/render/Image.h"

namespace engine {

// Pictures beyond this many pixels are refused rather than allocated (hostile headers claim huge sizes).
inline constexpr uint64_t kMaxTiffPixels = 4096ull * 4096ull;

bool isTiff(std::span<const uint8_t> bytes);
bool decodeTiff(std::span<const uint8_t> bytes, Image& out, std::string* error = nullptr);

}  // namespace engine

#pragma once
// Engine-internal, no guarantee: only the engine's own sources and its tests include this, and it may
// change or go at any time. Game and host code use the room's public headers.
#ifndef RF_ENGINE_INTERNALS
#error "engine-internal header: include the room's public headers instead"
#endif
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

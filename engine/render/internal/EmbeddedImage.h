#pragma once
// Engine-internal, no guarantee: only the engine's own sources and its tests include this, and it may
// change or go at any time. Game and host code use the room's public headers.
#ifndef RF_ENGINE_INTERNALS
#error "engine-internal header: include the room's public headers instead"
#endif
// The picture a particle file carries inline: base64 text of an image that may be gzipped (or a zlib
// stream) and is a PNG or a TIFF once unpacked.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/render/Image.h"

namespace engine {

// Unpacked images larger than this are refused (a small base64 text can inflate to gigabytes).
inline constexpr size_t kMaxEmbeddedImageBytes = 64u << 20;

bool decodeEmbeddedImage(std::string_view base64Text, Image& out, std::string* error = nullptr);
// The same once the base64 is undone: gzip or zlib data of a PNG or TIFF, or the image itself.
bool decodeImageBytes(std::span<const uint8_t> bytes, Image& out, std::string* error = nullptr);

}  // namespace engine

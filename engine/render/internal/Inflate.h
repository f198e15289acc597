#pragma once
// Engine-internal, no guarantee: only the engine's own sources and its tests include this, and it may
// change or go at any time. Game and host code use the room's public headers.
#ifndef RF_ENGINE_INTERNALS
#error "engine-internal header: include the room's public headers instead"
#endif
// Decompression of gzip and zlib streams through zlib, as particle files store their embedded images.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// A gzip member (1f 8b) or a zlib stream (a valid CMF/FLG header).
bool isGzipOrZlib(std::span<const uint8_t> bytes);

// Null for a damaged or truncated stream, or one that would grow past maxBytes (a guard against
// decompression bombs in files from outside).
std::optional<std::vector<uint8_t>> inflateGzipOrZlib(std::span<const uint8_t> bytes, size_t maxBytes);

}  // namespace engine

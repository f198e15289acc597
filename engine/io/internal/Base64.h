#pragma once
// Engine-internal, no guarantee: only the engine's own sources and its tests include this, and it may
// change or go at any time. Game and host code use the room's public headers.
#ifndef RF_ENGINE_INTERNALS
#error "engine-internal header: include the room's public headers instead"
#endif
// Base64 (RFC 4648, standard alphabet) as property lists and particle files carry binary data: line
// breaks and other whitespace between the characters are allowed, padding is optional.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// Null when a character outside the alphabet appears or padding is misplaced.
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text);

}  // namespace engine

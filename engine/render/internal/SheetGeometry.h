#pragma once
// Engine-internal, no guarantee: only the engine's own sources and its tests include this, and it may
// change or go at any time. Game and host code use the room's public headers.
#ifndef RF_ENGINE_INTERNALS
#error "engine-internal header: include the room's public headers instead"
#endif
// Reading the brace notation of sheet plists: "{x,y}", "{w,h}", "{{x,y},{w,h}}", with spaces and
// fractions as real files carry them.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::sheet {

// Every number in the text, in order; nullopt when something other than numbers, braces, commas and
// spaces appears or a number is not finite.
std::optional<std::vector<float>> numbers(std::string_view text);
std::optional<Vec2> point(std::string_view text);
std::optional<Size> size(std::string_view text);
// A bare size "{w,h}" reads as a rectangle at the origin.
std::optional<Rect> rect(std::string_view text);

}  // namespace engine::sheet

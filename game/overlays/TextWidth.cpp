/*
 * Measures text as drawn, from the smallest left edge to the largest right edge over the glyphs,
 * so with several lines the outermost edges count.
 */
#include "game/overlays/TextWidth.h"

#include <algorithm>
#include <limits>

#include "engine/render/Label.h"

float textWidth(const engine::Label* label) {
    const auto& glyphs = label->layout().glyphs;
    if (glyphs.empty()) return 0.f;
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    for (const engine::PlacedGlyph& g : glyphs) {
        left = std::min(left, g.quad.origin.x);
        right = std::max(right, g.quad.origin.x + g.quad.size.width);
    }
    return right - left;
}

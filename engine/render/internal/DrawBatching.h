#pragma once
// Engine-internal, no guarantee: only the engine's own sources and its tests include this, and it may
// change or go at any time. Game and host code use the room's public headers.
#ifndef RF_ENGINE_INTERNALS
#error "engine-internal header: include the room's public headers instead"
#endif
// When two consecutive draw commands may go to the GPU as one draw. Both backends use the same rule so
// that the null backend's draw counts are the GL backend's.

#include "engine/core/Renderer.h"

namespace engine {

// Triangles and lines concatenate; loops and fans do not (their vertices are joined as one shape).
inline bool canShareDraw(const DrawCommand& a, const DrawCommand& b) {
    if (a.texture != b.texture || a.program != b.program || !(a.blend == b.blend) || a.primitive != b.primitive)
        return false;
    if (a.primitive != Primitive::Triangles && a.primitive != Primitive::Lines) return false;
    if (a.program == Program::PositionUniformColor && !(a.uniformColor == b.uniformColor)) return false;
    return true;
}

}  // namespace engine

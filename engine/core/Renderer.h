#pragma once
// The contract between the scene graph and the drawing backends: a frame is a list of draw commands.
// Nodes emit commands in world points (origin bottom-left, y up); a backend maps the world rectangle it
// was given for the frame onto its pixels. engine/render implements this interface (GLES2 and null).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;  // engine/render/Texture.h; the core never looks inside one

struct Vertex {
    float x = 0.f, y = 0.f;  // world points
    float u = 0.f, v = 0.f;  // texture coordinates, v = 0 at the top of the image
    Color4B color;
};

// One rule for colour everywhere: every texture goes to the GPU premultiplied, every command carries
// premultiplied colours, and so a command's blend is the premultiplied form of what the node or file asks
// for. Content tools preview this way, which is why a file's GL_ONE source means "already weighted by
// alpha" and texels of alpha 0 add nothing whatever their RGB.

// Blend factors are GL enum values, as particle files and sheets name them.
struct BlendFunc {
    uint32_t src = 0x0302;  // GL_SRC_ALPHA
    uint32_t dst = 0x0303;  // GL_ONE_MINUS_SRC_ALPHA
    constexpr bool operator==(const BlendFunc&) const = default;
    static constexpr BlendFunc alphaBlend() { return {0x0302, 0x0303}; }
    static constexpr BlendFunc premultiplied() { return {0x0001, 0x0303}; }  // GL_ONE, ONE_MINUS_SRC_ALPHA
    static constexpr BlendFunc additive() { return {0x0302, 0x0001}; }       // SRC_ALPHA, ONE
    // What to hand GL for premultiplied colours: a source already weighted by its alpha must not be
    // weighted again, so SRC_ALPHA becomes ONE (770/771 -> 1/771, 770/1 -> 1/1); the rest stays.
    constexpr BlendFunc forPremultipliedColour() const { return {src == 0x0302 ? 0x0001u : src, dst}; }
};

// A straight-alpha colour in the premultiplied form commands carry.
constexpr Color4B premultipliedColour(Color4B c) {
    auto mul = [a = unsigned(c.a)](uint8_t v) { return uint8_t((unsigned(v) * a + 127) / 255); };
    return {mul(c.r), mul(c.g), mul(c.b), c.a};
}
constexpr Color4F premultipliedColour(Color4F c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

enum class Program : uint8_t {
    PositionTextureColor,  // texture x vertex colour (untextured when texture is null)
    PositionTexture,       // texture only (custom-draw meshes)
    PositionUniformColor,  // one colour for the whole command (debug draw, custom shapes)
};

enum class Primitive : uint8_t { Triangles, Lines, LineLoop, TriangleFan };

struct DrawCommand {
    const Texture* texture = nullptr;
    BlendFunc blend;
    Program program = Program::PositionTextureColor;
    Primitive primitive = Primitive::Triangles;
    Color4F uniformColor;          // PositionUniformColor only
    std::vector<Vertex> vertices;  // a quad is two triangles: 6 vertices
    // For a backend that keeps no vertices (Renderer::keepsVertices() false): how many the command
    // stands for, in place of building them.
    size_t countedVertices = 0;

    size_t vertexCount() const { return vertices.empty() ? countedVertices : vertices.size(); }
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // worldRect: the rectangle of world points that fills the frame this time.
    virtual void beginFrame(const Rect& worldRect, Color4F clear) = 0;
    virtual void submit(DrawCommand&& command) = 0;
    // Scissor to a rectangle of world points; nested clips intersect.
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
    virtual void endFrame() = 0;
    // False for a backend that only records what would be drawn with what: nodes then submit commands
    // with countedVertices set and no vertices, and are spared building them.
    virtual bool keepsVertices() const { return true; }
};

}  // namespace engine

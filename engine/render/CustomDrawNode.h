#pragma once
// A node that draws what it is given: textured triangles through the "position + texture" program
// (terrain meshes: give the texture repeat wrap with Texture::setParams) and shapes in one colour
// through the "position + uniform colour" program. Points are in node space; shapes draw in the order
// they were added, consecutive compatible ones as one draw.

#include <span>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class CustomDrawNode : public Node {
public:
    static CustomDrawNode* create();

    // positions.size() triangles * 3, texCoords one per position (v = 0 at the image top; beyond 0..1
    // repeats when the texture wraps). Returns false, adding nothing, when the counts do not fit.
    bool addTexturedTriangles(Texture* texture, std::span<const Vec2> positions, std::span<const Vec2> texCoords);
    bool addTriangles(std::span<const Vec2> positions, Color4F color);
    // A convex polygon, filled.
    bool addConvexPolygon(std::span<const Vec2> points, Color4F color);
    // Pairs of points.
    bool addLines(std::span<const Vec2> points, Color4F color);
    bool addLineLoop(std::span<const Vec2> points, Color4F color);
    void clear();
    size_t shapeCount() const { return shapes_.size(); }

    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc blendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    // For nodes that keep long meshes in their own arrays and draw a window of them each frame (terrain):
    // submits vertices [first, first + count) of interleaved x, y points and u, v coordinates as
    // "position + texture" triangles, clamped to what the arrays hold. Returns the vertices submitted.
    static size_t submitTexturedTriangles(Renderer& renderer, const AffineTransform& nodeToWorld,
                                          const Texture* texture, std::span<const float> xy, std::span<const float> uv,
                                          size_t first, size_t count, BlendFunc blend = BlendFunc::premultiplied());

protected:
    friend struct engine::Creation;
    CustomDrawNode() = default;

private:
    struct Shape {
        RefPtr<Texture> texture;
        Program program = Program::PositionUniformColor;
        Primitive primitive = Primitive::Triangles;
        Color4F color;
        std::vector<Vertex> vertices;  // node space
    };
    bool addColored(std::span<const Vec2> points, Color4F color, Primitive primitive);

    std::vector<Shape> shapes_;
    BlendFunc blend_ = BlendFunc::premultiplied();
};

}  // namespace engine

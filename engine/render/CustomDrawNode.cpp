/*
 * Turns lists of points into stored shapes, and on each draw turns those shapes into commands for
 * the renderer. The add methods check the point count, then append one Shape to shapes_ in node
 * space. draw() walks that list in order, moves a copy of the vertices to world space and submits
 * one command per shape. submitTexturedTriangles() bypasses the list: it builds one command
 * straight from the caller's arrays, so nothing is kept between frames.
 */
#include "engine/render/CustomDrawNode.h"

#include <algorithm>
#include <utility>

namespace engine {

CustomDrawNode* CustomDrawNode::create() { return engine::create<CustomDrawNode>(); }

bool CustomDrawNode::addTexturedTriangles(Texture* texture, std::span<const Vec2> positions,
                                          std::span<const Vec2> texCoords) {
    // Every position needs its own texture coordinate and three positions make a triangle: 6 with
    // 6 gives two triangles, 4 with 4 is refused.
    if (!texture || positions.empty() || positions.size() % 3 != 0 || texCoords.size() != positions.size())
        return false;
    Shape shape;
    shape.texture = texture;
    shape.program = Program::PositionTexture;
    shape.vertices.reserve(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
        shape.vertices.push_back({positions[i].x, positions[i].y, texCoords[i].x, texCoords[i].y, {}});
    shapes_.push_back(std::move(shape));
    return true;
}

// Counts are not checked here, so each caller must do it first. The texture stays null and the
// program keeps the Shape default, uniform colour, which is why the texture coordinates can be
// zero.
bool CustomDrawNode::addColored(std::span<const Vec2> points, Color4F color, Primitive primitive) {
    Shape shape;
    shape.primitive = primitive;
    shape.color = color;
    for (Vec2 p : points) shape.vertices.push_back({p.x, p.y, 0.f, 0.f, {}});
    shapes_.push_back(std::move(shape));
    return true;
}

bool CustomDrawNode::addTriangles(std::span<const Vec2> positions, Color4F color) {
    if (positions.empty() || positions.size() % 3 != 0) return false;
    return addColored(positions, color, Primitive::Triangles);
}

// A fan shares the first point, so n points give n - 2 triangles: five points become 0-1-2, 0-2-3
// and 0-3-4. A concave outline would fill outside its edges.
bool CustomDrawNode::addConvexPolygon(std::span<const Vec2> points, Color4F color) {
    if (points.size() < 3) return false;
    return addColored(points, color, Primitive::TriangleFan);
}

bool CustomDrawNode::addLines(std::span<const Vec2> points, Color4F color) {
    if (points.empty() || points.size() % 2 != 0) return false;
    return addColored(points, color, Primitive::Lines);
}

bool CustomDrawNode::addLineLoop(std::span<const Vec2> points, Color4F color) {
    if (points.size() < 2) return false;
    return addColored(points, color, Primitive::LineLoop);
}

void CustomDrawNode::clear() { shapes_.clear(); }

void CustomDrawNode::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const float opacity = float(displayedOpacity()) / 255.f;
    for (const Shape& shape : shapes_) {
        DrawCommand command;
        command.texture = shape.texture.get();
        command.program = shape.program;
        command.primitive = shape.primitive;
        command.blend = blend_.forPremultipliedColour();
        command.uniformColor = shape.color;
        // Opacity has to go into alpha before the colour is premultiplied, so that it reaches red,
        // green and blue too. Alpha 0.5 at displayed opacity 51 becomes 0.5 * 0.2 = 0.1.
        command.uniformColor.a *= opacity;
        command.uniformColor = premultipliedColour(command.uniformColor);
        // A renderer that keeps no vertices gets just their number, which saves the copy and the
        // transform.
        if (!renderer.keepsVertices()) {
            command.countedVertices = shape.vertices.size();
            renderer.submit(std::move(command));
            continue;
        }
        // Work on a copy: the stored points must stay in node space, or the next draw would
        // transform them twice.
        command.vertices = shape.vertices;
        for (Vertex& v : command.vertices) {
            Vec2 p = nodeToWorld.apply({v.x, v.y});
            v.x = p.x;
            v.y = p.y;
        }
        renderer.submit(std::move(command));
    }
}

size_t CustomDrawNode::submitTexturedTriangles(Renderer& renderer, const AffineTransform& nodeToWorld,
                                               const Texture* texture, std::span<const float> xy,
                                               std::span<const float> uv, size_t first, size_t count, BlendFunc blend) {
    // Two floats make a vertex and the shorter array sets the limit. With 20 and 16 floats, 8
    // vertices are available; first = 3, count = 10 is cut to 5, then to 3.
    const size_t available = std::min(xy.size(), uv.size()) / 2;
    // Ruling out first >= available here keeps the unsigned subtraction below from wrapping round.
    if (!texture || first >= available) return 0;
    count = std::min(count, available - first);
    count -= count % 3;  // whole triangles only
    if (count == 0) return 0;
    DrawCommand command;
    command.texture = texture;
    command.program = Program::PositionTexture;
    command.blend = blend.forPremultipliedColour();
    if (!renderer.keepsVertices()) {
        command.countedVertices = count;
        renderer.submit(std::move(command));
        return count;
    }
    command.vertices.reserve(count);
    for (size_t i = first; i < first + count; ++i) {
        Vec2 p = nodeToWorld.apply({xy[2 * i], xy[2 * i + 1]});
        command.vertices.push_back({p.x, p.y, uv[2 * i], uv[2 * i + 1], {}});
    }
    renderer.submit(std::move(command));
    return count;
}

}  // namespace engine

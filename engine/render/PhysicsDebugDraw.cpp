/*
 * Turns the callbacks Box2D makes during a debug-draw pass into renderer commands. draw() stores
 * the renderer and the metres-to-world transform, then runs the pass, and the Draw... overrides
 * are called back before it returns. They pass their points in metres to emit(), which transforms
 * them and submits one command per call. Outside a pass the renderer pointer is null, so a stray
 * callback draws nothing.
 */
#include "engine/render/PhysicsDebugDraw.h"

#include <cmath>
#include <vector>

namespace engine {

namespace {
constexpr int kCircleSegments = 16;
constexpr float kFillAlpha = 0.5f;
}  // namespace

PhysicsDebugDraw* PhysicsDebugDraw::create(b2World* world, float pointsPerMetre, uint32 flags) {
    // Written as a negated comparison so that NaN is refused along with zero and negatives;
    // DrawPoint() divides by this scale.
    if (!world || !(pointsPerMetre > 0.f)) return nullptr;
    PhysicsDebugDraw* node = engine::create<PhysicsDebugDraw>();
    if (!node) return nullptr;
    node->world_ = world;
    node->scale_ = pointsPerMetre;
    node->SetFlags(flags);
    return node;
}

void PhysicsDebugDraw::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!world_) return;
    renderer_ = &renderer;
    // The scale applies first, then the node's transform: at 32 points a metre, (2, 1) in the
    // physics world is (64, 32) in the node.
    toWorld_ = nodeToWorld * AffineTransform::scale(scale_, scale_);
    // The world keeps one debug-draw pointer and cannot tell whose it is: this node holds it only while it draws.
    world_->SetDebugDraw(this);
    world_->DebugDraw();
    world_->SetDebugDraw(nullptr);
    renderer_ = nullptr;
}

void PhysicsDebugDraw::emit(Primitive primitive, const b2Vec2* points, int32 count, const b2Color& color, float alpha) {
    if (!renderer_ || count <= 0) return;
    DrawCommand command;
    command.program = Program::PositionUniformColor;
    command.primitive = primitive;
    // The node's opacity fades the drawing as well: a fill with alpha 0.5 on a node at opacity 128
    // ends near 0.25. Colour is premultiplied here to match the blend mode set below.
    command.uniformColor = premultipliedColour(
        Color4F{color.r, color.g, color.b, color.a * alpha * float(displayedOpacity()) / 255.f});
    command.blend = BlendFunc::premultiplied();
    command.vertices.reserve(size_t(count));
    for (int32 i = 0; i < count; ++i) {
        Vec2 p = toWorld_.apply({points[i].x, points[i].y});
        command.vertices.push_back({p.x, p.y, 0.f, 0.f, {}});
    }
    renderer_->submit(std::move(command));
}

void PhysicsDebugDraw::circlePoints(const b2Vec2& center, float radius, std::vector<b2Vec2>& out) const {
    out.clear();
    for (int i = 0; i < kCircleSegments; ++i) {
        // Steps of 22.5 degrees, ending at 337.5. The first point is not repeated, because a line
        // loop closes itself.
        float a = float(i) * 2.f * b2_pi / float(kCircleSegments);
        out.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
    }
}

void PhysicsDebugDraw::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    emit(Primitive::LineLoop, vertices, vertexCount, color, 1.f);
}

void PhysicsDebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    // The fill goes first so that the opaque outline lies on top. A fan from the first vertex
    // suits Box2D's polygons, which are convex.
    emit(Primitive::TriangleFan, vertices, vertexCount, color, kFillAlpha);
    emit(Primitive::LineLoop, vertices, vertexCount, color, 1.f);
}

void PhysicsDebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
    std::vector<b2Vec2> points;
    circlePoints(center, radius, points);
    emit(Primitive::LineLoop, points.data(), int32(points.size()), color, 1.f);
}

void PhysicsDebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) {
    std::vector<b2Vec2> points;
    circlePoints(center, radius, points);
    emit(Primitive::TriangleFan, points.data(), int32(points.size()), color, kFillAlpha);
    emit(Primitive::LineLoop, points.data(), int32(points.size()), color, 1.f);
    const b2Vec2 spoke[2] = {center, center + radius * axis};  // shows the wheel turning
    emit(Primitive::Lines, spoke, 2, color, 1.f);
}

void PhysicsDebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
    const b2Vec2 points[2] = {p1, p2};
    emit(Primitive::Lines, points, 2, color, 1.f);
}

void PhysicsDebugDraw::DrawTransform(const b2Transform& xf) {
    // In metres, so the axes grow with the scale: 12.8 points at 32 points a metre.
    constexpr float axisLength = 0.4f;
    const b2Vec2 xAxis[2] = {xf.p, xf.p + axisLength * xf.q.GetXAxis()};
    const b2Vec2 yAxis[2] = {xf.p, xf.p + axisLength * xf.q.GetYAxis()};
    emit(Primitive::Lines, xAxis, 2, b2Color(1.f, 0.f, 0.f), 1.f);
    emit(Primitive::Lines, yAxis, 2, b2Color(0.f, 1.f, 0.f), 1.f);
}

void PhysicsDebugDraw::DrawPoint(const b2Vec2& p, float size, const b2Color& color) {
    // size is in pixels in Box2D's sense; a square of that many points, whatever the world scale.
    float h = size * 0.5f / scale_;
    // h is in metres, so the scaling in emit() cancels the division: size 4 at scale 32 gives h =
    // 0.0625, which becomes 2 points either side of p.
    const b2Vec2 square[4] = {{p.x - h, p.y - h}, {p.x + h, p.y - h}, {p.x + h, p.y + h}, {p.x - h, p.y + h}};
    emit(Primitive::TriangleFan, square, 4, color, 1.f);
}

}  // namespace engine

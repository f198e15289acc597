#pragma once
// A node that draws a Box2D world's shapes, joints and centres of mass over the scene, through the
// uniform-colour program. Metres become points at the given scale (the game uses 32 points a metre);
// the node's own transform applies on top, so it is placed like the world's layer. It sets itself as the
// world's debug draw while it draws and clears it afterwards.

#include <box2d/box2d.h>

#include "engine/core/Node.h"
#include "engine/core/Renderer.h"

namespace engine {

class PhysicsDebugDraw : public Node, public b2Draw {
public:
    // The world must outlive the node, or be detached with setWorld(nullptr) first.
    static PhysicsDebugDraw* create(b2World* world, float pointsPerMetre = 32.f,
                                    uint32 flags = b2Draw::e_shapeBit | b2Draw::e_jointBit);
    void setWorld(b2World* world) { world_ = world; }
    float pointsPerMetre() const { return scale_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

protected:
    friend struct engine::Creation;
    PhysicsDebugDraw() = default;

private:
    void emit(Primitive primitive, const b2Vec2* points, int32 count, const b2Color& color, float alpha);
    void circlePoints(const b2Vec2& center, float radius, std::vector<b2Vec2>& out) const;

    b2World* world_ = nullptr;
    float scale_ = 32.f;
    Renderer* renderer_ = nullptr;  // set only while draw() runs
    AffineTransform toWorld_;
};

}  // namespace engine

/*
 * Checks nodes that draw custom triangles, lines and physics debug shapes. Geometry, batching and
 * opacity are read from the commands a recording renderer keeps, which gives exact vertex
 * positions without a GL context. Where the result depends on real sampling or blending, the node
 * is drawn with the GL renderer and single pixels are read back. Both ways go through one helper
 * that wraps the node's visit in a frame, because commands are submitted between the frame's begin
 * and end.
 */
#include "engine/render/CustomDrawNode.h"

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/PhysicsDebugDraw.h"

using namespace engine;

namespace {

// The identity parent transform leaves the node's own position as the only offset, so expected
// coordinates are local ones plus that position.
void render(Renderer& r, Node* node) {
    r.beginFrame({0, 0, 128, 128}, {0, 0, 0, 1});
    node->visit(r, AffineTransform::identity());
    r.endFrame();
}

}  // namespace

TEST(CustomDrawNode, RepeatWrappedGroundMeshTilesAcrossItsTriangles) {
    RF_REQUIRE_GL();
    // 4x4 power-of-two texture: top half green (grass), bottom half red (soil).
    std::vector<uint8_t> px;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) px.insert(px.end(), {uint8_t(y < 2 ? 0 : 255), uint8_t(y < 2 ? 255 : 0), 0, 255});
    RefPtr<Texture> ground = Texture::createFromPixels(4, 4, std::move(px), "ground");
    ASSERT_TRUE(
        ground->setParams({TextureFilter::Nearest, TextureFilter::Nearest, TextureWrap::Repeat, TextureWrap::Repeat}));
    RefPtr<CustomDrawNode> node = CustomDrawNode::create();
    // A 128x64 strip whose v runs 0..2 top to bottom: green, red, green, red bands of 16 pixels.
    const Vec2 pos[] = {{0, 0}, {128, 0}, {0, 64}, {0, 64}, {128, 0}, {128, 64}};
    // With v at 2 on the bottom edge and 0 on the top, 64 points hold two tiles of 32, each with a
    // green and a red half of 16. u reaches 4 over 128 points, so tiles are 32 wide too.
    // Coordinates above 1 tile only because the texture wraps with Repeat.
    const Vec2 uv[] = {{0, 2}, {4, 2}, {0, 0}, {0, 0}, {4, 2}, {4, 0}};
    ASSERT_TRUE(node->addTexturedTriangles(ground.get(), pos, uv));
    node->setPosition(0, 32);
    GlesRenderer r;
    render(r, node.get());
    Image img;
    ASSERT_TRUE(r.readPixels(img));
    // Image rows count down from the top while world y counts up, so world 96 becomes row 31.
    // Offsets 8, 24, 40 and 56 then hit the middle of each band, and the chosen x values reach
    // both triangles.
    const int top = 127 - 96;  // the strip spans world y 32..96
    EXPECT_EQ(img.pixel(64, top + 8), (Image::Rgba{0, 255, 0, 255}));
    EXPECT_EQ(img.pixel(64, top + 24), (Image::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(img.pixel(100, top + 40), (Image::Rgba{0, 255, 0, 255}));
    EXPECT_EQ(img.pixel(10, top + 56), (Image::Rgba{255, 0, 0, 255}));
    // Eight rows above the strip the clear colour must still show.
    EXPECT_EQ(img.pixel(64, top - 8), (Image::Rgba{0, 0, 0, 255}));
}

TEST(CustomDrawNode, ShapesKeepOrderProgramAndOpacity) {
    RefPtr<CustomDrawNode> node = CustomDrawNode::create();
    const Vec2 tri[] = {{0, 0}, {10, 0}, {0, 10}};
    const Vec2 line[] = {{0, 0}, {10, 10}};
    EXPECT_TRUE(node->addTriangles(tri, {1, 0, 0, 1}));
    EXPECT_TRUE(node->addTriangles(tri, {1, 0, 0, 1}));
    EXPECT_TRUE(node->addLines(line, {0, 1, 0, 1}));
    EXPECT_FALSE(node->addTriangles(line, {1, 1, 1, 1}));         // not whole triangles
    EXPECT_FALSE(node->addTexturedTriangles(nullptr, tri, tri));  // no texture
    EXPECT_FALSE(node->addConvexPolygon(line, {1, 1, 1, 1}));
    // The three refused calls must leave nothing behind, not even an empty shape.
    EXPECT_EQ(node->shapeCount(), 3u);
    node->setPosition(5, 5);
    node->setOpacity(51);
    NullRenderer r;
    render(r, node.get());
    // Commands are recorded one by one even where draws merge, so index 2 is still the line.
    ASSERT_EQ(r.commands().size(), 3u);
    EXPECT_EQ(r.drawCalls(), 2u);  // the two red triangle sets share a draw
    EXPECT_EQ(r.commands()[0].program, Program::PositionUniformColor);
    // Node opacity scales the shape's alpha: 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(r.commands()[0].uniformColor.a, 0.2f);
    EXPECT_EQ(r.commands()[2].primitive, Primitive::Lines);
    // The line's end at x = 10, moved by the node's position of 5.
    EXPECT_EQ(r.commands()[2].vertices[1].x, 15.f);
}

TEST(CustomDrawNode, WindowOfOutsideArraysIsSubmittedWholeTrianglesOnly) {
    RefPtr<Texture> t = Texture::createFromPixels(1, 1, {255, 255, 255, 255}, "t");
    std::vector<float> xy, uv;
    for (int i = 0; i < 12; ++i) {  // four triangles; vertex i sits at x = i
        xy.insert(xy.end(), {float(i), 0.f});
        uv.insert(uv.end(), {float(i) / 4.f, 1.f});
    }
    NullRenderer r;
    r.beginFrame({0, 0, 100, 100}, {});
    const auto shift = AffineTransform::translation(100, 0);
    // Start and count are in vertices, not triangles or floats: 3 and 6 take vertices 3 to 8,
    // which is two triangles.
    EXPECT_EQ(CustomDrawNode::submitTexturedTriangles(r, shift, t.get(), xy, uv, 3, 6), 6u);
    EXPECT_EQ(CustomDrawNode::submitTexturedTriangles(r, shift, t.get(), xy, uv, 9, 900), 3u);  // clamped
    // A window that starts at the end is empty, which gives 0 and submits nothing.
    EXPECT_EQ(CustomDrawNode::submitTexturedTriangles(r, shift, t.get(), xy, uv, 12, 3), 0u);
    // Five vertices hold one whole triangle; the two left over are dropped.
    EXPECT_EQ(CustomDrawNode::submitTexturedTriangles(r, shift, t.get(), xy, uv, 0, 5), 3u);
    r.endFrame();
    // Four calls but three commands, because the empty window adds none.
    ASSERT_EQ(r.commands().size(), 3u);
    // Vertex 3 sits at x = 3 and is shifted by 100; its u is 3 / 4.
    EXPECT_EQ(r.commands()[0].vertices.front().x, 103.f);
    EXPECT_EQ(r.commands()[0].vertices.front().u, 0.75f);
    EXPECT_EQ(r.commands()[0].program, Program::PositionTexture);
    EXPECT_EQ(r.commands()[1].vertices.back().x, 111.f);
}

TEST(PhysicsDebugDraw, DrawsBodiesInPointsThroughTheUniformColourProgram) {
    b2World world({0.f, -10.f});
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(2.f, 1.f);
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    // Takes half extents, so this is a box of 1 m by 1 m around the body's position.
    box.SetAsBox(0.5f, 0.5f);
    body->CreateFixture(&box, 1.f);
    b2CircleShape wheel;
    wheel.m_radius = 0.25f;
    // The offset is relative to the body, which puts the wheel's centre at x = 2 + 1 = 3 m.
    wheel.m_p.Set(1.f, 0.f);
    body->CreateFixture(&wheel, 1.f);

    RefPtr<PhysicsDebugDraw> debug = PhysicsDebugDraw::create(&world, 32.f);
    ASSERT_TRUE(debug);
    NullRenderer r;
    render(r, debug.get());
    ASSERT_FALSE(r.commands().empty());
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f;
    for (const DrawCommand& c : r.commands()) {
        EXPECT_EQ(c.program, Program::PositionUniformColor);
        for (const Vertex& v : c.vertices)
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x), minY = std::min(minY, v.y);
    }
    EXPECT_FLOAT_EQ(minX, 1.5f * 32.f);   // the box's left side at 1.5 m
    // Matches only if the circle's outline has a vertex at its rightmost point; a polygon turned
    // by half a step would fall short.
    EXPECT_FLOAT_EQ(maxX, 3.25f * 32.f);  // the wheel's right edge at 3.25 m
    EXPECT_FLOAT_EQ(minY, 0.5f * 32.f);
    EXPECT_EQ(world.GetBodyList(), body);  // the world is untouched
}

TEST(PhysicsDebugDraw, DebugShapesShowOnScreen) {
    RF_REQUIRE_GL();
    b2World world({0.f, 0.f});
    b2BodyDef def;
    def.position.Set(2.f, 2.f);  // a static box of 1 m around (64, 64) points
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    // A body definition is static unless told otherwise. At 32 points per metre the box covers 48
    // to 80 on both axes, so (64, 64) is inside and (20, 20) is not.
    world.CreateBody(&def)->CreateFixture(&box, 0.f);
    RefPtr<PhysicsDebugDraw> debug = PhysicsDebugDraw::create(&world, 32.f);
    GlesRenderer r;
    render(r, debug.get());
    Image img;
    ASSERT_TRUE(r.readPixels(img));
    EXPECT_NE(img.pixel(64, 64), (Image::Rgba{0, 0, 0, 255}));  // filled half-transparently
    EXPECT_EQ(img.pixel(20, 20), (Image::Rgba{0, 0, 0, 255}));
}

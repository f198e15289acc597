// Polygon frames of sheet format 3: drawn as their triangles, rotated and trimmed ones included, batched
// like any sprite; a mesh that does not fit its frame leaves the rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "RenderTestSupport.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "tests/support/ProcessStateTest.h"

using namespace engine;

namespace {

constexpr Image::Rgba kYellow{255, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

// 32 x 16 pixels. At x 0..8: an 8 x 16 picture, yellow above blue. At x 16..32, y 0..8: the same picture
// stored turned 90 degrees clockwise, so its yellow top lies on the right. Clear elsewhere.
RefPtr<Texture> sheetTexture() {
    std::vector<uint8_t> px(32 * 16 * 4, 0);
    auto put = [&](int x, int y, Image::Rgba c) {
        uint8_t* p = &px[size_t(y * 32 + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    };
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) put(x, y, y < 8 ? kYellow : kBlue);
    // Turned clockwise, upright row y becomes column 31 - y: the yellow rows 0 to 7 land in
    // columns 31 to 24, the blue rows 8 to 15 in columns 23 to 16.
    for (int y = 0; y < 8; ++y)
        for (int x = 16; x < 32; ++x) put(x, y, x >= 24 ? kYellow : kBlue);
    return Texture::createFromPixels(32, 16, std::move(px), "polygon-sheet");
}

// One frame entry. The rectangle's size is that of the upright picture even when the frame is
// rotated. The mesh text goes in unchanged beside the other keys, so a test can pass broken or
// partial meshes.
std::string frame(const std::string& name, const std::string& rect, bool rotated, const std::string& source,
                  const std::string& mesh) {
    return "<key>" + name + "</key><dict><key>textureRect</key><string>" + rect +
           "</string><key>spriteOffset</key><string>{0,0}</string><key>spriteSourceSize</key><string>" + source +
           "</string><key>textureRotated</key>" + (rotated ? "<true/>" : "<false/>") + mesh + "</dict>";
}

// Triangles are indices into the vertex list, three to a triangle. Vertices are x y pairs in
// pixels of the untrimmed picture, y down; UVs are x y pairs in pixels of the texture, one pair
// for each vertex.
std::string mesh(const char* triangles, const char* vertices, const char* uv) {
    return std::string("<key>triangles</key><string>") + triangles + "</string><key>vertices</key><string>" + vertices +
           "</string><key>verticesUV</key><string>" + uv + "</string>";
}

std::string sheet(const std::string& frames) {
    return "<plist><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>3</integer></dict></dict></plist>";
}

// A diamond over the 8 x 16 picture; the second frame is the rotated copy trimmed out of a 12 x 20
// original, its vertices in the original's pixels and its UVs where the packer turned them.
const std::string kDiamond = frame("diamond", "{{0,0},{8,16}}", false, "{8,16}",
                                   mesh("0 1 2 0 2 3", "4 0 8 8 4 16 0 8", "4 0 8 8 4 16 0 8"));
// The 8 x 16 picture sits centred in 12 x 20, so 2 is added to both coordinates: diamond vertex
// (4, 0) becomes (6, 2). Picture point (x, y) is stored at texture point (32 - y, x), so (4, 0) is
// read from (32, 4) and (8, 8) from (24, 8).
const std::string kTurned = frame("turned", "{{16,0},{8,16}}", true, "{12,20}",
                                  mesh("0 1 2 0 2 3", "6 2 10 10 6 18 2 10", "32 4 24 8 16 4 24 0"));

class PolygonFrameTest : public testsupport::EngineStateTest {
protected:
    void SetUp() override {
        EngineStateTest::SetUp();
        TextureCache::shared().setContentScale(1.f);
        texture = sheetTexture();
        PropertyList plist = PropertyList::fromString(sheet(kDiamond + kTurned));
        ASSERT_TRUE(plist.ok()) << plist.error();
        std::string error;
        // A refused mesh still leaves a counted frame, so the count of 2 is not enough; the empty
        // error shows that both meshes were taken.
        ASSERT_EQ(SpriteFrameCache::shared().addSpriteFrames(plist.dict(), texture.get(), "polygons", &error), 2u);
        EXPECT_EQ(error, "");
    }
    void TearDown() override {
        // Released by hand: a member would otherwise live until the fixture is destroyed, after
        // the base class's TearDown.
        texture = nullptr;
        EngineStateTest::TearDown();
    }
    RefPtr<Texture> texture;
};

}  // namespace

TEST_F(PolygonFrameTest, DrawsTheMeshNotTheRectangleRotatedAndTrimmedAlike) {
    RF_REQUIRE_GL();
    RefPtr<Node> root = Node::create();
    // With the anchor in the corner, the position is the sprite's bottom-left and picture points
    // spread out from there by 4.
    auto place = [&](const char* name, float x) {
        Sprite* s = Sprite::createWithSpriteFrameName(name);
        s->setAnchorPoint({0, 0});
        s->setScale(4.f);
        s->setPosition(x, 0);
        root->addChild(s);
        return s;
    };
    EXPECT_EQ(place("diamond", 0)->contentSize(), Size(8, 16));
    EXPECT_EQ(place("turned", 48)->contentSize(), Size(12, 20));
    GlesRenderer r;
    r.setViewport(0, 0, rendertest::kGlSize, rendertest::kGlSize);
    r.beginFrame({0, 0, 128, 128}, {0, 0, 0, 1});
    root->visit(r, AffineTransform::identity());
    r.endFrame();
    Image img;
    ASSERT_TRUE(r.readPixels(img));
    // Picture points (x, y down) of the 8 x 16 picture, each one point a 4 x 4 block on screen. The
    // turned copy's picture starts 2 points in, at screen (56, 8).
    struct Probe {
        // A point is inside the diamond when |x - 4| / 4 + |y - 8| / 8 < 1. (3, 7) gives 0.25 +
        // 0.125 and is drawn; (1, 14) gives 0.75 + 0.75 and is not, though the sheet is blue
        // there. So the black probes show that the rectangle's corners were left out.
        float x, y;
        Image::Rgba colour;
    } probes[] = {{4, 4, kYellow}, {4, 12, kBlue},  {3, 7, kYellow}, {5, 10, kBlue},
                  {1, 1, kBlack},  {7, 15, kBlack}, {7, 1, kBlack},  {1, 14, kBlack}};
    for (const Probe& p : probes) {
        // World y runs up, image rows run down. The diamond's top is at 16 * 4 = 64, so y = 4 lies
        // at world 48, in row 127 - 48 = 79.
        const int row = 127 - int(64 - p.y * 4);
        EXPECT_EQ(img.pixel(int(p.x * 4), row), p.colour) << "diamond at " << p.x << "," << p.y;
        // Here the picture's top is at 8 + 64 = 72: point (4, 4) lies at world y 56, row 71, and
        // in column 56 + 16 = 72.
        EXPECT_EQ(img.pixel(int(56 + p.x * 4), 127 - int(72 - p.y * 4)), p.colour) << "turned at " << p.x << "," << p.y;
    }
}

TEST_F(PolygonFrameTest, BatchesWithRectangleSpritesAndMirrorsInTheContentRectangle) {
    RefPtr<SpriteBatch> batch = SpriteBatch::createWithTexture(texture.get());
    Sprite* polygon = Sprite::createWithSpriteFrameName("diamond");
    polygon->setAnchorPoint({0, 0});
    batch->addChild(polygon);
    batch->addChild(Sprite::createWithTexture(texture.get(), Rect(0, 0, 8, 8)));
    NullRenderer r;
    r.beginFrame({0, 0, 128, 128}, {});
    batch->visit(r, AffineTransform::identity());
    r.endFrame();
    // Both sprites use the batch's texture and so share one draw call: two mesh triangles give 6
    // vertices, the rectangle 6 more.
    ASSERT_EQ(r.drawCalls(), 1u);
    EXPECT_EQ(r.vertexCount(), 6u + 6u);
    // Mesh y counts down from the top, world y up from the bottom: 16 - 0 = 16. The indices 0 1 2
    // 0 2 3 are written out in order, so the command starts with mesh vertices 0 and 1.
    const Vertex& top = r.commands()[0].vertices[0];  // vertex 0 of the mesh: (4, 0) from the top
    EXPECT_FLOAT_EQ(top.x, 4.f);
    EXPECT_FLOAT_EQ(top.y, 16.f);
    EXPECT_FLOAT_EQ(top.u, 4.f / 32.f);
    EXPECT_FLOAT_EQ(top.v, 0.f);
    const Vertex& right = r.commands()[0].vertices[1];  // (8, 8)
    EXPECT_FLOAT_EQ(right.x, 8.f);
    // Mirroring turns x into 8 - x and y into 16 - y: vertex 0 drops from y = 16 to 0, vertex 1
    // goes from x = 8 to 0.
    polygon->setFlipX(true);
    polygon->setFlipY(true);
    r.beginFrame({0, 0, 128, 128}, {});
    batch->visit(r, AffineTransform::identity());
    r.endFrame();
    EXPECT_FLOAT_EQ(r.commands()[0].vertices[0].y, 0.f);
    EXPECT_FLOAT_EQ(r.commands()[0].vertices[1].x, 0.f);
    EXPECT_FLOAT_EQ(r.commands()[0].vertices[1].u, 8.f / 32.f) << "texture coordinates stay with the vertex";
}

TEST(PolygonFrame, AMeshThatDoesNotFitLeavesTheRectangle) {
    RefPtr<Texture> texture = sheetTexture();
    // The cases spoil the triangle 0 1 2 over (0, 0), (8, 0), (8, 8) in different ways: index 4
    // where 3 vertices exist, u = 80 on a 32-pixel texture, y = 40 in a 16-pixel picture.
    const struct {
        const char* what;
        std::string mesh;
    } cases[] = {
        {"index past the vertices", mesh("0 1 4", "0 0 8 0 8 8", "0 0 8 0 8 8")},
        {"odd coordinate count", mesh("0 1 2", "0 0 8 0 8", "0 0 8 0 8")},
        {"fewer UVs than vertices", mesh("0 1 2", "0 0 8 0 8 8", "0 0 8 0")},
        {"half a triangle", mesh("0 1", "0 0 8 0 8 8", "0 0 8 0 8 8")},
        {"a word among the numbers", mesh("0 1 two", "0 0 8 0 8 8", "0 0 8 0 8 8")},
        {"UV outside the texture", mesh("0 1 2", "0 0 8 0 8 8", "0 0 80 0 8 8")},
        {"vertex outside the picture", mesh("0 1 2", "0 0 8 0 8 40", "0 0 8 0 8 8")},
        {"fractional index", mesh("0 1 1.5", "0 0 8 0 8 8", "0 0 8 0 8 8")},
        {"only some of the keys", "<key>triangles</key><string>0 1 2</string>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PropertyList plist = PropertyList::fromString(sheet(frame("bad", "{{0,0},{8,16}}", false, "{8,16}", c.mesh)));
        ASSERT_TRUE(plist.ok());
        std::string error;
        // A bad mesh costs the frame its mesh but not its place: it is still counted, and the
        // reason goes into the error.
        ASSERT_EQ(SpriteFrameCache::shared().addSpriteFrames(plist.dict(), texture.get(), "bad", &error), 1u);
        EXPECT_NE(error.find("polygon mesh"), std::string::npos) << error;
        SpriteFrame* f = SpriteFrameCache::shared().getSpriteFrame("bad");
        ASSERT_TRUE(f);
        EXPECT_EQ(f->mesh(), nullptr);
        RefPtr<Sprite> s = Sprite::createWithSpriteFrame(f);
        NullRenderer r;
        r.beginFrame({0, 0, 128, 128}, {});
        s->visit(r, AffineTransform::identity());
        r.endFrame();
        // The rectangle's two triangles; a one-triangle mesh would have given 3.
        EXPECT_EQ(r.vertexCount(), 6u);
        // The next case reuses the same frame name, so this one has to go first.
        SpriteFrameCache::shared().removeAll();
    }
    AutoreleasePool::current().drain();
}

namespace {

// Sums half the cross product of two edges per vertex triple. The absolute value keeps mirrored
// triangles, whose winding is reversed, from counting as negative; fewer than 3 vertices give 0.
double triangleArea(const std::vector<Vertex>& v) {
    double area = 0.0;
    for (size_t i = 0; i + 2 < v.size(); i += 3)
        area += std::abs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) -
                         (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) /
                2.0;
    return area;
}

}  // namespace

// A packer's sheet (convex hulls fanned into triangles, one frame trimmed, one turned): each mesh shows
// exactly the picture its rectangle shows, over less area.
TEST(PolygonFrame, APackersMeshesShowWhatTheirRectanglesShow) {
    RF_REQUIRE_GL();
    FileUtils::getInstance().setAssetRoot(RF_RENDER_FIXTURES);
    TextureCache::shared().setContentScale(1.f);
    std::string error;
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("sheets/polygons.plist", &error)) << error;
    EXPECT_EQ(error, "");
    for (const char* name : {"disc.png", "star.png", "flag.png"}) {
        SCOPED_TRACE(name);
        SpriteFrame* meshed = SpriteFrameCache::shared().getSpriteFrame(name);
        ASSERT_TRUE(meshed && meshed->mesh());
        // The same frame without its mesh: rectangle, rotation, offset and original size are
        // carried over, so the two sprites differ only in the triangles they draw.
        RefPtr<SpriteFrame> plain = SpriteFrame::create(meshed->texture(), meshed->rectInPixels(), meshed->isRotated(),
                                                        meshed->offsetInPixels(), meshed->originalSizeInPixels());
        std::vector<Vertex> areas[2];
        Image pictures[2];
        for (int i = 0; i < 2; ++i) {
            RefPtr<Sprite> s = Sprite::createWithSpriteFrame(i == 0 ? meshed : plain.get());
            s->setPosition(64, 64);
            // A mesh mirrored about its own middle instead of the frame's would land elsewhere
            // than the rectangle's picture and show up as differing pixels.
            s->setRotation(30.f);
            s->setFlipX(true);
            GlesRenderer r;
            r.setViewport(0, 0, rendertest::kGlSize, rendertest::kGlSize);
            r.beginFrame({0, 0, 128, 128}, {0.1f, 0.2f, 0.3f, 1});
            s->visit(r, AffineTransform::identity());
            r.endFrame();
            ASSERT_TRUE(r.readPixels(pictures[i]));
            s->appendQuad(areas[i], s->nodeToWorldTransform());
        }
        int differing = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                Image::Rgba a = pictures[0].pixel(x, y), b = pictures[1].pixel(x, y);
                // A difference of up to 2 in 255 per channel passes as rounding, since the two
                // shapes interpolate over different triangles.
                if (std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2) ++differing;
            }
        EXPECT_EQ(differing, 0);
        // Equal pictures alone would also pass if the mesh were ignored; then both areas would be
        // the same and this line would fail.
        EXPECT_LT(triangleArea(areas[0]), triangleArea(areas[1]) * 0.95);
    }
    // There is no fixture here to undo the process-wide state, so the test does it: frames first,
    // then the textures they point to.
    SpriteFrameCache::shared().removeAll();
    TextureCache::shared().removeAll();
    FileUtils::getInstance().setAssetRoot("");
    AutoreleasePool::current().drain();
}

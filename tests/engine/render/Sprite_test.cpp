/*
 * Checks sprites and sprite batches at two depths: the vertices, colours and blends they hand to a
 * renderer, and the pixels GL makes of them. The fixture loads one sheet, and its render helper
 * draws a node tree as a whole frame. NullRenderer records draw commands for the geometry tests to
 * read back; GlesRenderer draws for real and is read through readPixels. World y grows upwards and
 * image rows downwards, so height y is found in row 127 - y of the 128 pixel frame.
 */
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/io/FileUtils.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/support/ProcessStateTest.h"

using namespace engine;

namespace {

class SpriteTest : public testsupport::EngineStateTest {
protected:
    // The base SetUp runs first, so the settings made here are the ones a test starts from. The
    // root must be set before the sheet is loaded, as the sheet's path is relative to it. A scale
    // of 1 makes points equal texture pixels.
    void SetUp() override {
        EngineStateTest::SetUp();
        FileUtils::getInstance().setAssetRoot(RF_RENDER_FIXTURES);
        TextureCache::shared().setContentScale(1.f);
        ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("sheets/sheet.plist"));
    }
    // Draws the tree as one complete frame cleared to opaque black. Tests reuse one renderer and
    // read commands()[0] after each call, so they count on a new frame starting with an empty
    // command list.
    static void render(Renderer& r, Node* node, float size = 128.f) {
        r.beginFrame({0, 0, size, size}, {0, 0, 0, 1});
        node->visit(r, AffineTransform::identity());
        r.endFrame();
    }
    // Smallest rectangle round the positions, as lower-left corner and size. The first vertex
    // seeds both extremes, so the list must not be empty.
    static Rect bounds(const std::vector<Vertex>& v) {
        float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
        for (const Vertex& p : v) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

constexpr Image::Rgba kRed{255, 0, 0, 255}, kYellow{255, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255},
    kMagenta{255, 0, 255, 255};

}  // namespace

TEST_F(SpriteTest, TrimmedFrameKeepsItsPlaceInTheOriginal) {
    RefPtr<Sprite> s = Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->contentSize(), Size(16, 16));
    s->setPosition(100, 100);  // anchored at the centre: the original spans 92..108
    NullRenderer r;
    render(r, s.get());
    ASSERT_EQ(r.commands().size(), 1u);
    EXPECT_EQ(r.commands()[0].texture, s->texture());
    // 8x8 trimmed picture, its centre 4 right and 4 down of the original's: the lower-right quarter.
    EXPECT_EQ(bounds(r.commands()[0].vertices), Rect(100, 92, 8, 8));

    // The trim offset is mirrored along with the picture: the centre moves from 100 + 4 to 100 -
    // 4, so the quad spans 92 to 100 in x while its y stays.
    s->setFlipX(true);  // mirrored within the original: now the lower-left quarter
    render(r, s.get());
    EXPECT_EQ(bounds(r.commands()[0].vertices), Rect(92, 92, 8, 8));
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no such frame"), nullptr);
    EXPECT_EQ(Sprite::create("sheets/none.png"), nullptr);
}

TEST_F(SpriteTest, OpacityColourAndFrameChangesReachTheVertices) {
    RefPtr<Sprite> s = Sprite::createWithSpriteFrameName("white.png");
    s->setColor({10, 20, 30});
    s->setOpacity(40);
    NullRenderer r;
    render(r, s.get());
    // Each tint channel is scaled by opacity / 255 and rounded: 10 * 40 / 255 = 1.57 gives 2, 20
    // gives 3.14 and so 3, 30 gives 4.71 and so 5.
    EXPECT_EQ(r.commands()[0].vertices[0].color, Color4B(2, 3, 5, 40));  // premultiplied

    EXPECT_TRUE(s->setSpriteFrame("tall.png"));
    EXPECT_EQ(s->contentSize(), Size(8, 16));
    EXPECT_FALSE(s->setSpriteFrame("missing.png"));
    EXPECT_EQ(s->contentSize(), Size(8, 16));

    s->setTextureRect({16, 0, 4, 4});
    EXPECT_EQ(s->contentSize(), Size(4, 4));
    render(r, s.get());
    EXPECT_FLOAT_EQ(r.commands()[0].vertices[0].u, 0.25f);  // bottom-left corner of x 16 in 64
    EXPECT_FLOAT_EQ(r.commands()[0].vertices[0].v, 4.f / 64.f);
}

// Straight and premultiplied sheets alike reach the GPU premultiplied: one blend, one tint rule; a blend
// asked for is drawn in its premultiplied form.
TEST_F(SpriteTest, EverySheetBlendsAndTintsPremultiplied) {
    // The premultiplyAlpha key alone tells how the pixels were packed: opaque white, 64 bytes of
    // 255, looks the same either way.
    PropertyList plist = PropertyList::fromString(R"(<plist><dict>
      <key>frames</key><dict><key>dot</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict></dict>
      <key>metadata</key><dict><key>format</key><integer>2</integer><key>premultiplyAlpha</key><true/></dict>
    </dict></plist>)");
    RefPtr<Texture> t = Texture::createFromPixels(4, 4, std::vector<uint8_t>(64, 255), "premultiplied");
    ASSERT_EQ(SpriteFrameCache::shared().addSpriteFrames(plist.dict(), t.get(), "inline"), 1u);
    RefPtr<Sprite> s = Sprite::createWithSpriteFrameName("dot");
    s->setOpacity(128);
    NullRenderer r;
    render(r, s.get());
    EXPECT_EQ(r.commands()[0].blend, BlendFunc::premultiplied());
    EXPECT_EQ(r.commands()[0].vertices[0].color, Color4B(128, 128, 128, 128));
    EXPECT_TRUE(t->sourceIsPremultiplied());
    RefPtr<Sprite> straight = Sprite::createWithSpriteFrameName("red.png");
    EXPECT_FALSE(straight->texture()->sourceIsPremultiplied());
    straight->setOpacity(128);
    render(r, straight.get());
    EXPECT_EQ(r.commands()[0].blend, BlendFunc::premultiplied());
    EXPECT_EQ(r.commands()[0].vertices[0].color, Color4B(128, 128, 128, 128));
    // blendFunc() still answers with the blend that was asked for, while the draw command carries
    // the converted one. Its source factor is 1 because the colours are already multiplied by
    // alpha.
    s->setBlendFunc(BlendFunc::additive());
    EXPECT_EQ(s->blendFunc(), BlendFunc::additive());
    render(r, s.get());
    EXPECT_EQ(r.commands()[0].blend, (BlendFunc{1, 1}));
}

// A picture packed straight and the same picture packed premultiplied look the same at any opacity, with
// linear filtering across a texel whose RGB hides under alpha 0.
TEST_F(SpriteTest, StraightAndPremultipliedPackingsOfOnePictureDrawAlike) {
    RF_REQUIRE_GL();
    // Left: orange at alpha 160; right: white at alpha 0.
    std::vector<uint8_t> straight = {255, 128, 0, 160, 255, 255, 255, 0};
    // The same two texels multiplied out: 255 * 160 / 255 = 160, and 128 * 160 / 255 = 80.3,
    // stored as 80. Alpha 0 leaves nothing of the white.
    std::vector<uint8_t> packed = {160, 80, 0, 160, 0, 0, 0, 0};
    RefPtr<Texture> a = Texture::createFromPixels(2, 1, straight, "straight-twin");
    RefPtr<Texture> b = Texture::createFromPixels(2, 1, packed, "premultiplied-twin");
    // The raw bytes do not say how they were packed, so the texture has to be told; otherwise the
    // colours would be multiplied by alpha a second time.
    b->setSourcePremultiplied(true);
    GlesRenderer r;
    RefPtr<Node> root = Node::create();
    // Each 2 x 1 texture is stretched to 128 x 32. The straight one covers heights 16 to 48 and
    // the premultiplied one 80 to 112, so heights 32 and 96 run through their middles.
    for (auto [texture, y] : {std::pair{a.get(), 16.f}, std::pair{b.get(), 80.f}}) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setAnchorPoint({0, 0});
        s->setScaleX(64.f);
        s->setScaleY(32.f);
        s->setPosition(0, y);
        s->setOpacity(200);
        root->addChild(s);
    }
    r.beginFrame({0, 0, 128, 128}, {0.2f, 0.4f, 0.6f, 1});
    root->visit(r, AffineTransform::identity());
    r.endFrame();
    Image img;
    ASSERT_TRUE(r.readPixels(img));
    // Sixteen samples cross the whole width. The texel centres lie at x 32 and 96, so samples
    // between them are filtered mixtures, where the hidden white would show. A difference of 2
    // allows for rounding.
    for (int x = 4; x < 128; x += 8) {
        Image::Rgba top = img.pixel(x, 127 - 96), bottom = img.pixel(x, 127 - 32);
        EXPECT_NEAR(top.r, bottom.r, 2) << "x " << x;
        EXPECT_NEAR(top.g, bottom.g, 2) << "x " << x;
        EXPECT_NEAR(top.b, bottom.b, 2) << "x " << x;
    }
    // Towards the transparent texel the picture thins out to the background, never towards white.
    EXPECT_NEAR(img.pixel(124, 127 - 32).r, 51, 3);
}

TEST_F(SpriteTest, RotatedFrameIsDrawnUprightAndFlipsMirrorIt) {
    RF_REQUIRE_GL();
    GlesRenderer r;
    RefPtr<Node> root = Node::create();
    // Scaled 4x so that a frame pixel is 4 screen pixels.
    auto place = [&](const char* frame, float x, bool flipY) {
        Sprite* s = Sprite::createWithSpriteFrameName(frame);
        s->setScale(4.f);
        s->setAnchorPoint({0, 0});
        s->setPosition(x, 0);
        s->setFlipY(flipY);
        root->addChild(s);
    };
    place("tall.png", 0, false);      // 32 x 64 screen pixels: yellow above blue
    place("tall.png", 40, true);      // upside down
    place("trimmed.png", 80, false);  // 64 x 64 original, magenta in its lower-right quarter
    render(r, root.get());
    Image img;
    ASSERT_TRUE(r.readPixels(img));
    // Image rows run top down: the bottom of the frame is row 127.
    EXPECT_EQ(img.pixel(16, 127 - 48), kYellow);
    EXPECT_EQ(img.pixel(16, 127 - 16), kBlue);
    EXPECT_EQ(img.pixel(56, 127 - 48), kBlue);
    EXPECT_EQ(img.pixel(56, 127 - 16), kYellow);
    EXPECT_EQ(img.pixel(124, 127 - 16), kMagenta);
    // The trimmed-away part of the original gets no quad, so the clear colour shows there. The
    // original spans x 80 to 144, cut off by the frame at 128, and its magenta quarter starts at x
    // 112.
    EXPECT_EQ(img.pixel(90, 127 - 16), kBlack);
    EXPECT_EQ(img.pixel(124, 127 - 48), kBlack);
    EXPECT_EQ(r.drawCalls(), 1u);  // three sprites of one texture in a row
}

TEST_F(SpriteTest, BatchDrawsFiftySpritesAndTheirChildrenInOneDraw) {
    RefPtr<SpriteBatch> batch = SpriteBatch::create("sheets/sheet.png", 4);
    ASSERT_TRUE(batch);
    for (int i = 0; i < 50; ++i) {
        Sprite* s = Sprite::createWithSpriteFrameName(i % 2 ? "red.png" : "green.png");
        s->setPosition(float(i), 10.f);
        batch->addChild(s);
    }
    Sprite* parent = static_cast<Sprite*>(batch->children().front());
    parent->addChild(Sprite::createWithSpriteFrameName("white.png"), -1);
    batch->children()[1]->setVisible(false);

    RefPtr<Texture> other = Texture::createFromPixels(1, 1, {0, 0, 0, 255}, "other");
    batch->addChild(Sprite::createWithTexture(other.get()));  // another texture: refused
    batch->addChild(Node::create());                          // not a sprite: refused
    EXPECT_EQ(batch->childrenCount(), 50u);

    NullRenderer r;
    render(r, batch.get());
    EXPECT_EQ(r.drawCalls(), 1u);
    ASSERT_EQ(r.commands().size(), 1u);
    // A quad is two triangles, 6 vertices, so 50 visible quads make 300.
    EXPECT_EQ(r.commands()[0].vertices.size(), (50u - 1u + 1u) * 6u);  // one hidden, one grandchild
    // The child of negative z goes under its parent: its quad comes first.
    EXPECT_FLOAT_EQ(r.commands()[0].vertices[0].u, 0.f);
    EXPECT_FLOAT_EQ(r.commands()[0].vertices[0].v, 0.5f);
}

// A renderer that keeps no vertices is told how many a batch stands for, from a count the batch keeps
// between frames: every change below it that alters the count must show in the next frame's figure.
TEST_F(SpriteTest, ABatchCountedWithoutVerticesFollowsEveryChangeBelowIt) {
    RefPtr<SpriteBatch> batch = SpriteBatch::create("sheets/sheet.png");
    RefPtr<SpriteBatch> otherBatch = SpriteBatch::create("sheets/sheet.png");
    ASSERT_TRUE(batch && otherBatch);
    Node* root = Node::create();
    root->addChild(batch.get());
    for (int i = 0; i < 4; ++i) batch->addChild(Sprite::createWithSpriteFrameName("red.png"));
    Sprite* first = static_cast<Sprite*>(batch->children()[0]);
    Sprite* second = static_cast<Sprite*>(batch->children()[1]);
    Sprite* grandchild = Sprite::createWithSpriteFrameName("white.png");
    RefPtr<Texture> other = Texture::createFromPixels(1, 1, {0, 0, 0, 255}, "other");
    RefPtr<SpriteFrame> elsewhere = SpriteFrame::create(other.get());
    // Made here and not taken from the shared cache, so giving it a mesh later alters no cached
    // frame. Its texture is the batch's own, unlike that of elsewhere.
    RefPtr<SpriteFrame> ownFrame = SpriteFrame::create(first->texture(), Rect(0, 0, 4, 4));
    // One triangle has 3 vertices where a quad has 6, so the mesh can change the count although no
    // node is added, removed or hidden.
    SpriteMesh triangle;
    triangle.positions = {{0, 0}, {4, 0}, {0, 4}};
    triangle.texCoords = {{0, 0}, {0.5f, 0}, {0, 0.5f}};
    triangle.indices = {0, 1, 2};

    NullRenderer kept, counted;
    counted.setKeepsVertices(false);
    // The steps build on one another and must stay in order: the grandchild is added before it is
    // hidden, and ownFrame is in use before it gets its mesh. At 6 vertices a sprite the figure
    // starts at 4 * 6 = 24, falls to 18 with one child hidden and reaches 30 with the grandchild.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"as built", [] {}},
        {"a child hidden", [&] { second->setVisible(false); }},
        {"shown again", [&] { second->setVisible(true); }},
        {"a grandchild added", [&] { first->addChild(grandchild); }},
        {"the grandchild hidden", [&] { grandchild->setVisible(false); }},
        {"the grandchild shown", [&] { grandchild->setVisible(true); }},
        {"its frame moved to another texture", [&] { grandchild->setSpriteFrame(elsewhere.get()); }},
        {"the grandchild removed", [&] { grandchild->removeFromParent(); }},
        {"a child moved to another batch",
         [&] {
             // Holds the sprite while it has no parent: removeFromParent could otherwise drop the
             // last reference before addChild takes a new one.
             RefPtr<Node> keep(second);
             second->removeFromParent();
             otherBatch->addChild(second);
         }},
        {"a child given a frame of its own", [&] { first->setSpriteFrame(ownFrame.get()); }},
        {"that frame given a mesh", [&] { ASSERT_TRUE(ownFrame->setMesh(triangle)); }},
        {"a texture rectangle", [&] { first->setTextureRect(Rect(0, 0, 2, 2)); }},
        {"every child removed", [&] { batch->removeAllChildren(); }},
    };
    for (const auto& [what, change] : steps) {
        change();
        render(kept, root);
        render(counted, root);
        EXPECT_EQ(counted.vertexCount(), kept.vertexCount()) << what;
        EXPECT_EQ(counted.drawCalls(), kept.drawCalls()) << what;
    }
}

TEST_F(SpriteTest, BatchPixelsMatchLooseSprites) {
    RF_REQUIRE_GL();
    auto build = [](Node* parent) {
        for (int i = 0; i < 4; ++i) {
            Sprite* s = Sprite::createWithSpriteFrameName(i % 2 ? "red.png" : "tall.png");
            s->setPosition(16.f + 32.f * float(i), 64.f);
            s->setRotation(float(i) * 30.f);
            s->setScale(1.5f);
            parent->addChild(s);
        }
    };
    RefPtr<SpriteBatch> batch = SpriteBatch::create("sheets/sheet.png");
    RefPtr<Node> loose = Node::create();
    build(batch.get());
    build(loose.get());
    GlesRenderer r;
    Image a, b;
    render(r, batch.get());
    ASSERT_TRUE(r.readPixels(a));
    EXPECT_EQ(r.drawCalls(), 1u);
    render(r, loose.get());
    ASSERT_TRUE(r.readPixels(b));
    EXPECT_EQ(a.pixels(), b.pixels());
    // Sprite 1 is red and centred on (48, 64); this rules out two pictures that match only because
    // both are empty.
    EXPECT_EQ(a.pixel(48, 64), kRed);
}

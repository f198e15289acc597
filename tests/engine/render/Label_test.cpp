#include "engine/render/Label.h"

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/io/FileUtils.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/TextureCache.h"
#include "tests/support/ProcessStateTest.h"

using namespace engine;

namespace {

class LabelTest : public testsupport::EngineStateTest {
protected:
    void SetUp() override {
        EngineStateTest::SetUp();
        FileUtils::getInstance().setAssetRoot(RF_RENDER_FIXTURES);
        TextureCache::shared().setContentScale(1.f);
    }
    static void render(Renderer& r, Node* node) {
        r.beginFrame({0, 0, 128, 128}, {0, 0, 0, 1});
        node->visit(r, AffineTransform::identity());
        r.endFrame();
    }
};

}  // namespace

TEST_F(LabelTest, ContentSizeFollowsTheTextAtOnce) {
    RefPtr<Label> label = Label::create("AB", "fonts/test_font.fnt");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->contentSize(), Size(13, 14));
    label->setString("AB AB AB");
    EXPECT_EQ(label->contentSize().width, 13.f * 3 + 8);
    label->setLineWidth(30.f);
    EXPECT_EQ(label->contentSize(), Size(30, 28));
    label->setString("");
    EXPECT_EQ(label->contentSize(), Size(0, 14));
    EXPECT_EQ(Label::create("x", "fonts/none.fnt"), nullptr);
}

TEST_F(LabelTest, OneDrawPerPageUsedWithTheDisplayedColour) {
    RefPtr<Label> label = Label::create("ABAB", "fonts/test_font.fnt");
    label->setColor({255, 0, 0});
    label->setOpacity(128);
    NullRenderer r;
    render(r, label.get());
    EXPECT_EQ(r.drawCalls(), 1u);
    EXPECT_EQ(r.vertexCount(), 4u * 6u);
    EXPECT_EQ(r.commands()[0].vertices[0].color, Color4B(128, 0, 0, 128));  // premultiplied

    label->setString(
        "A\xC5\x82"
        "B");  // "AłB": ł lives on the second page
    render(r, label.get());
    EXPECT_EQ(r.drawCalls(), 2u);
    EXPECT_EQ(r.commands()[1].texture, label->font()->page(1));
}

TEST_F(LabelTest, GlyphsAppearWhereTheLayoutPutsThem) {
    RF_REQUIRE_GL();
    RefPtr<Label> label = Label::create("A B", "fonts/test_font.fnt");
    label->setAnchorPoint({0, 0});
    label->setScale(4.f);  // each font pixel is 4 screen pixels; the line is 56 pixels high
    label->setPosition(0, 0);
    GlesRenderer r;
    render(r, label.get());
    Image img;
    ASSERT_TRUE(r.readPixels(img));
    const Image::Rgba white{255, 255, 255, 255}, black{0, 0, 0, 255};
    // 'A' is 8x10 at yoffset 2 below the line top (14): rows 2..12 of 14 from the top, x 0..8.
    EXPECT_EQ(img.pixel(16, 127 - 20), white);
    EXPECT_EQ(img.pixel(16, 127 - 4), black);   // below the glyph
    EXPECT_EQ(img.pixel(34, 127 - 20), black);  // gap between A and the space
    // 'B' after A (9) and the space (4), xoffset -1: x 12..18 in font pixels.
    EXPECT_EQ(img.pixel(60, 127 - 20), white);
    EXPECT_EQ(img.pixel(80, 127 - 20), black);
}

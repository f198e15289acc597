/*
 * Checks the GL renderer by drawing small scenes into a 128-point frame and reading single pixels
 * back. One helper runs each frame from viewport to read-back, so a test only supplies the
 * submits. World y grows upwards while image rows count from the top, which makes a quad at world
 * y 0 appear in the last rows. Solid colours and nearest filtering keep most expectations exact;
 * blended values get a small tolerance. Other tests count draws, replace the GL context between
 * two frames, and save a frame as a PNG.
 */
#include "engine/render/GlesRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "RenderTestSupport.h"
#include "engine/render/Image.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

using namespace engine;
using rendertest::kGlSize;
using rendertest::quad;

namespace {

constexpr Image::Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255},
    kBlack{0, 0, 0, 255};

// Nearest filtering keeps each texel a solid block when 2x2 pixels are stretched over a large
// quad; linear filtering would mix the colours at the sampled points.
const TextureParams kNearest{TextureFilter::Nearest, TextureFilter::Nearest, TextureWrap::ClampToEdge,
                             TextureWrap::ClampToEdge};

// 2x2: red top-left, green top-right, blue bottom-left, white bottom-right (rows top to bottom).
RefPtr<Texture> quadrants() {
    RefPtr<Texture> t = Texture::createFromPixels(
        2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}, "quadrants");
    t->setParams(kNearest);
    return t;
}

// The callback runs between begin and end, where submits belong. Pixels are read after endFrame,
// so that batched commands have reached the frame. The viewport matches the world rectangle,
// making one world unit one pixel.
Image frame(GlesRenderer& r, const std::function<void()>& draw) {
    r.setViewport(0, 0, kGlSize, kGlSize);
    r.beginFrame({0, 0, float(kGlSize), float(kGlSize)}, {0, 0, 0, 1});
    draw();
    r.endFrame();
    Image out;
    EXPECT_TRUE(r.readPixels(out));
    return out;
}

}  // namespace

TEST(GlesRenderer, TexturedQuadLandsUprightWhereItsWorldRectSays) {
    RF_REQUIRE_GL();
    GlesRenderer r;
    ASSERT_EQ(r.lastError(), "");
    RefPtr<Texture> t = quadrants();
    // World (32,32)-(96,96) of a 128-point frame: screen pixels 32..96, read top row first.
    Image img = frame(r, [&] { r.submit(quad(t.get(), {32, 32, 64, 64})); });
    EXPECT_EQ(img.pixel(40, 40), kRed);    // top-left of the quad
    EXPECT_EQ(img.pixel(88, 40), kGreen);  // top-right
    EXPECT_EQ(img.pixel(40, 88), kBlue);   // bottom-left
    EXPECT_EQ(img.pixel(88, 88), kWhite);  // bottom-right
    EXPECT_EQ(img.pixel(10, 10), kBlack);  // outside: clear colour
    EXPECT_EQ(img.pixel(120, 64), kBlack);
    // Nothing here uploads the texture explicitly: drawing with it is what brings it into GL.
    EXPECT_TRUE(t->isUploaded());
}

TEST(GlesRenderer, VertexColourTintsAndUniformColourFills) {
    RF_REQUIRE_GL();
    GlesRenderer r;
    RefPtr<Texture> t = quadrants();
    Image img = frame(r, [&] {
        // The tint multiplies the texel, so only the white quadrant shows the tint itself. That is
        // why the check below samples the quad's bottom right.
        r.submit(quad(t.get(), {0, 0, 64, 64}, Color4B(0, 255, 255, 255)));    // cyan tint over white: cyan
        r.submit(quad(nullptr, {64, 0, 64, 64}, Color4B(200, 100, 50, 255)));  // untextured: the colour
        DrawCommand fill = quad(nullptr, {0, 64, 64, 64});
        fill.program = Program::PositionUniformColor;
        fill.uniformColor = {0, 0, 1, 1};
        r.submit(std::move(fill));
        DrawCommand half = quad(nullptr, {64, 64, 64, 64}, Color4B(255, 255, 255, 128));
        r.submit(std::move(half));  // half-transparent white over black, alpha-blended
    });
    EXPECT_EQ(img.pixel(48, 112), (Image::Rgba{0, 255, 255, 255}));  // bottom-right quadrant of the texture
    EXPECT_EQ(img.pixel(96, 96), (Image::Rgba{200, 100, 50, 255}));
    EXPECT_EQ(img.pixel(32, 32), kBlue);
    Image::Rgba grey = img.pixel(96, 32);
    // 128 / 255 of white over black gives about 128; the tolerance allows for rounding in the
    // blend.
    EXPECT_NEAR(grey.r, 128, 2);
    // Neighbouring commands differ in texture or program, so none of the four can share a draw.
    EXPECT_EQ(r.drawCalls(), 4u);
}

TEST(GlesRenderer, NestedClipsIntersectAndPopRestores) {
    RF_REQUIRE_GL();
    GlesRenderer r;
    Image img = frame(r, [&] {
        r.pushClip({0, 0, 64, 128});   // left half
        // The second rectangle reaches across the full width, so without intersection with the
        // first one the top-right pixel below would turn red.
        r.pushClip({0, 64, 128, 64});  // top half: together the top-left quadrant
        r.submit(quad(nullptr, {0, 0, 128, 128}, Color4B(255, 0, 0, 255)));
        r.popClip();
        // One pop brings back the left-half clip, not an open frame: the strip is submitted 128
        // wide but must stop at x = 64.
        r.submit(quad(nullptr, {0, 0, 128, 16}, Color4B(0, 255, 0, 255)));  // bottom strip, left half only
        r.popClip();
        r.submit(quad(nullptr, {120, 0, 8, 128}, Color4B(0, 0, 255, 255)));  // unclipped right strip
    });
    EXPECT_EQ(img.pixel(10, 10), kRed);
    EXPECT_EQ(img.pixel(80, 10), kBlack);  // top-right: clipped away
    // Row 80 is about world y 47, below the inner clip's edge at 64 and above the strip's top at
    // 16.
    EXPECT_EQ(img.pixel(10, 80), kBlack);  // bottom-left above the strip
    EXPECT_EQ(img.pixel(10, 120), kGreen);
    EXPECT_EQ(img.pixel(80, 120), kBlack);  // strip beyond the left-half clip
    EXPECT_EQ(img.pixel(124, 10), kBlue);
}

TEST(GlesRenderer, RepeatWrappedTrianglesTileTheTexture) {
    RF_REQUIRE_GL();
    GlesRenderer r;
    // 2x2: left column red, right column blue; u from 0 to 2 across the frame gives four stripes.
    RefPtr<Texture> t = Texture::createFromPixels(
        2, 2, {255, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0, 255, 0, 0, 255, 255}, "stripes");
    ASSERT_TRUE(
        t->setParams({TextureFilter::Nearest, TextureFilter::Nearest, TextureWrap::Repeat, TextureWrap::Repeat}));
    Image img = frame(r, [&] {
        // Two repeats of two columns over 128 pixels make stripes 32 wide; the x values 16, 48, 80
        // and 112 are their middles.
        DrawCommand mesh = quad(t.get(), {0, 0, 128, 128}, {}, {0, 0}, {2, 1});
        mesh.program = Program::PositionTexture;
        r.submit(std::move(mesh));
    });
    EXPECT_EQ(img.pixel(16, 64), kRed);
    EXPECT_EQ(img.pixel(48, 64), kBlue);
    EXPECT_EQ(img.pixel(80, 64), kRed);
    EXPECT_EQ(img.pixel(112, 64), kBlue);
}

TEST(GlesRenderer, FiftyQuadsOfOneTextureAreOneDraw) {
    RF_REQUIRE_GL();
    GlesRenderer r;
    RefPtr<Texture> t = quadrants();
    Image img = frame(r, [&] {
        // Side by side at a step of 2, the quads cover x from 0 to 100 in the bottom two rows. The
        // last one spans 98 to 100, so pixel 99 in row 127 belongs to it alone.
        for (int i = 0; i < 50; ++i) r.submit(quad(t.get(), {float(i * 2), 0, 2, 2}));
    });
    EXPECT_EQ(r.drawCalls(), 1u);
    EXPECT_NE(img.pixel(99, 127), kBlack);  // the last quad was drawn too
}

TEST(GlesRenderer, NewContextReuploadsTexturesAndProgramsAfterReloadAll) {
    RF_REQUIRE_GL();
    TextureCache cache;
    RefPtr<Texture> t = quadrants();
    cache.add("quadrants", t.get());
    GlesRenderer r;
    Image before = frame(r, [&] { r.submit(quad(t.get(), {0, 0, 128, 128})); });
    // GL objects belong to their context, so the texture and programs made for the first frame
    // cannot serve the second. The same renderer object goes on and has to build its programs
    // again.
    ASSERT_NE(rendertest::recreateGlContext(), nullptr);
    cache.reloadAll();
    // The flag must drop here, because it decides whether the next draw uploads the pixels again.
    EXPECT_FALSE(t->isUploaded());
    Image after = frame(r, [&] { r.submit(quad(t.get(), {0, 0, 128, 128})); });
    EXPECT_EQ(r.lastError(), "");
    // Comparing the whole image also covers the quadrants that the single pixel check below does
    // not touch.
    EXPECT_EQ(after.pixels(), before.pixels());
    EXPECT_EQ(after.pixel(10, 10), kRed);
    EXPECT_EQ(t->params(), kNearest);  // parameters survive the reload
}

TEST(Screenshot, WritesTheFrameAsAnOpaquePng) {
    RF_REQUIRE_GL();
    GlesRenderer r;
    RefPtr<Texture> t = quadrants();
    // Drawn translucent on purpose, so that the alpha check on the saved file means something.
    frame(r, [&] { r.submit(quad(t.get(), {0, 0, 128, 128}, Color4B(255, 255, 255, 100))); });
    auto path = (std::filesystem::temp_directory_path() / "rf_screenshot_test.png").string();
    std::string error;
    ASSERT_TRUE(Screenshot::save(r, path, &error)) << error;
    Image shot;
    ASSERT_TRUE(Image::loadPng(path, shot));
    EXPECT_EQ(shot.width(), kGlSize);
    EXPECT_EQ(shot.height(), kGlSize);
    // Row 5 from the top lies in the red quadrant, so this also shows that the file is not saved
    // upside down.
    Image::Rgba topLeft = shot.pixel(5, 5);
    EXPECT_NEAR(topLeft.r, 100, 2);  // 100/255 of red over black
    EXPECT_EQ(topLeft.a, 255);
    std::filesystem::remove(path);
}

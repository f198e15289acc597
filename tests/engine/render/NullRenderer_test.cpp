/*
 * Checks how NullRenderer counts the draws that batching would need, using commands built by hand.
 * Neighbouring commands count as one draw if texture, program, blend, uniform colour and clip
 * agree, while the recorded list still keeps them separate. Each frame begins with empty counts.
 */
#include "engine/render/NullRenderer.h"

#include <gtest/gtest.h>

#include <functional>

#include "RenderTestSupport.h"
#include "engine/render/Texture.h"

using namespace engine;
using rendertest::quad;

namespace {

// Textures made here have the same pixels, so the "other texture" case does not turn on their
// content.
RefPtr<Texture> texture(const char* name) { return Texture::createFromPixels(1, 1, {255, 255, 255, 255}, name); }

}  // namespace

TEST(NullRenderer, ConsecutiveCompatibleCommandsCountAsOneDraw) {
    RefPtr<Texture> a = texture("a"), b = texture("b");
    struct Case {
        const char* what;
        // Builds the command inside the loop; the lambdas hold a and b by reference, so both must
        // outlive the table.
        std::function<DrawCommand()> second;
        size_t draws;
    };
    const Case cases[] = {
        {"same texture, program and blend",
         [&] {
             return quad(a.get(), {0, 0, 1, 1});
         },
         1},
        {"other texture",
         [&] {
             return quad(b.get(), {0, 0, 1, 1});
         },
         2},
        {"other blend",
         [&] {
             auto c = quad(a.get(), {0, 0, 1, 1});
             c.blend = BlendFunc::additive();
             return c;
         },
         2},
        {"other program",
         [&] {
             auto c = quad(a.get(), {0, 0, 1, 1});
             c.program = Program::PositionTexture;
             return c;
         },
         2},
        {"fan never merges",
         [&] {
             // A fan's triangles all share its first vertex, so vertices added from another
             // command would form wrong triangles.
             auto c = quad(a.get(), {0, 0, 1, 1});
             c.primitive = Primitive::TriangleFan;
             return c;
         },
         2},
    };
    for (const Case& k : cases) {
        NullRenderer r;
        r.beginFrame({0, 0, 10, 10}, {});
        r.submit(quad(a.get(), {0, 0, 1, 1}));
        r.submit(k.second());
        r.endFrame();
        EXPECT_EQ(r.drawCalls(), k.draws) << k.what;
        // Merging changes the draw count only; both commands stay in the list.
        EXPECT_EQ(r.commands().size(), 2u) << k.what;
    }
}

TEST(NullRenderer, UniformColourAndClipsSplitBatchesAndFramesStartAfresh) {
    NullRenderer r;
    r.beginFrame({0, 0, 10, 10}, {});
    DrawCommand red = quad(nullptr, {0, 0, 1, 1});
    red.program = Program::PositionUniformColor;
    red.uniformColor = {1, 0, 0, 1};
    DrawCommand blue = red;
    blue.uniformColor = {0, 0, 1, 1};
    // Submitting explicit copies keeps red and blue usable for the later calls.
    r.submit(DrawCommand(red));
    r.submit(DrawCommand(red));
    r.submit(DrawCommand(blue));
    r.pushClip({1, 1, 2, 2});
    r.submit(DrawCommand(blue));
    r.popClip();
    r.submit(DrawCommand(blue));
    r.submit(DrawCommand{});  // no vertices: nothing to draw
    r.endFrame();
    // The two reds make one draw, then blue, clipped blue and blue after the pop make one each.
    // The empty command is not even recorded, hence five commands.
    EXPECT_EQ(r.drawCalls(), 4u);
    EXPECT_EQ(r.commands().size(), 5u);
    // The push and the pop are one entry each; three commands came before the push.
    ASSERT_EQ(r.clips().size(), 2u);
    EXPECT_EQ(r.clips()[0].beforeCommand, 3u);
    EXPECT_EQ(r.openClipsAtEnd(), 0u);

    r.beginFrame({0, 0, 10, 10}, {});
    r.endFrame();
    EXPECT_EQ(r.drawCalls(), 0u);
    // The count of ended frames runs on across beginFrame, unlike the draw count.
    EXPECT_EQ(r.framesEnded(), 2u);
}

// What a frame of sprites and text costs on the CPU side (building vertices into the null backend), and
// the same frame through GLES2 offscreen when this machine has a context. Figures only.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/Label.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

using namespace engine;

namespace {

// Built on the first call and kept in a static RefPtr, so the sprites and the font below share one
// texture. The pixel vector holds 256 * 256 * 4 = 262144 bytes, four to a pixel, all set to 200.
RefPtr<Texture> sheet() {
    static RefPtr<Texture> t = Texture::createFromPixels(256, 256, std::vector<uint8_t>(256 * 256 * 4, 200), "bench");
    return t;
}

// Puts the same sprites under either a SpriteBatch or a plain Node, so the two runs of a benchmark
// differ only in the parent that draws them.
RefPtr<Node> sprites(int count, bool batched) {
    RefPtr<Node> root = batched ? RefPtr<Node>(SpriteBatch::createWithTexture(sheet().get(), size_t(count)))
                                : RefPtr<Node>(Node::create());
    for (int i = 0; i < count; ++i) {
        // Cycles through eight 32-pixel cells along the top of the sheet: i = 9 starts at x = 32,
        // and the last cell ends at 224 + 32 = 256, exactly the sheet's right edge.
        Sprite* s = Sprite::createWithTexture(sheet().get(), Rect(float(i % 8) * 32.f, 0.f, 32.f, 32.f));
        // Forty sprites to a row, 12 units apart. The row uses integer division before the cast,
        // so i = 85 lands at (5 * 12, 2 * 12) = (60, 24).
        s->setPosition(float(i % 40) * 12.f, float(i / 40) * 12.f);
        s->setRotation(float(i));
        root->addChild(s);
    }
    // root is already held by a RefPtr, so draining the pool here releases leftover autoreleased
    // references without losing the tree, and does it before any timing starts.
    AutoreleasePool::current().drain();
    return root;
}

// Takes the base Renderer, so the null and GLES benchmarks run the same sequence. The visit has to
// fall between beginFrame and endFrame.
void frame(Renderer& r, Node* root) {
    r.beginFrame({0, 0, 480, 320}, {0, 0, 0, 1});
    root->visit(r, AffineTransform::identity());
    r.endFrame();
}

// range(0) is the sprite count and range(1) turns batching on. The tree and renderer are made
// before the loop, so only frames are timed.
void BM_SpritesNull(benchmark::State& state) {
    RefPtr<Node> root = sprites(int(state.range(0)), state.range(1) != 0);
    NullRenderer r;
    for (auto _ : state) frame(r, root.get());
    state.counters["draws"] = double(r.drawCalls());
    // Counts sprites rather than frames, so the reported rate is sprites per second: 1000
    // iterations of 500 sprites are 500000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SpritesNull)->Args({500, 0})->Args({500, 1})->ArgNames({"sprites", "batched"});

// The static RefPtr keeps the font alive, so the raw pointer returned here stays valid between
// calls.
BitmapFont* font() {
    static RefPtr<BitmapFont> f = [] {
        BitmapFontData d;
        d.lineHeight = 20;
        d.pageFiles = {"page.png"};
        // Covers character codes 32 to 126. The code itself picks a 16x16 cell in a grid of 16
        // columns: 'A' is 65, so its glyph starts at (1 * 16, 4 * 16) = (16, 64).
        for (uint32_t c = 32; c < 127; ++c)
            d.glyphs[c] = {c, Rect(float(c % 16) * 16.f, float(c / 16) * 16.f, 12, 16), 0, 2, 13, 0};
        return RefPtr<BitmapFont>(BitmapFont::create(std::move(d), {sheet().get()}));
    }();
    return f.get();
}

void BM_LabelLayout(benchmark::State& state) {
    const std::string text =
        "Coins lie along the track; each is worth the current multiplier, which is 1 below 100 m and then 5 "
        "for every whole 100 m driven. A jump pays 50, 100, 150 coins for each further second in the air.";
    // DoNotOptimize keeps the compiler from dropping a layout whose result nobody reads. The very
    // first call to font() also builds the font, a cost paid once.
    for (auto _ : state) benchmark::DoNotOptimize(font()->layout(text, float(state.range(0)), TextAlignment::Center));
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_LabelLayout)->Arg(0)->Arg(200)->ArgName("lineWidth");

// Members are destroyed in reverse order, so the renderer goes before the context it was made
// under; keep them declared this way round.
struct Gl {
    std::unique_ptr<GlContext> context;
    std::unique_ptr<GlesRenderer> renderer;
};

// The context is tried once per process and the outcome is kept, failure included. A null renderer
// therefore tells every later caller that there is no context.
Gl& gl() {
    static Gl g = [] {
        Gl out;
        out.context = GlContext::createOffscreen(960, 640);
        if (out.context) out.renderer = std::make_unique<GlesRenderer>();
        return out;
    }();
    return g;
}

void BM_SpritesGles(benchmark::State& state) {
    if (!gl().renderer) {
        // The return matters as much as the error, since the code below dereferences the renderer.
        state.SkipWithError("no GLES 2.0 context");
        return;
    }
    RefPtr<Node> root = sprites(int(state.range(0)), state.range(1) != 0);
    GlesRenderer& r = *gl().renderer;
    Image pixels;
    for (auto _ : state) {
        frame(r, root.get());
        r.readPixels(pixels);  // waits for the GPU, so the time is the whole frame's
    }
    state.counters["draws"] = double(r.drawCalls());
}
BENCHMARK(BM_SpritesGles)
    ->Args({500, 0})
    ->Args({500, 1})
    ->ArgNames({"sprites", "batched"})
    ->Unit(benchmark::kMillisecond);

// A sheet packer's polygon frames (the test sheet of convex hulls, one frame trimmed, one turned), each
// drawn 60 times at 3x over the frame: the area their triangles cover against their rectangles', and the
// GLES frame time of each way, where fill rate is what the meshes save.
RefPtr<Node> polygonSprites(bool meshes, double& coveredPixels) {
    // Sets the asset root before loading, because the plist name is relative to it. Being static,
    // this runs once and its result serves both the mesh and the rectangle run.
    static const bool loaded = [] {
        FileUtils::getInstance().setAssetRoot(RF_RENDER_FIXTURES);
        TextureCache::shared().setContentScale(1.f);
        return SpriteFrameCache::shared().addSpriteFramesWithFile("sheets/polygons.plist");
    }();
    RefPtr<Node> root = Node::create();
    coveredPixels = 0.0;
    if (!loaded) return root;
    const char* names[] = {"disc.png", "star.png", "flag.png"};
    for (int i = 0; i < 180; ++i) {
        SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrame(names[i % 3]);
        // None of these arguments carries a polygon, so the rebuilt frame draws the same texture
        // area as a plain rectangle.
        if (!meshes)
            frame = SpriteFrame::create(frame->texture(), frame->rectInPixels(), frame->isRotated(),
                                        frame->offsetInPixels(), frame->originalSizeInPixels());
        Sprite* s = Sprite::createWithSpriteFrame(frame);
        s->setScale(3.f);
        // Twelve columns, 40 by 20 units apart. The last sprite, i = 179, is at (11 * 40, 14 * 20)
        // = (440, 280), still inside the 480x320 frame.
        s->setPosition(float(i % 12) * 40.f, float(i / 12) * 20.f);
        root->addChild(s);
        std::vector<Vertex> v;
        s->appendQuad(v, s->nodeToParentTransform());
        // Reads the vertices as a triangle list and adds half the absolute cross product of two
        // edges: (0,0), (4,0), (0,3) gives |4 * 3 - 0 * 0| / 2 = 6. The absolute value makes
        // winding irrelevant. Sprites that overlap are counted in full, as each is drawn in full.
        for (size_t k = 0; k + 2 < v.size(); k += 3)
            coveredPixels += std::abs((v[k + 1].x - v[k].x) * (v[k + 2].y - v[k].y) -
                                      (v[k + 2].x - v[k].x) * (v[k + 1].y - v[k].y)) /
                             2.0;
    }
    AutoreleasePool::current().drain();
    return root;
}

// range(0) chooses meshes (1) or rectangles (0). The coverage is worked out while the tree is
// built, outside the timed loop, and reported beside the frame time.
void BM_PolygonFramesGles(benchmark::State& state) {
    if (!gl().renderer) {
        state.SkipWithError("no GLES 2.0 context");
        return;
    }
    double covered = 0.0;
    RefPtr<Node> root = polygonSprites(state.range(0) != 0, covered);
    GlesRenderer& r = *gl().renderer;
    Image pixels;
    for (auto _ : state) {
        frame(r, root.get());
        r.readPixels(pixels);
    }
    state.counters["covered_px"] = covered;
}
BENCHMARK(BM_PolygonFramesGles)->Arg(0)->Arg(1)->ArgName("meshes")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

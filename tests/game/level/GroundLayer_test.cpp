// The ground meshes: built the same from chains either way round, one entry per chunk, a window of at
// most 150 segments a little behind the vehicle, the oldest chunk cut off the front, and a draw that
// never reads outside its arrays.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/render/NullRenderer.h"
#include "game/level/GroundLayer.h"
#include "game/scene/b2dJson.h"
#include "tests/support/GameStateTest.h"

namespace {

// A scene with one ground chain along the given x values (y = x / 10), or none.
std::string groundScene(const std::vector<float>& xs, const char* fixtureName = "level_fixture0") {
    std::ostringstream x, y;
    for (size_t i = 0; i < xs.size(); ++i) {
        x << (i ? "," : "") << xs[i];
        y << (i ? "," : "") << xs[i] / 10.f;
    }
    std::ostringstream s;
    s << R"({"gravity":{"x":0,"y":-10},"body":[{"name":"ground_body","type":0,"active":false,"position":0,)"
      << R"("fixture":[{"name":")" << fixtureName << R"(","chain":{"vertices":{"x":[)" << x.str() << "],\"y\":["
      << y.str() << "]}}}]}]}";
    return s.str();
}

std::vector<float> range(float from, float to, float step) {
    std::vector<float> xs;
    for (float v = from; step > 0 ? v <= to : v >= to; v += step) xs.push_back(v);
    return xs;
}

class GroundLayerTest : public testsupport::GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        const std::string root = RF_ASSETS_DIR;
        ASSERT_TRUE(std::filesystem::exists(root + "/small/ground.png")) << "build the assets target first";
        engine::FileUtils::getInstance().setAssetRoot(root);
        engine::FileUtils::getInstance().setSearchPaths({"small"});
    }
    void TearDown() override {
        worlds.clear();
        GameStateTest::TearDown();
    }

    // Adds the scene's chunk to the layer, keeping its world alive.
    void addChunk(GroundLayer& layer, const std::string& scene, int chunk, int chainPieceEdges = 0) {
        b2dJson loader;
        loader.setChainPieceEdges(chainPieceEdges);
        std::string error;
        worlds.push_back(loader.readFromString(scene, error));
        ASSERT_TRUE(worlds.back()) << error;
        layer.initGroundDrawing(loader, chunk);
    }
    GroundLayer* makeLayer() {
        layers.emplace_back(GroundLayer::create());
        return layers.back().get();
    }

    std::vector<std::unique_ptr<b2World>> worlds;
    std::vector<engine::RefPtr<GroundLayer>> layers;
};

TEST_F(GroundLayerTest, AChainLaidInPiecesDrawsTheSameMeshAsTheWholeChain) {
    GroundLayer* whole = makeLayer();
    GroundLayer* pieces = makeLayer();
    addChunk(*whole, groundScene(range(100.f, 0.f, -1.f)), 0);
    addChunk(*pieces, groundScene(range(100.f, 0.f, -1.f)), 0, 7);
    EXPECT_EQ(whole->getChunkFloatCounts(), (std::vector<uint32_t>{100 * 12}));
    EXPECT_EQ(pieces->getChunkFloatCounts(), whole->getChunkFloatCounts());
    EXPECT_EQ(pieces->getGroundVertices(), whole->getGroundVertices());
    EXPECT_EQ(pieces->getSurfaceVertices(), whole->getSurfaceVertices());
    EXPECT_EQ(pieces->getGroundTexCoords(), whole->getGroundTexCoords());
}

TEST_F(GroundLayerTest, AChainGivenRightToLeftDrawsTheSameMeshAsLeftToRight) {
    GroundLayer* forward = makeLayer();
    GroundLayer* backward = makeLayer();
    addChunk(*forward, groundScene({0.f, 10.f, 20.f, 35.f}), 0);
    addChunk(*backward, groundScene({35.f, 20.f, 10.f, 0.f}), 0);
    EXPECT_EQ(forward->getChunkFloatCounts(), (std::vector<uint32_t>{36}));
    EXPECT_EQ(forward->getGroundVertices(), backward->getGroundVertices());
    EXPECT_EQ(forward->getSurfaceVertices(), backward->getSurfaceVertices());
    EXPECT_EQ(forward->getGroundTexCoords(), backward->getGroundTexCoords());
    EXPECT_EQ(forward->getSurfaceTexCoords(), backward->getSurfaceTexCoords());
    // The first segment: soil from the surface line (0, 0) down to -512 points, the strip 85 % of the
    // surface texture above the line and 15 % below, u from the soil texture's width (128 points).
    const std::vector<float>& g = forward->getGroundVertices();
    EXPECT_EQ((std::vector<float>(g.begin(), g.begin() + 12)),
              (std::vector<float>{0, 0, 0, -512, 320, -512, 320, -512, 320, 32, 0, 0}));
    const std::vector<float>& s = forward->getSurfaceVertices();
    EXPECT_FLOAT_EQ(s[1], 0.85f * 32.f);
    EXPECT_FLOAT_EQ(s[3], -0.15f * 32.f);
    EXPECT_FLOAT_EQ(forward->getSurfaceTexCoords()[8], 320.f / 128.f);
    EXPECT_FLOAT_EQ(forward->getGroundTexCoords()[3], -512.f / 128.f);
}

TEST_F(GroundLayerTest, AChunkWithoutGroundFixturesRecordsZeroAndTheNextGetsItsOwnEntry) {
    GroundLayer* layer = makeLayer();
    addChunk(*layer, groundScene({0.f, 10.f}), 0);
    addChunk(*layer, groundScene({1000.f, 1010.f}, "something_else"), 1);
    addChunk(*layer, groundScene({2000.f, 2010.f, 2020.f}), 2);
    EXPECT_EQ(layer->getChunkFloatCounts(), (std::vector<uint32_t>{12, 0, 24}));
    EXPECT_EQ(layer->vertexCount(), 18u);
}

TEST_F(GroundLayerTest, TheWindowStartsBehindTheVehicleOnASegmentAndDrawsAtMost150Segments) {
    GroundLayer* layer = makeLayer();
    addChunk(*layer, groundScene(range(0.f, 1000.f, 2.f)), 0);  // 500 segments of 64 points
    ASSERT_EQ(layer->vertexCount(), 3000u);
    engine::NullRenderer renderer;
    struct Case {
        float carMetres;
        int startVertex;
    };
    // Near the start (below 22.5 m) the window starts at vertex 0; at 100 m it starts at the first
    // vertex at or past 77.5 m, stepped back to its segment's start: the segment from 76 m (number 38).
    for (const Case& c : {Case{10.f, 0}, Case{22.5f, 0}, Case{100.f, 38 * 6}, Case{999.f, 488 * 6}}) {
        layer->setCarPos(c.carMetres);
        renderer.beginFrame({0, 0, 480, 320}, {});
        layer->draw(renderer, engine::AffineTransform::identity());
        renderer.endFrame();
        EXPECT_EQ(layer->getStartVertex(), c.startVertex) << c.carMetres;
        ASSERT_EQ(renderer.commands().size(), 2u);
        const size_t expected = std::min<size_t>(900, 3000 - static_cast<size_t>(c.startVertex));
        EXPECT_EQ(renderer.commands()[0].vertices.size(), expected) << c.carMetres;
        EXPECT_EQ(renderer.commands()[1].vertices.size(), expected) << c.carMetres;
    }
}

// The window's start, read the slow way: the first of every third vertex at or past the left edge, stepped
// back to its segment.
int startByScan(const GroundLayer& layer, float carMetres, int previous) {
    const std::vector<float>& g = layer.getGroundVertices();
    const int total = static_cast<int>(layer.vertexCount());
    const float left = carMetres * 32.f - GroundLayer::kBehindVehicle;
    if (left <= 0.f) return previous;
    for (int v = 0; v < total; v += 3) {
        if (g[size_t(2 * v)] < left) continue;
        while (v > 0 && (total - v) % GroundLayer::kVerticesPerSegment != 0) --v;
        return v;
    }
    return previous;
}

TEST_F(GroundLayerTest, TheWindowStartMatchesAScanOnGroundThatTurnsBackAndAsChunksComeAndGo) {
    GroundLayer* layer = makeLayer();
    // An overhang: the ground runs on to 60 m, back to 40 m and on again.
    std::vector<float> xs = range(0.f, 60.f, 4.f);
    for (float x : range(56.f, 40.f, -4.f)) xs.push_back(x);
    for (float x : range(44.f, 120.f, 4.f)) xs.push_back(x);
    addChunk(*layer, groundScene(xs), 0);
    engine::NullRenderer renderer;
    auto drawAt = [&](float carMetres) {
        const int expected = startByScan(*layer, carMetres, layer->getStartVertex());
        layer->setCarPos(carMetres);
        renderer.beginFrame({0, 0, 480, 320}, {});
        layer->draw(renderer, engine::AffineTransform::identity());
        EXPECT_EQ(layer->getStartVertex(), expected) << carMetres;
    };
    // Forwards, backwards, past the end; then with a chunk added after those draws; then with the first
    // cleaned away.
    for (float m : {30.f, 45.f, 63.f, 65.f, 70.f, 90.f, 64.f, 44.f, 200.f, 10.f}) drawAt(m);
    addChunk(*layer, groundScene(range(120.f, 200.f, 8.f)), 1);
    for (float m : {150.f, 130.f, 250.f, 66.f}) drawAt(m);
    layer->prepareClean(0);
    layer->cleanForRepeat();
    for (float m : {170.f, 140.f, 240.f}) drawAt(m);
}

// Room made for three chunks after the first: chunks of its size come and go (with draws between, which
// fill the window's maxima) without any array moving, and the meshes are those of a layer without it.
TEST_F(GroundLayerTest, RoomForThreeChunksKeepsEveryArrayInPlaceAsChunksComeAndGo) {
    GroundLayer* roomy = makeLayer();
    GroundLayer* plain = makeLayer();
    engine::NullRenderer renderer;
    auto chunk = [](int c) {
        const float from = 1000.f * static_cast<float>(c);
        return groundScene(range(from, from + 1000.f, 10.f));  // 100 segments
    };
    addChunk(*roomy, chunk(0), 0);
    addChunk(*plain, chunk(0), 0);
    roomy->reserveChunks(3);
    EXPECT_EQ(roomy->getGroundVertices(), plain->getGroundVertices()) << "room changes no vertex";
    auto places = [&] {
        return std::vector<const float*>{roomy->getGroundVertices().data(), roomy->getGroundTexCoords().data(),
                                         roomy->getSurfaceVertices().data(), roomy->getSurfaceTexCoords().data()};
    };
    const std::vector<const float*> before = places();
    for (int c = 1; c <= 4; ++c) {
        for (GroundLayer* layer : {roomy, plain}) {
            addChunk(*layer, chunk(c), c);
            // Driven over the chunk behind, which is then cleaned: two or three chunks are held.
            layer->setCarPos(1000.f * static_cast<float>(c) - 500.f);
            renderer.beginFrame({0, 0, 480, 320}, {});
            layer->draw(renderer, engine::AffineTransform::identity());
            if (c >= 2) layer->prepareClean(c - 2);
            layer->draw(renderer, engine::AffineTransform::identity());
        }
        ASSERT_EQ(places(), before) << "chunk " << c;
        EXPECT_EQ(roomy->getGroundVertices(), plain->getGroundVertices()) << "chunk " << c;
        EXPECT_EQ(roomy->getSurfaceTexCoords(), plain->getSurfaceTexCoords()) << "chunk " << c;
        EXPECT_EQ(roomy->getStartVertex(), plain->getStartVertex()) << "chunk " << c;
    }
}

TEST_F(GroundLayerTest, CleaningDropsExactlyTheOldestChunkAndTheDrawStaysInsideTheArrays) {
    GroundLayer* layer = makeLayer();
    addChunk(*layer, groundScene(range(0.f, 1000.f, 10.f)), 0);     // 100 segments
    addChunk(*layer, groundScene(range(1000.f, 1100.f, 10.f)), 1);  // 10 segments
    const std::vector<float> chunkOne(layer->getGroundVertices().begin() + 1200, layer->getGroundVertices().end());
    engine::NullRenderer renderer;

    // The vehicle far beyond the end of the chain: the window keeps its last start.
    layer->setCarPos(990.f);
    renderer.beginFrame({0, 0, 480, 320}, {});
    layer->draw(renderer, engine::AffineTransform::identity());
    const int before = layer->getStartVertex();
    EXPECT_EQ(before, 96 * 6) << "the segment from 960 m, one before 967.5 m";

    layer->prepareClean(0);
    EXPECT_EQ(layer->getCleanCount(), 1200);
    layer->setCarPos(5000.f);
    renderer.beginFrame({0, 0, 480, 320}, {});
    layer->draw(renderer, engine::AffineTransform::identity());
    EXPECT_EQ(layer->getGroundVertices(), chunkOne);
    EXPECT_EQ(layer->getSurfaceVertices().size(), chunkOne.size());
    EXPECT_EQ(layer->getGroundTexCoords().size(), chunkOne.size());
    EXPECT_EQ(layer->getSurfaceTexCoords().size(), chunkOne.size());
    EXPECT_EQ(layer->getCleanCount(), 0);
    EXPECT_LE(static_cast<size_t>(layer->getStartVertex()), layer->vertexCount());
    for (const engine::DrawCommand& command : renderer.commands())
        EXPECT_LE(command.vertices.size(), layer->vertexCount());

    // Everything cleaned: nothing to draw, and nothing read.
    layer->prepareClean(1);
    renderer.beginFrame({0, 0, 480, 320}, {});
    layer->draw(renderer, engine::AffineTransform::identity());
    EXPECT_EQ(layer->vertexCount(), 0u);
    EXPECT_EQ(layer->getStartVertex(), 0);
    EXPECT_TRUE(renderer.commands().empty());
}

}  // namespace

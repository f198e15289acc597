/*
 * Builds the first landscape on top of SimpleLevel. init() runs the base set-up, builds the
 * landscape from its chunk path and steps once, returning false as soon as one of the first two
 * fails. Layers 1 and 2 take their frames from the near sheet, layers 3 and 4 from the far one, so
 * each layer needs a single batch. The destructor drops both sheets from the shared caches when
 * cleanup is enabled.
 */
#include "game/level/LevelOne.h"

#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/catalogue/LandscapeCatalogue.h"
#include "game/level/BackgroundPieces.h"

using background_pieces::addBatch;
using background_pieces::addFrame;
using background_pieces::Piece;

namespace {
constexpr int kLandscapeId = 0;
constexpr const char* kNearSheet = "level_one_1_2_sheet";
constexpr const char* kFarSheet = "level_one_3_4_sheet";
}  // namespace

LevelOne* LevelOne::create() { return engine::create<LevelOne>(); }

bool LevelOne::init() {
    if (!SimpleLevel::init()) return false;
    // No ground images are named before this call, so the pair SimpleLevel already has stays in
    // force.
    if (!buildLandscape(landscape_catalogue::chunkPath(kLandscapeId), {1.f, 1.f}, {0.5f, 0.5f}, {0.25f, 0.3f},
                        {0.125f, 0.15f}))
        return false;
    stepOnce();
    return true;
}

LevelOne::~LevelOne() {
    // With cleanup off, the frames and textures stay cached for whoever uses them next.
    if (!isCleanupEnabled()) return;
    for (const char* sheet : {kNearSheet, kFarSheet}) {
        engine::SpriteFrameCache::shared().removeSpriteFramesFromFile(std::string(sheet) + ".plist");
        engine::TextureCache::shared().remove(std::string(sheet) + ".png");
    }
}

engine::Layer* LevelOne::createLayer1() {
    ++layer1Calls_;
    engine::Layer* layer = background_pieces::makeLayer();
    // Without a batch the pieces are skipped and the layer is returned empty, not null.
    if (engine::SpriteBatch* batch = addBatch(layer, std::string(kNearSheet) + ".png", 2)) {
        addFrame(batch, Piece{"w1t1.png", {165.f, 145.f}});
        addFrame(batch, Piece{"w1t3.png", {799.f, 145.f}});
    }
    return layer;
}

engine::Layer* LevelOne::createLayer2() {
    ++layer2Calls_;
    engine::Layer* layer = background_pieces::makeLayer();
    if (engine::SpriteBatch* batch = addBatch(layer, std::string(kNearSheet) + ".png", 7)) {
        addFrame(batch, Piece{"w2grave.png", {40.f, 85.f}});
        addFrame(batch, Piece{"w2bush.png", {90.f, 50.f}});
        addFrame(batch, Piece{"w2bush.png", {350.f, 45.f}});
        addFrame(batch, Piece{"w2bush.png", {875.f, 52.f}});
        // z -1 puts the ground behind the pieces left at 0, though some of them are added earlier.
        addFrame(batch, Piece{"w2ground.png", {480.f, 0.f}, 960.f, 150.f, false, false, -1});
        addFrame(batch, Piece{"w2t.png", {240.f, 145.f}});
        addFrame(batch, Piece{"w2t.png", {550.f, 145.f}, 0.f, 0.f, true});
    }
    return layer;
}

engine::Layer* LevelOne::createLayer3() {
    ++layer3Calls_;
    engine::Layer* layer = background_pieces::makeLayer();
    if (engine::SpriteBatch* batch = addBatch(layer, std::string(kFarSheet) + ".png", 3)) {
        // The second call alone mirrors the mountains; the clouds below are the same in both
        // copies.
        addFrame(batch, Piece{"w3mountains.png", {480.f, 250.f}, 960.f, 499.f, layer3Calls_ == 2});
        addFrame(batch, Piece{"cloud.png", {200.f, 600.f}});
        addFrame(batch, Piece{"cloud.png", {600.f, 700.f}, 0.f, 0.f, true});
    }
    return layer;
}

engine::Layer* LevelOne::createLayer4() {
    ++layer4Calls_;
    engine::Layer* layer = background_pieces::makeLayer();
    if (engine::SpriteBatch* batch = addBatch(layer, std::string(kFarSheet) + ".png", 3)) {
        addFrame(batch, Piece{"w4city.png", {480.f, 230.f}, 960.f, 363.f, layer4Calls_ == 2});
        // At z -1 the clouds lie behind the city, which is added first at 0.
        addFrame(batch, Piece{"cloud.png", {400.f, 400.f}, 0.f, 0.f, true, false, -1, 127});
        addFrame(batch, Piece{"cloud.png", {800.f, 600.f}, 0.f, 0.f, false, false, -1, 127});
    }
    return layer;
}

/*
 * Builds the city run on SimpleLevel from separate pictures instead of a frame sheet: three layers
 * hold one wide picture each and the fourth holds clouds in a batch. init names the ground
 * pictures, builds the landscape and steps the world once. The destructor takes the pictures out
 * of the texture cache when cleanup is enabled.
 */
#include "game/level/LevelTwo.h"

#include "engine/render/SpriteBatch.h"
#include "engine/render/TextureCache.h"
#include "game/catalogue/LandscapeCatalogue.h"
#include "game/level/BackgroundPieces.h"

using background_pieces::addBatch;
using background_pieces::addImage;
using background_pieces::Piece;

namespace {
constexpr int kLandscapeId = 1;
constexpr const char* kGroundImage = "city_ground.png";
constexpr const char* kSurfaceImage = "city_surface.png";
}  // namespace

LevelTwo* LevelTwo::create() { return engine::create<LevelTwo>(); }

bool LevelTwo::init() {
    if (!SimpleLevel::init()) return false;
    setGroundImages(kGroundImage, kSurfaceImage);
    // Across, the ratios halve from 1/4 to 1/32: a follow point moved by 320 points gives 80, 40,
    // 20 and 10.
    if (!buildLandscape(landscape_catalogue::chunkPath(kLandscapeId), {0.25f, 0.125f}, {0.125f, 0.125f},
                        {0.0625f, 0.0625f}, {0.03125f, 0.03125f}))
        return false;
    stepOnce();
    return true;
}

LevelTwo::~LevelTwo() {
    if (!isCleanupEnabled()) return;
    // The mountains use cloud.png too, and their loading step asks the cache for it again.
    for (const char* image : {"city_w1.png", "city_w2.png", "city_w3.png", "cloud.png", kGroundImage, kSurfaceImage})
        engine::TextureCache::shared().remove(image);
}

engine::Layer* LevelTwo::createLayer1() {
    ++layer1Calls_;
    engine::Layer* layer = background_pieces::makeLayer();
    // Calls count from 1, so only the second copy is mirrored.
    addImage(layer, Piece{"city_w1.png", {480.f, 44.f}, 960.f, 189.f, layer1Calls_ == 2});
    return layer;
}

engine::Layer* LevelTwo::createLayer2() {
    ++layer2Calls_;
    engine::Layer* layer = background_pieces::makeLayer();
    addImage(layer, Piece{"city_w2.png", {480.f, 275.f}, 960.f, 750.f, layer2Calls_ == 2});
    return layer;
}

engine::Layer* LevelTwo::createLayer3() {
    ++layer3Calls_;
    engine::Layer* layer = background_pieces::makeLayer();
    addImage(layer, Piece{"city_w3.png", {480.f, 250.f}, 960.f, 750.f, layer3Calls_ == 2});
    return layer;
}

engine::Layer* LevelTwo::createLayer4() {
    ++layer4Calls_;
    engine::Layer* layer = background_pieces::makeLayer();
    // The clouds share one picture, so a single batch can draw them; without a batch the layer is
    // returned empty.
    if (engine::SpriteBatch* batch = addBatch(layer, "cloud.png", 3)) {
        addImage(batch, Piece{"cloud.png", {400.f, 200.f}, 0.f, 0.f, true, false, 0, 127});
        addImage(batch, Piece{"cloud.png", {800.f, 400.f}, 0.f, 0.f, false, false, 0, 127});
        addImage(batch, Piece{"cloud.png", {200.f, 325.f}});
        addImage(batch, Piece{"cloud.png", {600.f, 275.f}, 0.f, 0.f, true});
    }
    return layer;
}

/*
 * Sets up the planet run on top of SimpleLevel: init names the ground pictures, builds the
 * landscape from its chunk files and then gives the world its own gravity. The createLayer methods
 * each return a new background layer, and those with pieces take them from one sheet.
 */
#include "game/level/LevelThree.h"

#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/catalogue/LandscapeCatalogue.h"
#include "game/level/BackgroundPieces.h"

using background_pieces::addBatch;
using background_pieces::addFrame;
using background_pieces::Piece;

namespace {
// LoadingScene picks this landscape's loader by the same number, 2, so the two must agree.
constexpr int kLandscapeId = 2;
constexpr const char* kSheet = "level_three_sheet";
constexpr const char* kGroundImage = "planet_ground.png";
constexpr const char* kSurfaceImage = "planet_surface.png";
}  // namespace

LevelThree* LevelThree::create() { return engine::create<LevelThree>(); }

bool LevelThree::init() {
    if (!SimpleLevel::init()) return false;
    // Must come before buildLandscape, which creates the ground layer from these names.
    setGroundImages(kGroundImage, kSurfaceImage);
    if (!buildLandscape(landscape_catalogue::chunkPath(kLandscapeId), {0.125f, 0.125f}, {0.0625f, 0.0625f},
                        {0.03125f, 1.f / 24.f}, {0.015625f, 0.03125f}))
        return false;
    // The world exists only once buildLandscape has read chunk 0, and gravity is set before
    // stepOnce so that this step already uses it.
    getWorld()->SetGravity(b2Vec2(0.f, landscape_catalogue::kind(kLandscapeId).gravity));
    stepOnce();
    return true;
}

LevelThree::~LevelThree() {
    // Cleanup is off after a restart from the pause overlay, since the next run needs the same
    // sheet.
    if (!isCleanupEnabled()) return;
    engine::SpriteFrameCache::shared().removeSpriteFramesFromFile(std::string(kSheet) + ".plist");
    engine::TextureCache::shared().remove(std::string(kSheet) + ".png");
    for (const char* image : {kGroundImage, kSurfaceImage}) engine::TextureCache::shared().remove(image);
}

engine::Layer* LevelThree::createLayer1() {
    ++layer1Calls_;
    engine::Layer* layer = background_pieces::makeLayer();
    // The counter is raised first, so the second call sees 2 and mirrors its copy.
    if (engine::SpriteBatch* batch = addBatch(layer, std::string(kSheet) + ".png", 2))
        addFrame(batch, Piece{"w1p1.png", {480.f, 97.f}, 960.f, 295.f, layer1Calls_ == 2});
    return layer;
}

engine::Layer* LevelThree::createLayer2() {
    ++layer2Calls_;
    engine::Layer* layer = background_pieces::makeLayer();
    if (engine::SpriteBatch* batch = addBatch(layer, std::string(kSheet) + ".png", 7)) {
        addFrame(batch, Piece{"w3p1.png", {150.f, 300.f}});
        addFrame(batch, Piece{"w3p1.png", {570.f, 350.f}, 0.f, 0.f, true, true});
    }
    return layer;
}

engine::Layer* LevelThree::createLayer3() {
    ++layer3Calls_;
    engine::Layer* layer = background_pieces::makeLayer();
    if (engine::SpriteBatch* batch = addBatch(layer, std::string(kSheet) + ".png", 3)) {
        addFrame(batch, Piece{"w3p2.png", {350.f, 320.f}});
        addFrame(batch, Piece{"w3p2.png", {750.f, 350.f}, 0.f, 0.f, true});
    }
    return layer;
}

engine::Layer* LevelThree::createLayer4() {
    ++layer4Calls_;
    // The planet has no fourth set of pieces, so this layer comes back empty.
    return background_pieces::makeLayer();
}

/*
 * Builds the mountain landscape on top of SimpleLevel. init() runs the base set-up, names the
 * ground images, builds the landscape and then steps once, stopping with false at the first
 * failure. The createLayerN methods each return a new layer, with pieces placed in a batch of one
 * texture. The destructor takes the images named here out of the shared caches when cleanup is
 * enabled.
 */
#include "game/level/LevelFour.h"

#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/catalogue/LandscapeCatalogue.h"
#include "game/level/BackgroundPieces.h"

using background_pieces::addBatch;
using background_pieces::addFrame;
using background_pieces::addImage;
using background_pieces::Piece;

namespace {
// The id for which GameScene::scene() picks this class; here it selects the chunk path.
constexpr int kLandscapeId = 3;
constexpr const char* kSheet = "level_four_1_2_sheet";
constexpr const char* kGroundImage = "mountains_ground.png";
constexpr const char* kSurfaceImage = "mountains_surface.png";
}  // namespace

LevelFour* LevelFour::create() { return engine::create<LevelFour>(); }

bool LevelFour::init() {
    if (!SimpleLevel::init()) return false;
    // Set ahead of buildLandscape, so that this pair is in place while the landscape is built.
    setGroundImages(kGroundImage, kSurfaceImage);
    if (!buildLandscape(landscape_catalogue::chunkPath(kLandscapeId), {0.25f, 0.125f}, {0.125f, 0.0625f},
                        {0.0625f, 0.03125f}, {0.03125f, 0.03125f}))
        return false;
    stepOnce();
    return true;
}

LevelFour::~LevelFour() {
    if (!isCleanupEnabled()) return;
    engine::SpriteFrameCache::shared().removeSpriteFramesFromFile(std::string(kSheet) + ".plist");
    engine::TextureCache::shared().remove(std::string(kSheet) + ".png");
    // These are image files of their own, not frames of the sheet, so each goes by its own name.
    for (const char* image : {"cloud.png", kGroundImage, kSurfaceImage}) engine::TextureCache::shared().remove(image);
}

engine::Layer* LevelFour::createLayer1() {
    ++layer1Calls_;
    engine::Layer* layer = background_pieces::makeLayer();
    if (engine::SpriteBatch* batch = addBatch(layer, std::string(kSheet) + ".png", 2))
        addFrame(batch, Piece{"w1mountains.png", {480.f, 150.f}, 960.f, 400.f, layer1Calls_ == 2});
    return layer;
}

engine::Layer* LevelFour::createLayer2() {
    ++layer2Calls_;
    engine::Layer* layer = background_pieces::makeLayer();
    if (engine::SpriteBatch* batch = addBatch(layer, std::string(kSheet) + ".png", 7))
        addFrame(batch, Piece{"w2mountains.png", {480.f, 200.f}, 960.f, 600.f, layer2Calls_ == 2});
    return layer;
}

engine::Layer* LevelFour::createLayer3() {
    ++layer3Calls_;
    engine::Layer* layer = background_pieces::makeLayer();
    if (engine::SpriteBatch* batch = addBatch(layer, "cloud.png", 3)) {
        addImage(batch, Piece{"cloud.png", {200.f, 325.f}});
        // The two zeros keep the picture's size; they are written out to reach flipX, the next
        // field.
        addImage(batch, Piece{"cloud.png", {600.f, 275.f}, 0.f, 0.f, true});
    }
    return layer;
}

engine::Layer* LevelFour::createLayer4() {
    ++layer4Calls_;
    engine::Layer* layer = background_pieces::makeLayer();
    if (engine::SpriteBatch* batch = addBatch(layer, "cloud.png", 3)) {
        // Opacity 127 of 255 lets about half of the cloud show.
        addImage(batch, Piece{"cloud.png", {400.f, 200.f}, 0.f, 0.f, true, false, 0, 127});
        addImage(batch, Piece{"cloud.png", {800.f, 400.f}, 0.f, 0.f, false, false, 0, 127});
    }
    return layer;
}

// Sets each kind up for a run in a world of its own with flat ground, lets it settle on its springs, and
// draws all eight in one row at twice the point size (the medium art).
#include <box2d/box2d.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ColorLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/catalogue/VehicleCatalogue.h"
#include "game/progress/GameManager.h"
#include "game/scene/PhysicSprite.h"
#include "game/scene/WorldUnits.h"
#include "game/vehicles/Vehicle.h"
#include "game/vehicles/VehicleFactory.h"

namespace {

constexpr float kColumn = 140.f;  // points per vehicle
constexpr float kHeight = 100.f;
constexpr float kGroundY = 22.f;
constexpr float kScale = 2.f;

// Builds a world with gravity along negative y and a 200 m floor at y = 0. A default body
// definition is static, so the floor needs no density. The world owns the body and copies the edge
// shape, so the locals may go out of scope.
std::unique_ptr<b2World> flatWorld() {
    auto world = std::make_unique<b2World>(b2Vec2(0.f, -10.f));
    b2BodyDef def;
    b2Body* ground = world->CreateBody(&def);
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(-100.f, 0.f), b2Vec2(100.f, 0.f));
    ground->CreateFixture(&edge, 0.f);
    return world;
}

// What the level's render step does: every sprite onto its body.
void placeSprites(b2World& world) {
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        // Each body's user data must be zero or a PhysicSprite pointer, because the cast checks
        // nothing. The floor from flatWorld has zero and is skipped.
        auto* sprite = reinterpret_cast<PhysicSprite*>(body->GetUserData().pointer);
        if (!sprite) continue;
        sprite->setPosition(body->GetPosition().x * world_units::kPointsPerMetre,
                            body->GetPosition().y * world_units::kPointsPerMetre);
        // Box2D angles grow counter-clockwise in radians; the sprite takes degrees of the opposite
        // sign.
        sprite->setRotation(-body->GetAngle() * world_units::kDegreesPerRadian);
    }
}

}  // namespace

// Returns 2 for a wrong argument count, 1 when a later stage fails and 0 once the picture is
// saved.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vehicleshot ASSETS_DIR OUT.png\n");
        return 2;
    }
    // With eight kinds this is 140 * 8 * 2 = 2240 pixels, and the height is 100 * 2 = 200.
    const int widthPx = static_cast<int>(kColumn * vehicle_catalogue::kKindCount * kScale);
    const int heightPx = static_cast<int>(kHeight * kScale);
    std::string error;
    std::unique_ptr<engine::GlContext> gl = engine::GlContext::createOffscreen(widthPx, heightPx, &error);
    if (!gl) {
        std::fprintf(stderr, "vehicleshot: no GLES 2.0 context: %s\n", error.c_str());
        return 1;
    }
    engine::KeyValueStore::openShared(":memory:");
    engine::FileUtils::getInstance().setAssetRoot(argv[1]);
    engine::FileUtils::getInstance().setSearchPaths({"medium"});
    engine::Director::getInstance().setContentScaleFactor(kScale);
    if (!engine::SpriteFrameCache::shared().addSpriteFramesWithFile("cars_sheet.plist", &error)) {
        std::fprintf(stderr, "vehicleshot: %s\n", error.c_str());
        return 1;
    }

    engine::RefPtr<engine::Node> root(engine::Node::create());
    // The backdrop and the view rectangle below use a literal 8 for the number of columns, so they
    // must change along with kKindCount.
    root->addChild(engine::ColorLayer::create({150, 200, 230, 255}, kColumn * 8, kHeight), -2);
    root->addChild(engine::ColorLayer::create({96, 72, 48, 255}, kColumn * 8, kGroundY), -1);
    std::vector<std::unique_ptr<b2World>> worlds;
    for (int id = 0; id < vehicle_catalogue::kKindCount; ++id) {
        // Every vehicle settles near the origin of its own world, so neighbours cannot collide.
        // The vector keeps the worlds alive while the vehicles are drawn.
        worlds.push_back(flatWorld());
        b2World& world = *worlds.back();
        Vehicle* vehicle = vehicle_factory::create(id);
        if (!vehicle || !vehicle->setUpForGame(&world, nullptr, vehicle_catalogue::kind(id).baseName)) {
            std::fprintf(stderr, "vehicleshot: %s cannot be set up\n", vehicle_catalogue::kind(id).baseName);
            return 1;
        }
        // 120 steps of 1/60 s simulate two seconds. The vehicle updates before each step, so the
        // solver sees what the update changed.
        for (int frame = 0; frame < 120; ++frame) {
            vehicle->update(1.f / 60.f);
            world.Step(1.f / 60.f, 8, 3);
        }
        placeSprites(world);
        const float centre = vehicle->getBody()->GetPosition().x * world_units::kPointsPerMetre;
        // Shifts the whole vehicle so that its body sits mid-column and world height 0 meets the
        // top of the ground strip. For id 2 the middle is 140 * 2.5 = 350; a body at 60 points
        // gives x = 290.
        vehicle->setPosition(kColumn * (static_cast<float>(id) + 0.5f) - centre, kGroundY);
        root->addChild(vehicle, 0);
    }

    engine::GlesRenderer renderer;
    renderer.setViewport(0, 0, widthPx, heightPx);
    // The view is in points, 1120 by 100, and fills the 2240 by 200 viewport at two pixels per
    // point.
    renderer.beginFrame({0.f, 0.f, kColumn * 8, kHeight}, {0.f, 0.f, 0.f, 1.f});
    root->visit(renderer, engine::AffineTransform::identity());
    renderer.endFrame();
    if (!engine::Screenshot::save(renderer, argv[2], &error)) {
        std::fprintf(stderr, "vehicleshot: %s\n", error.c_str());
        return 1;
    }
    std::printf("vehicleshot: %s (%d x %d, %zu draws)\n", argv[2], widthPx, heightPx, renderer.drawCalls());
    // Drop the scene and drain the pool while the worlds and the GL context still exist. Left to
    // scope exit, the worlds would go before root, as locals die in reverse order.
    root = nullptr;
    engine::AutoreleasePool::current().drain();
    return 0;
}

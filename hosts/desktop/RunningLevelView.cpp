/*
 * Finds the level among the direct children of the running scene and copies its vehicle state,
 * progress and overlay flags into a plain struct of values.
 */
#include "hosts/desktop/RunningLevelView.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "game/level/SimpleLevel.h"
#include "game/overlays/EndGameLayer.h"
#include "game/overlays/UiLayer.h"
#include "game/vehicles/Vehicle.h"

namespace host {

namespace {

const SimpleLevel* findLevel() {
    engine::Scene* scene = engine::Director::getInstance().runningScene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->children()) {
        if (const auto* level = dynamic_cast<const SimpleLevel*>(child)) return level;
    }
    return nullptr;
}

}  // namespace

std::optional<RunningLevelReading> readRunningLevel() {
    const SimpleLevel* level = findLevel();
    // A level without a vehicle counts as no run, so the dereference below cannot meet null.
    if (!level || !level->getVehicle()) return std::nullopt;
    const VehicleState s = level->getVehicle()->state();
    RunningLevelReading r;
    r.vehicle.angle = s.angle;
    r.vehicle.angularVelocity = s.angularVelocity;
    r.vehicle.velocityX = s.linearVelocity.x;
    r.vehicle.velocityY = s.linearVelocity.y;
    r.vehicle.inAir = s.inAir;
    r.vehicle.rearWheelOnGround = s.rearWheelOnGround;
    r.vehicle.frontWheelOnGround = s.frontWheelOnGround;
    r.over = level->isFinished();
    r.distance = level->getDistance();
    r.mapLength = level->getMapLength();
    // Without a HUD, paused and summaryWaitsForTap keep their defaults of false.
    if (const UiLayer* hud = level->getHud()) {
        r.paused = hud->isGamePaused();
        const EndGameLayer* summary = hud->getEndGameLayer();
        // All four conditions must hold: a summary that exists but is hidden, takes no touches or
        // has no parent yet is not waiting for a tap.
        r.summaryWaitsForTap = summary && summary->isVisible() && summary->isTouchEnabled() && summary->parent();
    }
    return r;
}

}  // namespace host

/*
 * Adds the head to Vehicle's set-up: the base runs first, as addHead needs the loader it leaves
 * behind, and either part failing makes the whole set-up fail.
 */
#include "game/vehicles/VehicleWithHead.h"

bool VehicleWithHead::setUpForGame(b2World* world, engine::ParticleBatch* explosionBatch, const std::string& name) {
    return Vehicle::setUpForGame(world, explosionBatch, name) && addHead();
}

bool VehicleWithHead::setUpForMenu(b2World* world, engine::ParticleBatch* explosionBatch, const std::string& name,
                                   b2dJson loader, engine::SpriteBatch* spriteBatch) {
    // Looked up first so that a showcase scene without the head is refused before anything changes.
    if (!loader.getBodyByName(name + "_head_body")) return false;
    return Vehicle::setUpForMenu(world, explosionBatch, name, std::move(loader), spriteBatch) && addHead();
}

bool VehicleWithHead::addHead() {
    headBody_ = getLoader().getBodyByName(partName("head_body"));
    headSprite_ = headBody_ ? attachSprite(headBody_, headFrame_, kHeadTag, 1) : nullptr;
    // A missing body and a failed sprite end alike. Clearing headBody_ keeps getHeadBody() from
    // handing out the body of an abandoned set-up.
    if (!headSprite_) {
        abandonSetUp();
        headBody_ = nullptr;
        return false;
    }
    activate(headBody_);
    return true;
}

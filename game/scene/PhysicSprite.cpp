/*
 * Removes a sprite and its physics body together. Both routes destroy the body first and then
 * leave the parent, but destroy() goes through the virtual action while simpleDestroy() bypasses a
 * subclass's override.
 */
#include "game/scene/PhysicSprite.h"

PhysicSprite* PhysicSprite::createWithSpriteFrameName(const std::string& frameName) {
    return engine::create<PhysicSprite>(&PhysicSprite::initWithSpriteFrameName, frameName);
}

void PhysicSprite::setPhysics(b2Body* body, b2World* world) {
    body_ = body;
    world_ = world;
}

void PhysicSprite::destroyBody() {
    if (body_ && world_) world_->DestroyBody(body_);
    // Forgotten, so that a second removal does not destroy the body twice.
    body_ = nullptr;
}

void PhysicSprite::destroy() {
    destroyBody();
    // Last: leaving the parent may drop the final reference to this sprite.
    destroyAction();
}

void PhysicSprite::simpleDestroy() {
    destroyBody();
    simpleDestroyAction();
}

void PhysicSprite::destroyAction() { removeFromParent(true); }

void PhysicSprite::simpleDestroyAction() { removeFromParent(true); }

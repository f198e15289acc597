/*
 * Builds tagged star sprites and, when one is taken, plays its sound, shows its sparkle and
 * removes it at once.
 */
#include "game/level/Star.h"

#include "engine/render/ParticleSystem.h"
#include "game/level/PickupSparkle.h"
#include "game/progress/GameManager.h"

Star* Star::createWithSpriteFrameName(const std::string& frameName) {
    Star* star = engine::create<Star>(&Star::initWithSpriteFrameName, frameName);
    if (star) star->setTag(kTag);
    return star;
}

void Star::setParticleBN(engine::ParticleBatch* batch) {
    batch_ = batch;
    particles_ = pickup_sparkle::make(kSparkleParticles);
}

void Star::destroyAction() {
    GameManager::getSharedGameManager()->playStarPick();
    // The sparkle is shown from the star itself, so this comes before the star leaves its parent.
    pickup_sparkle::showAt(particles_.get(), batch_, *this);
    removeFromParent();
}

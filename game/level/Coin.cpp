/*
 * Makes coins carrying the coin tag and handles their taking; setParticleBN prepares the batch and
 * sparkle that destroyAction later uses.
 */
#include "game/level/Coin.h"

#include "engine/render/ParticleSystem.h"
#include "game/level/PickupSparkle.h"
#include "game/progress/GameManager.h"

Coin* Coin::createWithSpriteFrameName(const std::string& frameName) {
    Coin* coin = engine::create<Coin>(&Coin::initWithSpriteFrameName, frameName);
    if (coin) coin->setTag(kTag);
    return coin;
}

void Coin::setParticleBN(engine::ParticleBatch* batch) {
    batch_ = batch;
    particles_ = pickup_sparkle::make();
}

void Coin::destroyAction() {
    GameManager::getSharedGameManager()->playCoinPick();
    pickup_sparkle::showAt(particles_.get(), batch_, *this);
    // Comes last, since the parent may hold the last reference to the coin.
    removeFromParent();
}

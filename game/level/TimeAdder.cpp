/*
 * Builds tagged clock sprites and, when one is taken, plays a sound and shrinks it away.
 */
#include "game/level/TimeAdder.h"

#include "engine/core/CompositeActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "game/progress/GameManager.h"

TimeAdder* TimeAdder::createWithSpriteFrameName(const std::string& frameName) {
    TimeAdder* clock = engine::create<TimeAdder>(&TimeAdder::initWithSpriteFrameName, frameName);
    if (clock) clock->setTag(kTag);
    return clock;
}

void TimeAdder::destroyAction() {
    GameManager::getSharedGameManager()->playClockPick();
    // Removal is the last step, so the clock stays in its parent for the whole shrink.
    runAction(engine::Sequence::create({engine::ScaleTo::create(kShrinkSeconds, 0.f), engine::RemoveSelf::create()}));
}

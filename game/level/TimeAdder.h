#pragma once
// A clock on the track: puts the run's clock back to full. It shrinks away when taken.

#include "game/scene/PhysicSprite.h"

class TimeAdder : public PhysicSprite {
public:
    static constexpr int kTag = 20;
    static constexpr float kShrinkSeconds = 0.3f;

    static TimeAdder* createWithSpriteFrameName(const std::string& frameName);

    void destroyAction() override;
};

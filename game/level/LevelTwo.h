#pragma once
// The city: street, houses and towers, and clouds.

#include "game/level/SimpleLevel.h"

class LevelTwo : public SimpleLevel {
public:
    static LevelTwo* create();
    bool init() override;
    ~LevelTwo() override;

    engine::Layer* createLayer1() override;
    engine::Layer* createLayer2() override;
    engine::Layer* createLayer3() override;
    engine::Layer* createLayer4() override;

protected:
    friend struct engine::Creation;
    LevelTwo() = default;
    friend class SimpleLevel;

private:
    // Calls of each createLayerN: the second call builds the second, sometimes mirrored, copy.
    int layer1Calls_ = 0;
    int layer2Calls_ = 0;
    int layer3Calls_ = 0;
    int layer4Calls_ = 0;
};

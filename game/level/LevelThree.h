#pragma once
// The planet: low gravity, rocks and floating stones.

#include "game/level/SimpleLevel.h"

class LevelThree : public SimpleLevel {
public:
    static LevelThree* create();
    bool init() override;
    ~LevelThree() override;

    engine::Layer* createLayer1() override;
    engine::Layer* createLayer2() override;
    engine::Layer* createLayer3() override;
    engine::Layer* createLayer4() override;

protected:
    friend struct engine::Creation;
    LevelThree() = default;
    friend class SimpleLevel;

private:
    // Calls of each createLayerN: the second call builds the second, sometimes mirrored, copy.
    int layer1Calls_ = 0;
    int layer2Calls_ = 0;
    int layer3Calls_ = 0;
    int layer4Calls_ = 0;
};

#pragma once
// The mountains: two ranges and clouds.

#include "game/level/SimpleLevel.h"

class LevelFour : public SimpleLevel {
public:
    static LevelFour* create();
    bool init() override;
    ~LevelFour() override;

    engine::Layer* createLayer1() override;
    engine::Layer* createLayer2() override;
    engine::Layer* createLayer3() override;
    engine::Layer* createLayer4() override;

protected:
    friend struct engine::Creation;
    LevelFour() = default;
    friend class SimpleLevel;

private:
    // Calls of each createLayerN: the second call builds the second, sometimes mirrored, copy.
    int layer1Calls_ = 0;
    int layer2Calls_ = 0;
    int layer3Calls_ = 0;
    int layer4Calls_ = 0;
};

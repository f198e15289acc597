#pragma once
// The forest: trees and graves in front, mountains and a distant city behind.

#include "game/level/SimpleLevel.h"

class LevelOne : public SimpleLevel {
public:
    static LevelOne* create();
    bool init() override;
    ~LevelOne() override;

    engine::Layer* createLayer1() override;
    engine::Layer* createLayer2() override;
    engine::Layer* createLayer3() override;
    engine::Layer* createLayer4() override;

protected:
    friend struct engine::Creation;
    LevelOne() = default;
    friend class SimpleLevel;

private:
    // Calls of each createLayerN: the second call builds the second, sometimes mirrored, copy.
    int layer1Calls_ = 0;
    int layer2Calls_ = 0;
    int layer3Calls_ = 0;
    int layer4Calls_ = 0;
};

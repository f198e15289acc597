#pragma once
// The garage's backdrop: four decorative panels side by side, one per landscape (forest, city, planet,
// mountains), each 720 points wide, drawn from the menu sheet in one batch. The menu slides the strip a
// panel at a time.

#include <string>

#include "engine/core/Node.h"

namespace engine {
class SpriteBatch;
}

class LandscapeStrip : public engine::Node {
public:
    static constexpr float kPanelWidth = 720.f;
    static constexpr float kSlideSeconds = 0.65f;
    static constexpr int kCapacity = 70;

    // Null when the menu sheet is not loaded.
    static LandscapeStrip* create();
    bool init() override;
    engine::SpriteBatch* getBatch() const { return batch_; }

protected:
    friend struct engine::Creation;
    LandscapeStrip() = default;

private:
    struct Decor {
        const char* frame;
        float left;
        float bottom;
        int z = 0;
        float scale = 1.f;
        bool mirrored = false;
        float scaleY = 0.f;  // 0: the same as scale
    };
    // Placed by its left and bottom edges in strip coordinates.
    void place(const Decor& decor);
    void buildForest();
    void buildCityBlock(float offset);
    void buildPlanet();
    void buildMountains();

    engine::SpriteBatch* batch_ = nullptr;
};

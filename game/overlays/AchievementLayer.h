#pragma once
// Toasts for completed achievements: one at a time, sliding down from the top edge, staying two seconds
// and sliding back; keys fed meanwhile wait in a queue and follow one by one.

#include <deque>
#include <string>

#include "engine/core/Layer.h"

namespace engine {
class ColorLayer;
class Sprite;
}  // namespace engine

class AchievementLayer : public engine::Layer {
public:
    static constexpr int kLabelTag = 100;
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kStaySeconds = 2.0f;

    static AchievementLayer* create();
    bool init() override;

    // Queues the key; the next frame with no toast on screen shows it.
    void addNewKey(const std::string& key);
    void consumeAchievements(float dt);
    // False, doing nothing, while a toast is still moving or waiting.
    bool showAchievement(const std::string& key);

    // The icon frame of categories 1 to 6; null for any other.
    static const char* categoryIconName(int category);

    size_t queuedKeys() const { return queue_.size(); }
    engine::ColorLayer* getBox() const { return box_; }
    engine::Sprite* getIcon() const { return icon_; }
    engine::Sprite* getTab() const { return tab_; }

protected:
    friend struct engine::Creation;
    AchievementLayer() = default;

private:
    engine::ColorLayer* box_ = nullptr;
    engine::ColorLayer* borderTop_ = nullptr;
    engine::ColorLayer* borderBottom_ = nullptr;
    engine::ColorLayer* borderLeft_ = nullptr;
    engine::ColorLayer* borderRight_ = nullptr;
    engine::Sprite* icon_ = nullptr;
    engine::Sprite* tab_ = nullptr;
    std::deque<std::string> queue_;
};

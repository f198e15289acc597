/*
 * Loads the chosen landscape's images behind a label, then hands over to the game scene. Once the
 * transition in has ended, the active level id selects one loader, and a scheduled tick calls it
 * until it returns true; a short delay then leads to goToGame. The loaders read the shared tick
 * counter to know which step is due. Leaving early sets a flag that stops the hand-over.
 */
#include "game/level/LoadingScene.h"

#include <chrono>
#include <string>

#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"
#include "engine/render/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/app/FatalStop.h"
#include "game/app/ScreenLayout.h"
#include "game/app/ScreenPoints.h"
#include "game/level/GameScene.h"
#include "game/progress/GameManager.h"
#include "game/progress/LangManager.h"

namespace {

constexpr const char* kTickKey = "loadTick";

// Both files share one base name: level_three_sheet gives level_three_sheet.png and
// level_three_sheet.plist. LevelThree's destructor removes the same two names, so a rename must
// reach both places.
void loadSheet(const std::string& base) {
    engine::TextureCache::shared().addImage(base + ".png");
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile(base + ".plist");
}

void loadImage(const char* name) { engine::TextureCache::shared().addImage(name); }

int64_t nowMs() {
    using namespace std::chrono;
    // A steady clock does not jump when the device time changes, but its values are only good for
    // measuring differences.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

engine::Scene* LoadingScene::scene() { return engine::Scene::createWith(LoadingScene::create()); }

LoadingScene* LoadingScene::create() { return engine::create<LoadingScene>(); }

bool LoadingScene::init() {
    if (!initWithColor({0, 0, 0, 255})) return false;
    // One line: the engine's labels break words longer than their line width, and the word is wider than
    // any narrow width would allow.
    label_ = engine::Label::create(LangManager::getSharedLangManager()->getPhrase("loading"), screen_layout::kFont, 0.f,
                                   engine::TextAlignment::Center);
    if (label_) {
        label_->setPosition(ScreenPoints::center);
        addChild(label_, 1);
    }
    startTimeMs_ = nowMs();
    return true;
}

void LoadingScene::onEnterTransitionDidFinish() {
    engine::ColorLayer::onEnterTransitionDidFinish();
    bool (LoadingScene::*load)() = nullptr;
    switch (GameManager::getSharedGameManager()->getActiveLevelID()) {
        case 0: load = &LoadingScene::loadForestTick; break;
        case 1: load = &LoadingScene::loadCityTick; break;
        case 2: load = &LoadingScene::loadPlanetTick; break;
        case 3: load = &LoadingScene::loadMountainsTick; break;
        default: return;
    }
    schedule(
        kTickKey, [this, load](float) { tick(load); }, kTickSeconds);
}

void LoadingScene::tick(bool (LoadingScene::*load)()) {
    // Raised before the load, so a loader's first call sees 1.
    ++ticks_;
    if (!(this->*load)()) return;
    // Without this the next tick would get true again and queue a second hand-over.
    unschedule(kTickKey);
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kDelayBeforeGame), engine::CallFunc::create(this, [this] { goToGame(); })}));
}

bool LoadingScene::loadForestTick() {
    if (ticks_ == 1) loadSheet("level_one_1_2_sheet");
    if (ticks_ == 2) loadSheet("level_one_3_4_sheet");
    // Ticks 1 and 2 load a sheet each; tick 3 only reports the end.
    return ticks_ >= 3;
}

bool LoadingScene::loadCityTick() {
    if (ticks_ == 1) {
        loadImage("city_w1.png");
        loadImage("cloud.png");
    }
    if (ticks_ == 2) loadImage("city_w2.png");
    if (ticks_ == 3) loadImage("city_w3.png");
    return ticks_ >= 4;
}

bool LoadingScene::loadPlanetTick() {
    if (ticks_ == 1) loadSheet("level_three_sheet");
    return ticks_ >= 2;
}

bool LoadingScene::loadMountainsTick() {
    // Both items load in tick 1, so tick 2 already finishes.
    if (ticks_ == 1) {
        loadSheet("level_four_1_2_sheet");
        loadImage("cloud.png");
    }
    return ticks_ >= 2;
}

void LoadingScene::onExitTransitionDidStart() {
    leaving_ = true;
    // This stops the ticks, but the delay before the game runs as an action, not a scheduled
    // callback, so goToGame checks leaving_ as well.
    unscheduleAllCallbacks();
    engine::ColorLayer::onExitTransitionDidStart();
}

void LoadingScene::goToGame() {
    if (leaving_ || !isRunning()) return;
    engine::Scene* game = GameScene::scene();
    if (!game) {
        fatal_stop::stopGame("the landscape");
        return;
    }
    engine::Director::getInstance().replaceScene(engine::TransitionFade::create(kFadeSeconds, game));
}

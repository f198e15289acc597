/*
 * Shows a logo and a turning gear while a timer loads the shared assets piece by piece, then fades
 * to the main menu. init() schedules loadTick(), which counts its calls in loadStep_ and loads
 * what belongs to that number. The first call past the last step stops the timer and starts a
 * delay that ends in goToMenu(), so the menu is built only after every load step has run.
 */
#include "game/screens/SplashScene.h"

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/app/FatalStop.h"
#include "game/app/ScreenPoints.h"
#include "game/screens/MenuScene.h"

namespace {

constexpr const char* kTickKey = "loadTick";

// One base name must serve both files: "cars_sheet" loads cars_sheet.png as the texture and
// cars_sheet.plist as its frames.
void loadSheet(const std::string& base) {
    engine::TextureCache::shared().addImage(base + ".png");
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile(base + ".plist");
}

void preloadSounds() {
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    for (const char* effect :
         {"sounds/achievement.ogg", "sounds/cash_in.ogg", "sounds/click.ogg", "sounds/clock_pick.ogg",
          "sounds/coin.ogg", "sounds/star.ogg", "sounds/engine.ogg", "sounds/explosion.ogg", "sounds/splash.ogg"}) {
        audio.preloadEffect(effect);
    }
    audio.preloadMusic("sounds/music.ogg");
}

}  // namespace

engine::Scene* SplashScene::scene() { return engine::Scene::createWith(SplashScene::create()); }

SplashScene* SplashScene::create() { return engine::create<SplashScene>(); }

bool SplashScene::init() {
    if (!initWithColor({255, 255, 255, 255})) return false;
    setBackKeyEnabled(false);

    if (engine::Sprite* logo = engine::Sprite::create(kLogoFile)) {
        logo->setPosition(ScreenPoints::center);
        addChild(logo, 0);
    }
    if (engine::Sprite* gear = engine::Sprite::create(kGearFile)) {
        const engine::Size size = gear->contentSize();
        // Half the gear's size is added to the margin because a sprite is placed by its centre.
        const double x = ScreenPoints::br.x - size.width / 2.0 - 0.01 * ScreenPoints::width;
        const double y = ScreenPoints::br.y + size.height / 2.0 + 0.01 * ScreenPoints::height;
        gear->setPosition(static_cast<float>(x), static_cast<float>(y));
        addChild(gear, 0);
        gear->runAction(engine::RepeatForever::create(engine::RotateBy::create(3.f, 500.f)));
    }
    schedule(
        kTickKey, [this](float dt) { loadTick(dt); }, kTickSeconds);
    return true;
}

void SplashScene::loadTick(float) {
    // Counted before the switch, so the first tick is step 1. The case numbers must have no gap,
    // since any number without a case ends the loading.
    ++loadStep_;
    engine::TextureCache& textures = engine::TextureCache::shared();
    switch (loadStep_) {
        case 1: loadSheet("cars_sheet"); break;
        case 2: loadSheet("menu_1_sheet"); break;
        case 3: loadSheet("menu_2_sheet"); break;
        case 4: loadSheet("game_sheet"); break;
        case 5: textures.addImage("fonts/main_font.png"); break;
        case 6: textures.addImage("ground.png"); break;
        case 7: textures.addImage("surface.png"); break;
        case 8:
            for (const char* image : {"particles/ground_particles.png", "particles/explosion_particles.png",
                                      "particles/star_particles.png"}) {
                textures.addImage(image);
            }
            break;
        case 9: preloadSounds(); break;
        default:
            // Without this the next tick would land here again and queue a second change to the
            // menu.
            unschedule(kTickKey);
            runAction(engine::Sequence::create(
                {engine::DelayTime::create(kWaitBeforeMenu), engine::CallFunc::create([this] { goToMenu(); })}));
            break;
    }
}

void SplashScene::goToMenu() {
    engine::Scene* menu = MenuScene::scene();
    // Checked before the transition is made, so a menu that failed to build stops the game instead
    // of being faded in.
    if (!menu) {
        fatal_stop::stopGame("the main menu");
        return;
    }
    engine::Director::getInstance().replaceScene(engine::TransitionFade::create(kFadeSeconds, menu));
}

SplashScene::~SplashScene() {
    // Drops just the two pictures of this screen; the sheets and textures loaded by the steps stay
    // cached for later screens.
    engine::TextureCache::shared().remove(kLogoFile);
    engine::TextureCache::shared().remove(kGearFile);
}

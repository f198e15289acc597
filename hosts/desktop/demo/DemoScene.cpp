/*
 * Builds one screen that exercises the engine's drawing, actions, sound and input. runDemoScene
 * settles the scale and search paths before it creates the layer, because DemoLayer::init loads
 * the sheet and pictures by bare name through them. init then adds one group of children after
 * another, and a group whose assets fail to load is skipped while the others still appear. After
 * that the layer only reacts: touches, the back key and menu callbacks move marker_, rewrite
 * status_ and emit events. Both pointers stay null if their nodes could not be made, so their
 * users test them first.
 */
#include "hosts/desktop/demo/DemoScene.h"

#include <json/value.h>

#include <filesystem>

#include "engine/audio/AudioEngine.h"
#include "engine/core/ColorLayer.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/EventLog.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ScrollView.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace host {

namespace {

using engine::Vec2;

// Positions below are in these design units, not window pixels, and y grows upwards: the title at
// 300 of 320 sits near the top.
constexpr float kDesignWidth = 480.f;
constexpr float kDesignHeight = 320.f;
constexpr const char* kSheet = "demo_sheet.plist";

// Layout measured from the centre or the right edge goes through this, so it follows the size the
// director reports instead of assuming 480 by 320.
engine::Size visible() { return engine::Director::getInstance().visibleSize(); }

// A soft panel behind a group, so the alignments and the clip edges can be seen.
engine::ColorLayer* panel(engine::Node* parent, float x, float y, float w, float h, engine::Color4B color) {
    // Order -1 keeps a panel above the backdrop at -10 and below the labels at 5.
    auto* layer = engine::ColorLayer::create(color, w, h);
    if (!layer) return nullptr;
    layer->setPosition(x, y);
    parent->addChild(layer, -1);
    return layer;
}

engine::Label* label(engine::Node* parent, const std::string& text, Vec2 at, float lineWidth = 0.f,
                     engine::TextAlignment alignment = engine::TextAlignment::Left, float scale = 0.5f) {
    // The node is shrunk after its text is laid out, so the wrap width is enlarged by the same
    // factor: 122 at scale 0.4 wraps at 305 and shows as 122. A width of 0 stays 0; a scale of 0
    // must not be passed.
    auto* l = engine::Label::create(text, DemoLayer::kFont, lineWidth / scale, alignment);
    if (!l) return nullptr;
    l->setScale(scale);
    l->setPosition(at);
    parent->addChild(l, 5);
    return l;
}

}  // namespace

void runDemoScene(int frameWidth, int frameHeight) {
    auto& director = engine::Director::getInstance();
    director.setDesignResolution(kDesignWidth, kDesignHeight);
    (void)frameHeight;
    // A frame up to 640 wide takes the pictures with 1 pixel per point, a wider one those with 2.
    // The scale and the folder name below must change together, or pictures would show at half or
    // double their size.
    const bool small = frameWidth <= 640;
    const float scale = small ? 1.f : 2.f;
    director.setContentScaleFactor(scale);
    engine::TextureCache::shared().setContentScale(scale);
    const std::string demo = DemoLayer::assetFolder();
    const char* folder = small ? "small" : "medium";
    // The demo's own files first, then the packaged content, as the game would find it.
    engine::FileUtils::getInstance().setSearchPaths({demo + "/" + folder, demo, folder});

    // The search paths must be in place by now, since creating the layer already loads its files.
    auto* scene = engine::Scene::create();
    auto* layer = DemoLayer::create();
    if (!scene || !layer) return;
    scene->addChild(layer);
    director.runWithScene(scene);
}

std::string DemoLayer::assetFolder() {
    // The link names the running executable whatever the working directory is. If it cannot be
    // read, the result is the relative path "demo", which does depend on that directory.
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("demo") : (exe.parent_path() / "demo").string();
}

DemoLayer* DemoLayer::create() { return engine::create<DemoLayer>(); }

bool DemoLayer::init() {
    if (!engine::Layer::init()) return false;
    setContentSize(visible());
    // The sheet comes before the groups, because they look up their sprites by frame name. A new
    // group that uses the sheet has to be added after this line.
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile(kSheet);
    engine::AudioEngine::shared().preloadEffect(kSound);
    addBackdrop();
    addTitleAndAlignments();
    addBatch();
    addSprites();
    addParticles();
    addMenu();
    addScrollList();
    return true;
}

void DemoLayer::onEnter() {
    engine::Layer::onEnter();
    setTouchEnabled(true);
    setBackKeyEnabled(true);
}

void DemoLayer::addBackdrop() {
    auto* sky = engine::Sprite::create("demo_backdrop.png");
    if (!sky) return;
    sky->setAnchorPoint({0, 0});
    // The two axes stretch separately, so the picture's proportions are not kept: 128x64 points on
    // a 480x320 view gives factors of 3.75 and 5. The zero anchor makes it grow from the lower
    // left corner.
    sky->setScaleX(visible().width / sky->contentSize().width);
    sky->setScaleY(visible().height / sky->contentSize().height);
    addChild(sky, -10);
}

void DemoLayer::addTitleAndAlignments() {
    const float w = visible().width;
    label(this, "Ridgefall engine demo", {w / 2, 300}, 0, engine::TextAlignment::Center, 0.7f);
    const char* text = "A label wraps its words at the line width it is given.";
    const engine::TextAlignment alignments[] = {engine::TextAlignment::Left, engine::TextAlignment::Center,
                                                engine::TextAlignment::Right};
    const char* names[] = {"left", "centre", "right"};
    // Three boxes and four equal gaps fill the width: at 480 the gap is (480 - 390) / 4 = 22.5,
    // which puts the boxes at x 22.5, 175 and 327.5.
    const float boxW = 130.f, gap = (w - 3 * boxW) / 4;
    for (int i = 0; i < 3; ++i) {
        const float x = gap + float(i) * (boxW + gap);
        panel(this, x, 222, boxW, 56, {255, 255, 255, 120});
        // The panel is placed by its corner and the label by its centre, hence half the box width
        // and 222 + 56 / 2 = 250. Wrapping 8 short of the box leaves 4 points free on each side.
        label(this, std::string(names[i]) + ": " + text, {x + boxW / 2, 250}, boxW - 8, alignments[i], 0.4f);
    }
}

void DemoLayer::addBatch() {
    // Twelve sprites of one sheet, drawn in a single call, bobbing along the hills.
    auto* frame = engine::SpriteFrameCache::shared().getSpriteFrame("ball.png");
    if (!frame) return;
    // The looked-up frame serves only to reach the sheet's texture. The batch draws from that one
    // texture, so its children must all be frames of the same sheet.
    auto* batch = engine::SpriteBatch::createWithTexture(frame->texture(), 12);
    if (!batch) return;
    const char* names[] = {"ball.png", "star.png", "crate.png"};
    for (int i = 0; i < 12; ++i) {
        auto* s = engine::Sprite::createWithSpriteFrameName(names[i % 3]);
        if (!s) continue;
        s->setScale(0.6f);
        s->setPosition(30.f + float(i) * 26.f, 40.f + float(i % 2) * 8.f);
        // Each sprite takes a little longer than the one before, from 0.6 to 1.15 seconds each
        // way, so they drift out of step. The two moves cancel out, which keeps the endless loop
        // from creeping away.
        auto* up = engine::MoveBy::create(0.6f + 0.05f * float(i), {0, 18});
        auto* down = engine::MoveBy::create(0.6f + 0.05f * float(i), {0, -18});
        s->runAction(engine::RepeatForever::create(engine::Sequence::create({up, down})));
        batch->addChild(s);
    }
    addChild(batch, 2);
}

void DemoLayer::addSprites() {
    // Sprites on their own: one spinning, one mirrored, one faded, and the marker that follows touches.
    if (auto* spinner = engine::Sprite::createWithSpriteFrameName("star.png")) {
        spinner->setPosition(40, 165);
        spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.f, 360.f)));
        addChild(spinner, 3);
    }
    if (auto* mirrored = engine::Sprite::createWithSpriteFrameName("crate.png")) {
        mirrored->setPosition(85, 165);
        mirrored->setFlipX(true);
        mirrored->setRotation(15);
        addChild(mirrored, 3);
    }
    if (auto* faded = engine::Sprite::createWithSpriteFrameName("ball.png")) {
        faded->setPosition(130, 165);
        faded->setOpacity(128);
        faded->setColor({120, 200, 255});
        addChild(faded, 3);
    }
    // The marker stays hidden until the first touch gives it a place. Order 20 keeps it above the
    // menu at 10.
    marker_ = engine::Sprite::createWithSpriteFrameName("star.png");
    if (marker_) {
        marker_->setScale(0.5f);
        marker_->setVisible(false);
        addChild(marker_, 20);
    }
}

void DemoLayer::addParticles() {
    auto* flame = engine::ParticleSystem::create("demo_flame.plist");
    if (!flame) return;
    flame->setPosition(visible().width - 120, 30);
    addChild(flame, 4);
}

void DemoLayer::addMenu() {
    auto picture = [](const char* frame) -> engine::Node* { return engine::Sprite::createWithSpriteFrameName(frame); };
    // The callbacks hold the layer's bare pointer, and the menu that runs them becomes that
    // layer's child.
    auto* play = engine::MenuItemSprite::create(picture("btn_play.png"), picture("btn_play_down.png"),
                                                [this](engine::MenuItem*) {
                                                    engine::AudioEngine::shared().playEffect(kSound);
                                                    showStatus("play pressed " + std::to_string(++presses_) + "x");
                                                    logAction("play");
                                                });
    auto* sound = engine::MenuItemSprite::create(picture("btn_sound.png"), nullptr, [this](engine::MenuItem*) {
        engine::AudioEngine::shared().playEffect(kSound, false, 1.5f);
        showStatus("a higher click");
        logAction("sound");
    });
    // Leaving here or below also leaves status_ null, and showStatus then does nothing.
    if (!play || !sound) return;
    auto* menu = engine::Menu::create({play, sound});
    if (!menu) return;
    menu->alignItemsHorizontally(12);
    menu->setPosition(visible().width / 2 + 10, 165);
    addChild(menu, 10);
    status_ = label(this, "tap, drag, press Esc", {visible().width / 2 + 10, 125}, 0, engine::TextAlignment::Center,
                    0.45f);
}

void DemoLayer::addScrollList() {
    // Ten tiles in a column, of which the view shows about four; drag it up and down.
    const float viewW = 80, viewH = 110, tileH = 28;
    auto* container = engine::Node::create();
    if (!container) return;
    container->setContentSize({viewW, tileH * 10});
    for (int i = 0; i < 10; ++i) {
        auto* tile = engine::Sprite::createWithSpriteFrameName("tile.png");
        if (!tile) continue;
        // Item 1 goes to the top because y grows upwards: its centre is at 28 * 9 + 14 = 266, and
        // item 10 has its centre at 14.
        const float y = tileH * float(9 - i) + tileH / 2;
        tile->setPosition(viewW / 2, y);
        container->addChild(tile);
        label(container, "item " + std::to_string(i + 1), {viewW / 2, y}, 0, engine::TextAlignment::Center, 0.4f);
    }
    auto* scroll = engine::ScrollView::create({viewW, viewH}, container);
    if (!scroll) return;
    scroll->setDirection(engine::ScrollDirection::Vertical);
    // The offset is 110 - 280 = -170, which lowers the container until its top edge meets the
    // view's. An offset of 0 would show the last items first.
    scroll->setContentOffset({0, viewH - tileH * 10});  // the top of the list
    const float x = visible().width - viewW - 16;
    scroll->setPosition(x, 100);
    // The panel reaches 4 points past the view on every side, so the clip edge can be told from
    // the panel's own edge.
    panel(this, x - 4, 96, viewW + 8, viewH + 8, {20, 40, 70, 140});
    addChild(scroll, 6);
}

void DemoLayer::showStatus(const std::string& text) {
    if (status_) status_->setString(text);
}

// So that scripts and people reading --events see the demo react.
void DemoLayer::logAction(const char* action) {
    Json::Value fields(Json::objectValue);
    fields["action"] = action;
    engine::EventLog::emit("demo_action", fields);
}

void DemoLayer::touchesBegan(const std::vector<engine::Touch>& touches) {
    // Without a marker the touch is neither logged nor shown. With several touches only the first
    // counts.
    if (touches.empty() || !marker_) return;
    marker_->setVisible(true);
    marker_->setPosition(touches.front().location);
    logAction("touch");
    showStatus("touch at " + std::to_string(int(touches.front().location.x)) + ", " +
               std::to_string(int(touches.front().location.y)));
}

void DemoLayer::touchesMoved(const std::vector<engine::Touch>& touches) {
    // Moves are not logged, so a drag yields one touch event however long it lasts.
    if (!touches.empty() && marker_) marker_->setPosition(touches.front().location);
}

void DemoLayer::keyBackClicked() {
    showStatus("back key " + std::to_string(++backs_) + "x");
    logAction("back");
}

}  // namespace host

/*
 * Checks a sprite tied to a Box2D body: that it is made only from a cached frame, and what its two
 * ways of being destroyed do to the body, the parent link and the overridable effect. The fixture
 * puts one frame in the shared cache, one body in a world and holds a parent node. A test then
 * makes a sprite, binds the body with setPhysics and, where destruction is the subject, adds it to
 * the parent before destroying it and checks what is left.
 */
#include "game/scene/PhysicSprite.h"

#include "engine/core/Ref.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/support/ProcessStateTest.h"

#include <gtest/gtest.h>

namespace {

// Counts runs of the virtual destroyAction, the one observable difference between destroy() and
// simpleDestroy() here, since both drop the body and leave the parent.
class Pickup : public PhysicSprite {
public:
    static Pickup* createWithSpriteFrameName(const std::string& name) {
        return engine::create<Pickup>(&Pickup::initWithSpriteFrameName, name);
    }
    void destroyAction() override {
        ++effects;
        PhysicSprite::destroyAction();
    }
    int effects = 0;
};

class PhysicSpriteTest : public testsupport::EngineStateTest {
protected:
    void SetUp() override {
        EngineStateTest::SetUp();
        // Four bytes for each of the 2 x 2 pixels make the 16 bytes.
        engine::Texture* texture = engine::Texture::createFromPixels(2, 2, std::vector<uint8_t>(16, 255), "test_coin");
        ASSERT_NE(texture, nullptr);
        engine::SpriteFrameCache::shared().addSpriteFrame(engine::SpriteFrame::create(texture), "coin.png");
        parent = engine::RefPtr<engine::Node>(engine::Node::create());
        b2BodyDef def;
        body = world.CreateBody(&def);
    }
    void TearDown() override {
        parent = nullptr;
        EngineStateTest::TearDown();
    }

    b2World world{b2Vec2(0.f, -10.f)};
    // Owned by the world, so this pointer dangles once a test has destroyed the sprite bound to
    // it.
    b2Body* body = nullptr;
    engine::RefPtr<engine::Node> parent;
};

TEST_F(PhysicSpriteTest, CreatedFromALoadedFrameOnly) {
    EXPECT_EQ(PhysicSprite::createWithSpriteFrameName("nowhere.png"), nullptr);
    PhysicSprite* sprite = PhysicSprite::createWithSpriteFrameName("coin.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getBody(), nullptr);
    EXPECT_EQ(sprite->getWorld(), nullptr);
    sprite->setPhysics(body, &world);
    EXPECT_EQ(sprite->getBody(), body);
    EXPECT_EQ(sprite->getWorld(), &world);
}

TEST_F(PhysicSpriteTest, DestroyTakesTheBodyAndRunsTheEffect) {
    Pickup* coin = Pickup::createWithSpriteFrameName("coin.png");
    ASSERT_NE(coin, nullptr);
    engine::RefPtr<Pickup> keep(coin);  // to look at it after it has left its parent
    coin->setPhysics(body, &world);
    parent->addChild(coin);

    coin->destroy();
    EXPECT_EQ(world.GetBodyCount(), 0);
    EXPECT_EQ(coin->getBody(), nullptr);
    EXPECT_EQ(coin->parent(), nullptr);
    EXPECT_EQ(coin->effects, 1);

    // A second destroy, its body gone: only the removal runs, the world is not touched.
    b2BodyDef def;
    // A fresh body raises the count from 0 to 1, so a destroy that still reached into the world
    // could show up.
    world.CreateBody(&def);
    parent->addChild(coin);
    coin->destroy();
    EXPECT_EQ(world.GetBodyCount(), 1);
    // The effect runs again although no body is left, taking the count from 1 to 2.
    EXPECT_EQ(coin->effects, 2);
    EXPECT_EQ(coin->parent(), nullptr);
}

TEST_F(PhysicSpriteTest, SimpleDestroyRemovesWithoutTheEffect) {
    Pickup* coin = Pickup::createWithSpriteFrameName("coin.png");
    ASSERT_NE(coin, nullptr);
    engine::RefPtr<Pickup> keep(coin);
    coin->setPhysics(body, &world);
    parent->addChild(coin);
    coin->simpleDestroy();
    EXPECT_EQ(world.GetBodyCount(), 0);
    EXPECT_EQ(coin->getBody(), nullptr);
    EXPECT_EQ(coin->parent(), nullptr);
    EXPECT_EQ(coin->effects, 0);
}

TEST_F(PhysicSpriteTest, DestroyMayReleaseTheLastReference) {
    PhysicSprite* sprite = PhysicSprite::createWithSpriteFrameName("coin.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setPhysics(body, &world);
    parent->addChild(sprite);
    engine::AutoreleasePool::current().drain();  // now only the parent holds it
    // Removal from the parent drops the last reference, so the sprite may be freed while its own
    // method is running; the checks below read only the world and the parent.
    sprite->destroy();                           // the sanitizer builds catch a use after free
    EXPECT_EQ(world.GetBodyCount(), 0);
    EXPECT_EQ(parent->childrenCount(), 0u);
}

}  // namespace

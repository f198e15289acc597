// Pickups as the contact pass collects them: coins with the multiplier, clocks, stars kept for ever,
// and air time paid per second.
#include "tests/game/level/LevelTestSupport.h"

#include "game/level/ContactListener.h"
#include "game/level/Star.h"
#include "game/overlays/UiLayer.h"

namespace leveltest {
namespace {

using Pickups = LevelTest;

std::vector<int> dressedStarNumbers(const TestLevel& run) {
    std::vector<int> numbers;
    for (b2Body* b = run.getWorld()->GetBodyList(); b; b = b->GetNext()) {
        auto* sprite = reinterpret_cast<PhysicSprite*>(b->GetUserData().pointer);
        if (sprite && sprite->tag() == Star::kTag) numbers.push_back(static_cast<Star*>(sprite)->getID());
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

TEST_F(Pickups, CoinsCountWithTheMultiplierAndGoOnce) {
    struct Case {
        int metres;
        int coins;
    };
    for (const Case& c : {Case{0, 1}, Case{350, 15}}) {
        TestLevel* run = startRun();
        ASSERT_NE(run, nullptr);
        progress().setSound(true);
        audioLog->clear();
        placeAtDistance(*run->getVehicle(), c.metres);
        frames(1);
        b2Body* coin = pickupBody(SimpleLevel::kCoinTag);
        ASSERT_NE(coin, nullptr);
        bringToChassis(coin);
        // Stepped here so that the contacts are recorded before the level's next pass: the chassis
        // touches the coin with several fixtures, and the coin still counts once.
        run->getWorld()->Step(kFrame, 8, 3);
        size_t touches = 0;
        for (const MyContact& contact : run->getContactListener()->contacts())
            touches += contact.fixtureA->GetBody() == coin || contact.fixtureB->GetBody() == coin;
        EXPECT_GE(touches, 2u);
        frames(3);
        EXPECT_EQ(run->getRunCoins(), c.coins) << c.metres << " m";
        EXPECT_EQ(run->getHud()->getCoinLabel() != nullptr, true);
        // The other coin is still there; the collected one has gone with its body.
        size_t coinsLeft = 0;
        for (engine::Node* child : run->getSpriteBatch()->children())
            coinsLeft += child->tag() == SimpleLevel::kCoinTag;
        EXPECT_EQ(coinsLeft, 1u);
        frames(3);
        EXPECT_EQ(run->getRunCoins(), c.coins) << "collected once";
        size_t coinSounds = 0;
        for (const engine::AudioCall& call : *audioLog) coinSounds += call.file == "sounds/coin.ogg";
        EXPECT_EQ(coinSounds, 1u);
        leaveRun();
    }
}

TEST_F(Pickups, AClockSetsTheClockBackToForty) {
    TestLevel* run = startRun();
    ASSERT_NE(run, nullptr);
    seconds(28.f);
    ASSERT_EQ(run->getTimeLeft(), 12);
    b2Body* clock = pickupBody(SimpleLevel::kClockTag);
    ASSERT_NE(clock, nullptr);
    bringToChassis(clock);
    frames(2);
    EXPECT_EQ(run->getTimeLeft(), 40);
    EXPECT_EQ(run->getHud()->getTimeLabel()->string(), UiLayer::formatTime(40));
    EXPECT_NE(run->getHud()->getBonusTimeLabel()->string().find("28"), std::string::npos)
        << run->getHud()->getBonusTimeLabel()->string();
    EXPECT_EQ(pickupBody(SimpleLevel::kClockTag), nullptr);
}

TEST_F(Pickups, StarsAreKeptForEverAndNeverCollectedTwice) {
    progress().addStarsToActiveLevel({0});
    TestLevel* run = startRun();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(dressedStarNumbers(*run), (std::vector<int>{1, 2})) << "star 0 was collected in an earlier run";
    b2Body* star = nullptr;
    for (b2Body* b = run->getWorld()->GetBodyList(); b; b = b->GetNext()) {
        auto* sprite = reinterpret_cast<PhysicSprite*>(b->GetUserData().pointer);
        if (sprite && sprite->tag() == Star::kTag && static_cast<Star*>(sprite)->getID() == 2) star = b;
    }
    ASSERT_NE(star, nullptr);
    bringToChassis(star);
    frames(2);
    EXPECT_EQ(run->getCollectedStarIds(), (std::vector<int>{2}));
    EXPECT_EQ(run->getStarsCollected(), 1);
    leaveRun();
    const std::string stored = progress().getStarsOnActiveLevel();
    ASSERT_GE(stored.size(), 3u);
    EXPECT_EQ(stored.substr(0, 3), "101");

    TestLevel* again = startRun();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(dressedStarNumbers(*again), (std::vector<int>{1}));
}

TEST_F(Pickups, AirTimePaysFiftyThenAHundredMoreAndStopsOnLanding) {
    TestLevel* run = startRun();
    ASSERT_NE(run, nullptr);
    seconds(0.5f);  // settle on the springs
    ASSERT_FALSE(run->getVehicle()->getInAir());
    moveVehicle(*run->getVehicle(), 0.f, 40.f);
    frames(2);
    EXPECT_TRUE(run->getVehicle()->getInAir());
    EXPECT_TRUE(run->isScheduled("updateAirTime"));
    seconds(1.f);
    EXPECT_EQ(run->getJumpBonus(), 50);
    seconds(1.f);
    EXPECT_EQ(run->getJumpBonus(), 150);
    EXPECT_EQ(run->getRunCoins(), 150);
    EXPECT_EQ(run->getAirSecondsTotal(), 2);
    EXPECT_EQ(run->getJumpCounter(), 4);
    seconds(2.f);  // lands after about 2.8 s
    EXPECT_FALSE(run->getVehicle()->getInAir());
    EXPECT_FALSE(run->isScheduled("updateAirTime"));
    const int paid = run->getRunCoins();
    seconds(1.5f);
    EXPECT_EQ(run->getRunCoins(), paid) << "nothing is paid on the ground";
}

// The air sensor covers the chassis' lower half; a wheel that reaches past the chassis' end, or the hull
// above the sensor, can touch the ground while the sensor touches nothing (the monster truck riding down a
// slope nose first on its front wheel did). The vehicle hangs without gravity in front of a post that
// touches just that part: nothing of that is a jump.
TEST_F(Pickups, NoJumpIsPaidWhileAWheelOrTheChassisTouchesWithTheAirSensorFree) {
    enum class Touch { Nothing, FrontWheel, FrontWheelOnAPlank, Hull };
    struct Case {
        Touch touch;
        uintptr_t code;  // of the post
        int bonus;       // after 2 s
    };
    for (const Case& c : {Case{Touch::Nothing, 0, 150}, Case{Touch::FrontWheel, SimpleLevel::kGroundCode, 0},
                          Case{Touch::FrontWheelOnAPlank, SimpleLevel::kBridgePlankCode, 0},
                          Case{Touch::Hull, SimpleLevel::kGroundCode, 0}}) {
        const int which = static_cast<int>(c.touch);
        TestLevel* run = startRun(Vehicle::VEHICLE_MONSTER_TRUCK);
        ASSERT_NE(run, nullptr);
        Vehicle& truck = *run->getVehicle();
        seconds(0.5f);  // settle on the springs
        ASSERT_FALSE(truck.getInAir());
        run->getWorld()->SetGravity(b2Vec2(0.f, 0.f));
        moveVehicle(truck, 0.f, 5.f);
        seconds(0.5f);  // the springs relax without their load
        moveVehicle(truck, 0.f, 0.f);

        // A post 1 cm into the part it touches, in the chassis' frame: against the front of the front wheel,
        // or against the hull's rear end between the sensor's top (half the hull's height) and the hull's top.
        b2Vec2 post, half(0.1f, 0.1f);
        const b2Body& chassis = *truck.getBody();
        if (c.touch == Touch::Hull) {
            const b2Fixture* hull = truck.getLoader().getFixtureByName("car_body_fx");
            ASSERT_NE(hull, nullptr);
            const auto& shape = *static_cast<const b2PolygonShape*>(hull->GetShape());
            float rear = shape.m_vertices[0].x, top = shape.m_vertices[0].y, bottom = top;
            for (int i = 1; i < shape.m_count; ++i) {
                rear = std::min(rear, shape.m_vertices[i].x);
                top = std::max(top, shape.m_vertices[i].y);
                bottom = std::min(bottom, shape.m_vertices[i].y);
            }
            const float sensorTop = (top + bottom) / 2.f;
            half.y = (top - sensorTop) / 4.f;
            post = b2Vec2(rear - half.x + 0.01f, (top + sensorTop) / 2.f);
        } else {
            const b2Body& wheel = *truck.getFrontWheel();
            const float r = wheel.GetFixtureList()->GetShape()->m_radius;
            post = chassis.GetLocalPoint(wheel.GetPosition()) + b2Vec2(r + half.x - 0.01f, 0.f);
        }
        if (c.touch != Touch::Nothing) {
            b2BodyDef def;
            def.position = chassis.GetWorldPoint(post);
            def.angle = chassis.GetAngle();
            b2PolygonShape box;
            box.SetAsBox(half.x, half.y);
            b2Fixture* fixture = run->getWorld()->CreateBody(&def)->CreateFixture(&box, 0.f);
            fixture->GetUserData().pointer = c.code;
        }
        for (int frame = 0; frame < 96; ++frame) {  // held still, as the ground would hold it
            moveVehicle(truck, 0.f, 0.f);
            frames(1);
        }
        EXPECT_TRUE(truck.getInAir()) << which << ": the post must not reach the air sensor";
        EXPECT_EQ(run->getJumpBonus(), c.bonus) << which;
        EXPECT_EQ(run->getRunCoins(), c.bonus) << which;
        EXPECT_EQ(run->getAirSecondsTotal(), c.bonus ? 2 : 0) << which;
        EXPECT_EQ(run->isScheduled("updateAirTime"), c.bonus != 0) << which;
        leaveRun();
    }
}

TEST_F(Pickups, AWheelOnABridgePlankRaisesNoDustWhileOneOnTheGroundDoes) {
    TestLevel* run = startRun();
    ASSERT_NE(run, nullptr);
    Vehicle& jeep = *run->getVehicle();
    b2Body* plank = pickupBody(SimpleLevel::kBridgePlankTag);
    ASSERT_NE(plank, nullptr);
    // The plank under the rear wheel only, its top 0.2 m above the ground.
    plank->SetTransform(b2Vec2(jeep.getRearWheel()->GetPosition().x, 0.1f), 0.f);
    moveVehicle(jeep, 0.f, 0.3f);
    seconds(1.f);
    const VehicleState state = jeep.state();
    EXPECT_FALSE(state.inAir);
    EXPECT_FALSE(state.rearWheelOnGround) << "a plank is no ground for dust";
    EXPECT_TRUE(state.frontWheelOnGround);
    EXPECT_FALSE(run->isFinished());
}

}  // namespace
}  // namespace leveltest

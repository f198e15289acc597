// What a player feels, measured on flat ground and on a slope: every kind drives, brakes, reverses and
// stands still, and a better engine makes it faster and a better climber. Prints the measured figures.
#include "tests/game/vehicles/VehicleTestSupport.h"

#include "game/catalogue/VehicleCatalogue.h"
#include <cstdio>

namespace vehicletest {
namespace {

struct Drive {
    float topSpeed = 0.f;   // m/s
    float distance = 0.f;   // m
    float climbed = 0.f;    // m above the start
    float wheelSpin = 0.f;  // fastest forward turn of the rear wheel, rad/s
};

class DrivingBehaviour : public VehicleTest {
protected:
    // How far the front wheel is off the ground made by makeWorld.
    static float frontClearance(const Vehicle& v, float slopeDegrees) {
        const b2Body* wheel = v.getFrontWheel();
        const b2Vec2 p = wheel->GetPosition();
        const float ground = p.x > 30.f ? (p.x - 30.f) * std::tan(slopeDegrees * b2_pi / 180.f) : 0.f;
        return p.y - wheel->GetFixtureList()->GetShape()->m_radius - ground;
    }

    // Full throttle from a standing start for the given time, lifting off the pedal, as a player does,
    // while a wheelie raises the front wheel more than a hand's breadth.
    Drive accelerateFor(int id, int engineLevel, float seconds, float slopeDegrees) {
        engine::KeyValueStore::openShared(":memory:");
        makeWorld(slopeDegrees);
        Vehicle* v = makeRun(id, {engineLevel, 0, 0, 0});
        Drive d;
        if (!v) return d;
        settle(*v);
        const b2Vec2 start = v->getBody()->GetPosition();
        for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) {
            v->setAccelerate(frontClearance(*v, slopeDegrees) < 0.15f);
            frames(*v, 1);
            d.topSpeed = std::max(d.topSpeed, v->getBody()->GetLinearVelocity().x);
            d.climbed = std::max(d.climbed, v->getBody()->GetPosition().y - start.y);
            d.wheelSpin = std::max(d.wheelSpin, -v->getRearWheel()->GetAngularVelocity());
        }
        d.distance = v->getBody()->GetPosition().x - start.x;
        vehicles.clear();
        return d;
    }
    void settle(Vehicle& v) { frames(v, 60); }
};

TEST_F(DrivingBehaviour, EveryKindStandsStillOnFlatGround) {
    for (int id = 0; id < vehicle_catalogue::kKindCount; ++id) {
        SCOPED_TRACE(baseName(id));
        makeWorld();
        Vehicle* v = makeRun(id);
        ASSERT_NE(v, nullptr);
        const b2Vec2 start = v->getBody()->GetPosition();
        frames(*v, 180);
        EXPECT_LT(std::abs(v->getBody()->GetAngle()), 0.05f);
        EXPECT_LT(std::abs(v->getBody()->GetPosition().x - start.x), 0.2f);
        EXPECT_LT(std::abs(v->getBody()->GetLinearVelocity().x), 0.05f);
        EXPECT_GT(v->getBody()->GetPosition().y, 0.f) << "above the ground";
        vehicles.clear();
    }
}

TEST_F(DrivingBehaviour, EveryKindDrivesBrakesAndReverses) {
    for (int id = 0; id < vehicle_catalogue::kKindCount; ++id) {
        SCOPED_TRACE(baseName(id));
        makeWorld();
        Vehicle* v = makeRun(id);
        ASSERT_NE(v, nullptr);
        settle(*v);
        const float x0 = v->getBody()->GetPosition().x;
        v->setAccelerate(true);
        frames(*v, 120);
        const float cruising = v->getBody()->GetLinearVelocity().x;
        EXPECT_GT(cruising, 3.f);
        EXPECT_GT(v->getBody()->GetPosition().x - x0, 3.f);

        v->setAccelerate(false);
        v->setBrake(true);
        frames(*v, 20);
        EXPECT_LT(v->getBody()->GetLinearVelocity().x, cruising) << "brakes";
        float slowest = 1e9f;
        for (int i = 0; i < 600 && slowest > -1.f; ++i) {
            frames(*v, 1);
            slowest = std::min(slowest, v->getBody()->GetLinearVelocity().x);
        }
        EXPECT_LT(slowest, -1.f) << "stops, then reverses";
        EXPECT_LT(std::abs(v->getBody()->GetAngle()), 0.6f) << "still on its wheels";
        vehicles.clear();
    }
}

TEST_F(DrivingBehaviour, TopSpeedAndClimbingGrowWithTheEngine) {
    // Box2D turns a body by at most a quarter turn per step, so at 60 steps a second no wheel spins faster
    // than about 94 rad/s whatever its motor asks: the last column shows where that caps the top speed.
    std::printf("%-8s %12s %12s %12s %12s %14s\n", "kind", "top v L0", "top v L15", "climb L0", "climb L15",
                "wheel L0/L15");
    for (int id = 0; id < vehicle_catalogue::kKindCount; ++id) {
        SCOPED_TRACE(baseName(id));
        const Drive flat0 = accelerateFor(id, 0, 20.f, 0.f);
        const Drive flat15 = accelerateFor(id, 15, 20.f, 0.f);
        const Drive hill0 = accelerateFor(id, 0, 8.f, 30.f);
        const Drive hill15 = accelerateFor(id, 15, 8.f, 30.f);
        std::printf("%-8s %8.2f m/s %8.2f m/s %10.2f m %10.2f m %7.1f/%.1f\n", baseName(id), flat0.topSpeed,
                    flat15.topSpeed, hill0.climbed, hill15.climbed, flat0.wheelSpin, flat15.wheelSpin);
        EXPECT_GT(flat0.topSpeed, 3.f);
        EXPECT_GT(flat15.topSpeed, flat0.topSpeed);
        EXPECT_GT(flat15.distance, flat0.distance);
        EXPECT_GT(hill15.climbed, hill0.climbed);
    }
}

}  // namespace
}  // namespace vehicletest

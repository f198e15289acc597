// Physical checks of the generated scenes with Box2D itself: vehicles settle where the game puts them, the
// ground chains hold what rolls on them, and a driver reaches every clock in time.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/catalogue/LandscapeCatalogue.h"
#include "game/catalogue/VehicleCatalogue.h"
#include "tools/scenegen/SceneFile.h"

namespace {

using scenegen::SceneFile;

const std::string kAssets = RF_ASSETS_DIR;
const std::vector<std::string> kVehicles = vehicle_catalogue::baseNames();
const std::vector<std::string> kLandscapes = landscape_catalogue::chunkBases();
constexpr float kStep = 1.0f / 60.0f;
// Filter category bits; touches takes them combined, so ground or plank is 0x0009.
constexpr std::uint16_t kGroundCategory = 0x0001;
constexpr std::uint16_t kPlankCategory = 0x0008;

void step(b2World& world, int steps) {
    for (int i = 0; i < steps; ++i) {
        world.Step(kStep, 8, 3);
    }
}

// Height of the ground chains under x, or NAN where no chain covers x.
float groundHeight(const SceneFile& scene, float x) {
    // The scene must contain a ground_body. Going through world points keeps the answer right for
    // chunks loaded with an offset.
    b2Body* ground = scene.body("ground_body");
    for (b2Fixture* f = ground->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        if (f->GetType() != b2Shape::e_chain) {
            continue;
        }
        auto* chain = static_cast<b2ChainShape*>(f->GetShape());
        for (int i = 0; i + 1 < chain->m_count; ++i) {
            b2Vec2 a = ground->GetWorldPoint(chain->m_vertices[i]);
            b2Vec2 b = ground->GetWorldPoint(chain->m_vertices[i + 1]);
            if (a.x > b.x) {
                std::swap(a, b);
            }
            // Vertical segments are passed over, which also keeps the divisor below from being
            // zero.
            if (a.x <= x && x <= b.x && b.x > a.x) {
                // Linear interpolation: between (10, 2) and (20, 7), x = 14 gives 2 + 5 * 4 / 10 =
                // 4. The first segment found that covers x decides.
                return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
            }
        }
    }
    return NAN;
}

// Looks through the contacts of the fixture's whole body and picks those with this fixture on
// either side. Sensors work too, since Box2D reports their overlap as touching. Contacts are
// refreshed by world.Step, so the answer describes the last step.
bool touches(b2Fixture* fixture, std::uint16_t categories) {
    for (b2ContactEdge* e = fixture->GetBody()->GetContactList(); e != nullptr; e = e->next) {
        b2Contact* c = e->contact;
        if (!c->IsTouching()) {
            continue;
        }
        b2Fixture* other = nullptr;
        if (c->GetFixtureA() == fixture) {
            other = c->GetFixtureB();
        } else if (c->GetFixtureB() == fixture) {
            other = c->GetFixtureA();
        }
        if (other != nullptr && (other->GetFilterData().categoryBits & categories) != 0) {
            return true;
        }
    }
    return false;
}

// The game's dressing of a chunk: ground, planks and pickups become active.
void activateChunk(const SceneFile& chunk) {
    // A disabled body takes no part in collisions, so call this before the first step; otherwise
    // things would fall through a ground stored as inactive.
    chunk.body("ground_body")->SetEnabled(true);
    for (b2Body* plank : chunk.bodies("bridge_part")) {
        plank->SetEnabled(true);
    }
    for (b2Body* clock : chunk.bodies("timeAdder")) {
        clock->SetEnabled(true);
    }
}

// Finds one vehicle's parts by name. The prefix is empty for a vehicle's own file and the kind's
// name plus an underscore in the menu scene, where the kinds share one file.
struct Vehicle {
    SceneFile scene;
    std::string prefix;
    b2Body* chassis() const { return scene.body(prefix + "car_body"); }
    std::vector<b2Body*> wheels() const {
        std::vector<b2Body*> out;
        for (const char* role : {"rear_wheel", "front_wheel", "middle_wheel"}) {
            if (b2Body* b = scene.body(prefix + role)) {
                out.push_back(b);
            }
        }
        return out;
    }
};

// Whether the vehicle rests on the ground: level, still, every wheel on the chain, the air sensor down and no
// crash sensor touching anything.
void expectStanding(const Vehicle& v, const SceneFile& ground, const std::string& what) {
    b2Body* chassis = v.chassis();
    ASSERT_NE(chassis, nullptr) << what;
    EXPECT_LT(std::fabs(chassis->GetAngle()), 0.05f) << what << " tips";
    EXPECT_LT(chassis->GetLinearVelocity().Length(), 0.05f) << what << " still moves";
    for (b2Body* wheel : v.wheels()) {
        // The first fixture in the wheel's list must be its circle, because its radius is taken as
        // the wheel's.
        const float r = wheel->GetFixtureList()->GetShape()->m_radius;
        // Height of the wheel's lowest point above the chain: centre at 1.42, radius 0.4 and
        // ground at 1.0 give 0.02, which passes. Off the chain the gap is NAN, and EXPECT_NEAR
        // fails on it.
        const float gap = wheel->GetPosition().y - r - groundHeight(ground, wheel->GetPosition().x);
        EXPECT_NEAR(gap, 0.0f, 0.03f) << what << " wheel at x " << wheel->GetPosition().x;
    }
    b2Fixture* air = v.scene.fixture(v.prefix + "air_sensor");
    ASSERT_NE(air, nullptr) << what;
    EXPECT_TRUE(touches(air, kGroundCategory)) << what << " air sensor off the ground";
    for (b2Fixture* crash : v.scene.fixtures(v.prefix + "explode_sensor")) {
        EXPECT_FALSE(touches(crash, 0xFFFF)) << what << " crash sensor touches";
    }
}

TEST(VehicleScenes, MassDataInTheFileIsWhatTheFixturesWeighWithTheChassisMassLow) {
    for (const std::string& kind : kVehicles) {
        b2World world(b2Vec2(0, -10));
        Vehicle v;
        std::string error;
        ASSERT_TRUE(v.scene.load(kAssets + "/cars/" + kind + ".json", world, 0, &error)) << error;
        for (b2Body* body : v.scene.allBodies()) {
            b2MassData file;
            // Read before ResetMassData, which replaces the loaded values with ones computed from
            // shapes and densities.
            body->GetMassData(&file);
            body->ResetMassData();
            b2MassData computed;
            body->GetMassData(&computed);
            EXPECT_NEAR(file.mass, computed.mass, 1e-3f * computed.mass) << kind;
            // The same inertia about the centre of mass, wherever the file puts that centre.
            const float fileAtCentre = file.I - file.mass * b2Dot(file.center, file.center);
            // GetMassData returns inertia about the body origin, so mass times squared distance is
            // taken off: I = 5, mass 2 and centre (1, 0) leave 3. Without that, a lowered chassis
            // centre would show up as a difference in inertia.
            const float computedAtCentre = computed.I - computed.mass * b2Dot(computed.center, computed.center);
            EXPECT_NEAR(fileAtCentre, computedAtCentre, 1e-3f * computedAtCentre + 1e-4f) << kind;
            if (body == v.chassis()) {
                // engine and axles sit low: the chassis' mass lies below the middle of its outline
                EXPECT_LT(file.center.y, computed.center.y - 0.1f) << kind;
            } else {
                EXPECT_NEAR((file.center - computed.center).Length(), 0.0f, 1e-4f) << kind;
            }
        }
    }
}

TEST(VehicleScenes, EveryVehicleSettlesAtTheStartOfEveryLandscape) {
    for (const std::string& land : kLandscapes) {
        for (const std::string& kind : kVehicles) {
            SCOPED_TRACE(land + " " + kind);
            SceneFile chunk;
            std::string error;
            b2World world(b2Vec2(0, -10));
            ASSERT_TRUE(chunk.load(kAssets + "/levels/" + land + "_0.json", world, 0, &error)) << error;
            // The file's own gravity is known only after loading, so it replaces the provisional
            // one here, before the first step.
            world.SetGravity(chunk.gravity());
            activateChunk(chunk);
            Vehicle v;
            ASSERT_TRUE(v.scene.load(kAssets + "/cars/" + kind + ".json", world, 0, &error)) << error;
            step(world, 240);
            expectStanding(v, chunk, land + " " + kind);
        }
    }
}

TEST(ShowcaseScene, EightVehiclesStandOnTheGroundLeftOfTheMiddle) {
    SceneFile menu;
    std::string error;
    b2World world(b2Vec2(0, -10));
    ASSERT_TRUE(menu.load(kAssets + "/levels/menu.json", world, 0, &error)) << error;
    world.SetGravity(menu.gravity());
    // activateChunk is not called here, so the menu file itself must store its ground as active.
    step(world, 240);
    for (const std::string& kind : kVehicles) {
        // Copies the scene's tables, not its bodies: each Vehicle looks into the same world under
        // another name prefix.
        Vehicle v{menu, kind + "_"};
        expectStanding(v, menu, "menu " + kind);
        // the garage drives each one in from the left until it reaches the middle of a 480-point screen
        EXPECT_LT(v.chassis()->GetPosition().x + 2.0f, 0.0f) << kind << " is not off screen on the left";
    }
}

TEST(LandscapeChains, BallsRollingAlongEveryChunkStayOnTheGround) {
    for (const std::string& land : kLandscapes) {
        for (int file = 0; file < 5; ++file) {
            const std::string name = land + "_" + std::to_string(file);
            SceneFile chunk;
            std::string error;
            b2World world(b2Vec2(0, -10));
            ASSERT_TRUE(chunk.load(kAssets + "/levels/" + name + ".json", world, 0, &error)) << error;
            world.SetGravity(chunk.gravity());
            activateChunk(chunk);
            std::vector<b2Body*> balls;
            constexpr float r = 0.3f;
            // Forty balls, from x 5 to 980, start 1 m over the chain. The chain must cover these
            // points, or the start height would be NAN.
            for (float x = 5; x < 990; x += 25) {
                b2BodyDef def;
                def.type = b2_dynamicBody;
                def.position.Set(x, groundHeight(chunk, x) + 1.0f);
                def.linearVelocity.Set(14.0f, 0.0f);
                // At 14 m/s a ball moves about 0.23 m per step, not much less than its 0.3 m
                // radius, so continuous collision is requested.
                def.bullet = true;
                b2Body* ball = world.CreateBody(&def);
                b2CircleShape circle;
                circle.m_radius = r;
                b2FixtureDef fd;
                fd.shape = &circle;
                fd.density = 2.0f;
                fd.friction = 0.4f;
                fd.filter.groupIndex = -1;  // balls pass through each other
                ball->CreateFixture(&fd);
                balls.push_back(ball);
            }
            float worst = 0;
            float worstX = 0;
            for (int i = 0; i < 300; ++i) {
                world.Step(kStep, 8, 3);
                for (b2Body* ball : balls) {
                    const b2Vec2 p = ball->GetPosition();
                    // How far the ball's lowest point is under the chain: ground 2.0, radius 0.3
                    // and centre 2.25 give 0.05. Balls that have rolled past the chain give NAN
                    // and are left out.
                    const float below = groundHeight(chunk, p.x) + r - p.y;
                    if (!std::isnan(below) && below > worst) {
                        worst = below;
                        worstX = p.x;
                    }
                }
            }
            // landing from a jump a ball dents the chain by a few centimetres; one on the wrong side sinks away
            EXPECT_LT(worst, 0.1f) << name << ": a ball sank " << worst << " m at x " << worstX;
            for (b2Body* ball : balls) {
                const b2Vec2 p = ball->GetPosition();
                const float below = groundHeight(chunk, p.x) + r - p.y;
                // A comparison with NAN is false, so a ball that has left the chain passes here;
                // EXPECT_LT would fail for it.
                EXPECT_FALSE(below > 0.02f) << name << ": a ball ended " << below << " m in the ground at x " << p.x;
            }
        }
    }
}

// Drives a vehicle with the game's drive rules (rear torque T, front T x share, motor speed -speed while the
// right pedal is held; rotation in the air) and a careful driver: full throttle on the ground, easing off in
// a wheelie, levelling the vehicle in the air.
struct DriveResult {
    float distance = 0;
    float longestWait = 0;  // longest time between two clocks (or the start and the first clock)
    int clocks = 0;
    bool crashed = false;
};

// What the game's drive rules take from one kind's tuning with every upgrade line at one level (base + level x
// step).
struct Pedal {
    // pedalAt fills these by position, so the order here must match its return statement.
    float torque, speed, share, friction, airSpin;
};

// Level 0 gives the base values. With a base torque of 100 and 4 per level, level 15 gives 160;
// airSpin has no upgrade step.
Pedal pedalAt(const VehicleKind& kind, int level) {
    const VehicleTuning& t = kind.tuning;
    const float l = static_cast<float>(level);
    return {t.baseTorque + l * t.torquePerLevel, t.baseSpeed + l * t.speedPerLevel,
            t.frontShareBase + l * t.frontSharePerLevel, t.baseFriction + l * t.frictionPerLevel, t.airSpin};
}

// Each frame reads the state left by the last step, chooses the pedals, sets the motors, steps,
// then looks for crashes and clocks. The drive ends on a crash, after 40 s without a clock, past
// untilX or when seconds run out. If a scene fails to load, the test is marked failed and an
// all-zero result returned.
DriveResult drive(const std::string& land, const std::string& kind, float torque, float speed, float share,
                  float friction, float seconds, float untilX, float airSpin = 1.0f) {
    b2World world(b2Vec2(0, -10));
    std::vector<std::unique_ptr<SceneFile>> chunks;
    std::string error;
    // Six chunks at 1000 m spacing, the sixth being file 0 again because c % 5 wraps, which leaves
    // road beyond the cycle of five.
    for (int c = 0; c < 6; ++c) {
        auto chunk = std::make_unique<SceneFile>();
        if (!chunk->load(kAssets + "/levels/" + land + "_" + std::to_string(c % 5) + ".json", world, 1000.0f * c,
                         &error)) {
            ADD_FAILURE() << error;
            return {};
        }
        world.SetGravity(chunk->gravity());
        activateChunk(*chunk);
        chunks.push_back(std::move(chunk));
    }
    Vehicle v;
    if (!v.scene.load(kAssets + "/cars/" + kind + ".json", world, 0, &error)) {
        ADD_FAILURE() << error;
        return {};
    }
    for (const char* fx : {"rear_wheel_fx", "front_wheel_fx", "middle_wheel_fx"}) {
        if (b2Fixture* f = v.scene.fixture(fx)) {
            // Set before the first step, because Box2D stores the mixed friction when a contact is
            // created and a later change would miss existing contacts.
            f->SetFriction(friction);
        }
    }
    // The casts are unchecked, so these names must belong to wheel joints. A missing joint stays
    // null and is skipped when the motors are set.
    auto* rear = static_cast<b2WheelJoint*>(v.scene.joint("rear_drivejoint"));
    auto* front = static_cast<b2WheelJoint*>(v.scene.joint("front_drivejoint"));
    auto* middle = static_cast<b2WheelJoint*>(v.scene.joint("middle_drivejoint"));
    b2Body* chassis = v.chassis();
    b2Fixture* air = v.scene.fixture("air_sensor");
    std::vector<b2Fixture*> crash = v.scene.fixtures("explode_sensor");
    std::set<b2Body*> clocks;
    for (const auto& chunk : chunks) {
        for (b2Body* clock : chunk->bodies("timeAdder")) {
            clocks.insert(clock);
        }
    }
    DriveResult result;
    float lastClock = 0;
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
        const float t = frame * kStep;
        const bool inAir = !touches(air, kGroundCategory | kPlankCategory);
        // Wraps the accumulated rotation to -pi..pi, so that after a full flip 6.4 rad reads as
        // about 0.12 and the levelling does not unwind the turn.
        const float angle = std::remainder(chassis->GetAngle(), 2.0f * b2_pi);
        const b2Vec2 at = chassis->GetPosition();
        // Picks the chunk by distance, so x 2350 gives index 2, and clamps at both ends of the
        // road.
        const SceneFile& under =
            *chunks[std::min<std::size_t>(chunks.size() - 1, static_cast<std::size_t>(std::max(0.0f, at.x) / 1000.0f))];
        // Ground angle from the heights 1 m ahead and 1 m behind: a rise of 1 m over these 2 m
        // gives about 0.46 rad. It is NAN when either sample misses this chunk's chain, and the
        // throttle then stays on.
        const float slope = std::atan((groundHeight(under, at.x + 1.0f) - groundHeight(under, at.x - 1.0f)) / 2.0f);
        // The nose is measured against the slope, so a steep climb is not taken for a wheelie.
        bool gas = !inAir && (std::isnan(slope) || angle - slope < 0.45f);
        bool brake = false;
        if (inAir) {
            // Between -0.25 and 0.25 rad neither pedal is held and the vehicle keeps the rotation
            // it has. The brake is used only in the air.
            gas = angle < -0.25f;
            brake = angle > 0.25f;
        }
        float rearTorque = 5, frontTorque = 5, motor = 0;
        if (brake) {
            // A positive angle is nose up for a vehicle heading right, so the brake turns it
            // clockwise and the throttle the other way.
            chassis->SetAngularVelocity(-airSpin);
            rearTorque = 40;
            frontTorque = 100;
        } else if (gas) {
            if (inAir) {
                chassis->SetAngularVelocity(airSpin);
            }
            rearTorque = torque;
            frontTorque = torque * share;
            motor = -speed;
        }
        for (b2WheelJoint* j : {rear, front, middle}) {
            if (j != nullptr) {
                j->EnableMotor(true);
                // The middle wheel, where there is one, gets the rear torque.
                j->SetMaxMotorTorque(j == front ? frontTorque : rearTorque);
                j->SetMotorSpeed(motor);
            }
        }
        world.Step(kStep, 8, 3);
        for (b2Fixture* f : crash) {
            if (touches(f, kGroundCategory | kPlankCategory)) {
                result.crashed = true;
            }
        }
        // Disabling the clock destroys its contacts, including e, so the loop must end there. At
        // most one clock is taken per frame, and a disabled one is not counted again.
        for (b2ContactEdge* e = chassis->GetContactList(); e != nullptr; e = e->next) {
            b2Body* other = e->other;
            if (e->contact->IsTouching() && other->IsEnabled() && clocks.count(other) != 0) {
                result.longestWait = std::max(result.longestWait, t - lastClock);
                lastClock = t;
                ++result.clocks;
                other->SetEnabled(false);
                break;
            }
        }
        result.distance = chassis->GetPosition().x;
        if (std::getenv("RF_DRIVE_TRACE") != nullptr && frame % 120 == 0) {
            std::printf("  t %5.1f x %7.1f y %6.1f v %5.1f angle %5.2f air %d\n", t, chassis->GetPosition().x,
                        chassis->GetPosition().y, chassis->GetLinearVelocity().x, angle, inAir ? 1 : 0);
        }
        if (result.crashed || t - lastClock > 40.0f || result.distance > untilX) {
            // The stretch since the last clock counts too, so a timeout shows as a wait just over
            // 40 s.
            result.longestWait = std::max(result.longestWait, t - lastClock);
            break;
        }
    }
    return result;
}

TEST(LandscapeDrive, ANewJeepDrivenWellRunsOutOfTimeWithinTheCycleAndAnUpgradedOneGoesFurther) {
    // The vehicle every player starts with, at upgrade level 0, driven well: it reaches the clocks of the first
    // kilometre and a half, and the clocks, sparser along the cycle of five chunks, beat it before the cycle
    // ends. The fully upgraded jeep goes further.
    const VehicleKind& jeep = vehicle_catalogue::kind(0);
    const Pedal fresh = pedalAt(jeep, 0);
    const Pedal upgraded = pedalAt(jeep, 15);
    for (const std::string& land : kLandscapes) {
        // The limit of 5300 m lies 300 m into the repeated chunk, past the 5000 m cycle.
        const DriveResult start = drive(land, jeep.baseName, fresh.torque, fresh.speed, fresh.share, fresh.friction,
                                        900.0f, 5300.0f, fresh.airSpin);
        const DriveResult top = drive(land, jeep.baseName, upgraded.torque, upgraded.speed, upgraded.share,
                                      upgraded.friction, 900.0f, 5300.0f, upgraded.airSpin);
        std::printf(
            "%-12s new jeep: %6.0f m, %2d clocks, longest wait %4.1f s%s | upgraded jeep flat out: %6.0f m, "
            "%2d clocks, longest wait %4.1f s%s\n",
            land.c_str(), start.distance, start.clocks, start.longestWait, start.crashed ? ", crashed" : "",
            top.distance, top.clocks, top.longestWait, top.crashed ? ", crashed" : "");
        EXPECT_FALSE(start.crashed) << land;
        EXPECT_GT(start.distance, 1500.0f) << land;
        // Staying below the limit without a crash means that the jeep ran out of clocks or of its
        // 900 s.
        EXPECT_LT(start.distance, 5300.0f) << land;
        EXPECT_GT(top.distance, start.distance) << land;
    }
}

TEST(LandscapeDrive, FiguresOfEveryKindAtLevelZero) {
    // Any value of the variable switches the test on. It has no expectations of its own and fails
    // only if drive cannot load a scene.
    if (std::getenv("RF_DRIVE_ALL") == nullptr) {
        GTEST_SKIP() << "set RF_DRIVE_ALL=1 to print how far every kind gets";
    }
    for (const std::string& land : kLandscapes) {
        for (int id = 0; id < vehicle_catalogue::kKindCount; ++id) {
            const VehicleKind& kind = vehicle_catalogue::kind(id);
            const Pedal k = pedalAt(kind, 0);
            const DriveResult r = drive(land, kind.baseName, k.torque, k.speed, k.share, k.friction, 600.0f, 5300.0f,
                                        k.airSpin);
            std::printf("%-12s %-8s %6.0f m, %2d clocks, longest wait %4.1f s%s\n", land.c_str(), kind.baseName,
                        r.distance, r.clocks, r.longestWait, r.crashed ? ", crashed" : "");
        }
    }
}

}  // namespace

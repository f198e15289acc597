// Building vehicles from scene files: pictures and codes, the showcase variant, the crash, and refusing
// scenes that lack what a vehicle needs without leaving anything behind.
#include "tests/game/vehicles/VehicleTestSupport.h"

#include <json/json.h>

#include <fstream>

#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteBatch.h"
#include "game/catalogue/VehicleCatalogue.h"
#include "game/scene/PhysicSprite.h"
#include "game/vehicles/Buggy.h"
#include "game/vehicles/SuperCar.h"
#include "game/vehicles/Truck.h"

namespace vehicletest {
namespace {

namespace fs = std::filesystem;

// Box2D keeps a body's user data as a plain integer, so the sprite's address is cast back from it.
// The result is meaningful only for a body whose user data holds a PhysicSprite address; a zero
// there comes back as null.
PhysicSprite* spriteOf(const b2Body* body) {
    return reinterpret_cast<PhysicSprite*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

// Checks the link between a body and its picture from both ends: the body's user data must lead to
// the sprite and the sprite's getBody back to the body. The ASSERT lines leave only this helper,
// so after a null the calling test carries on with its next check.
void expectBound(const b2Body* body, const PhysicSprite* sprite, int tag, int z) {
    ASSERT_NE(body, nullptr);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(spriteOf(body), sprite);
    EXPECT_EQ(sprite->getBody(), body);
    EXPECT_EQ(sprite->tag(), tag);
    EXPECT_EQ(sprite->zOrder(), z);
    // The picture stands at 32 pixels to the metre, so a body at x = 2 m must have its sprite at x
    // = 64.
    EXPECT_FLOAT_EQ(sprite->position().x, body->GetPosition().x * 32.f);
    EXPECT_FLOAT_EQ(sprite->position().y, body->GetPosition().y * 32.f);
    // The body's angle is in radians and the sprite's rotation in degrees with the opposite sign:
    // 0.5 rad on the body is about -28.65 on the sprite.
    EXPECT_FLOAT_EQ(sprite->rotation(), -body->GetAngle() * 57.29578f);
    EXPECT_TRUE(body->IsEnabled());
}

// Each kind gets a world of its own, so its bodies never meet those of the kind before it.
// SCOPED_TRACE puts the kind's name into a failure message, without which a failure inside the
// loop would not tell which vehicle it concerns.
TEST_F(VehicleTest, EveryKindIsDressedWithItsPicturesAndCodes) {
    for (int id = 0; id < vehicle_catalogue::kKindCount; ++id) {
        SCOPED_TRACE(baseName(id));
        makeWorld();
        Vehicle* v = makeRun(id);
        ASSERT_NE(v, nullptr);
        const std::string base = baseName(id);
        expectBound(v->getBody(), v->getBodySprite(), Vehicle::kChassisTag, 1);
        expectBound(v->getFrontWheel(), v->getFrontWheelSprite(), Vehicle::kFrontWheelTag, 0);
        expectBound(v->getRearWheel(), v->getRearWheelSprite(), Vehicle::kRearWheelTag, 0);
        auto& frames = engine::SpriteFrameCache::shared();
        EXPECT_EQ(v->getBodySprite()->spriteFrame(), frames.getSpriteFrame(base + "_body.png"));
        // This kind uses a single wheel picture for both axles, while the other kinds have
        // separate "_wheel_f" and "_wheel_b" frames.
        const bool oneWheel = id == Vehicle::VEHICLE_SUPER;
        EXPECT_EQ(v->getFrontWheelSprite()->spriteFrame(),
                  frames.getSpriteFrame(base + (oneWheel ? "_wheel.png" : "_wheel_f.png")));
        EXPECT_EQ(v->getRearWheelSprite()->spriteFrame(),
                  frames.getSpriteFrame(base + (oneWheel ? "_wheel.png" : "_wheel_b.png")));

        // One batch on the cars sheet holds every picture; the extra bodies add one each.
        const bool extra = id == Vehicle::VEHICLE_TRUCK || id == Vehicle::VEHICLE_BUGGY || id == Vehicle::VEHICLE_QUAD;
        ASSERT_NE(v->getSpriteBatch(), nullptr);
        EXPECT_EQ(v->getSpriteBatch()->parent(), v);
        // Chassis and two wheels make three pictures; the truck's middle wheel or a rider's head
        // makes the fourth.
        EXPECT_EQ(v->getSpriteBatch()->childrenCount(), extra ? 4u : 3u);
        EXPECT_EQ(v->getAccelerateBatch()->childrenCount(), 2u);
        EXPECT_EQ(v->getBrakeBatch()->childrenCount(), 2u);
        EXPECT_EQ(v->getAccelerateBatch()->zOrder(), 2);

        const b2dJson& scene = v->getLoader();
        // The codes live in the fixtures' user data, beside the ground's code 2 from the test
        // support. Changing one here means changing what the vehicle code stores as well.
        EXPECT_EQ(scene.getFixtureByName("air_sensor")->GetUserData().pointer, 1u);
        EXPECT_EQ(scene.getFixtureByName("rear_wheel_fx")->GetUserData().pointer, 3u);
        EXPECT_EQ(scene.getFixtureByName("front_wheel_fx")->GetUserData().pointer, 4u);
        std::vector<b2Fixture*> sensors;
        // The name is looked up as a list, because getFixtureByName hands back a single fixture
        // while each one carrying this name has to hold code 10.
        scene.getFixturesByName("explode_sensor", sensors);
        for (b2Fixture* sensor : sensors) EXPECT_EQ(sensor->GetUserData().pointer, 10u);
        // The cast drops the fraction toward zero, so a chassis at 3.9 m gives 3 and one at -0.5 m
        // gives 0.
        EXPECT_EQ(v->getStartXPos(), static_cast<int>(v->getBody()->GetPosition().x));
        // The vehicles go while their world still exists, because the next makeWorld replaces that
        // world and destroys the bodies they point to.
        vehicles.clear();
    }
}

// The truck, the buggy and the quad are all built in one world here, since makeRun makes a world
// only when there is none. The static casts rely on the factory returning the matching class for
// each id.
TEST_F(VehicleTest, ExtraBodiesGetTheirPictures) {
    Truck* truck = static_cast<Truck*>(makeRun(Vehicle::VEHICLE_TRUCK));
    ASSERT_NE(truck, nullptr);
    expectBound(truck->getMiddleWheel(), truck->getMiddleWheelSprite(), Vehicle::kMiddleWheelTag, 0);
    EXPECT_EQ(truck->getMiddleWheelSprite()->spriteFrame(),
              engine::SpriteFrameCache::shared().getSpriteFrame("truck_wheel.png"));
    for (int id : {Vehicle::VEHICLE_BUGGY, Vehicle::VEHICLE_QUAD}) {
        auto* headed = static_cast<VehicleWithHead*>(makeRun(id));
        ASSERT_NE(headed, nullptr);
        expectBound(headed->getHeadBody(), headed->getHeadSprite(), Vehicle::kHeadTag, 1);
        EXPECT_EQ(headed->getHeadSprite()->spriteFrame(),
                  engine::SpriteFrameCache::shared().getSpriteFrame(std::string(baseName(id)) + "_head.png"));
    }
}

// A dynamic_cast gives null both for a null pointer and for an object of another class, so one
// check covers a failed creation and a wrong kind.
TEST_F(VehicleTest, TheFactoryMakesTheKindOfEachIdAndNothingElse) {
    Vehicle* super = vehicle_factory::create(Vehicle::VEHICLE_SUPER);
    ASSERT_NE(dynamic_cast<SuperCar*>(super), nullptr);
    EXPECT_NE(dynamic_cast<Truck*>(vehicle_factory::create(Vehicle::VEHICLE_TRUCK)), nullptr);
    // Ids run from 0 to 7, so 8 and -1 are the nearest values outside the range on either side.
    // Both the factory and the catalogue's find answer such an id with null.
    EXPECT_EQ(vehicle_factory::create(8), nullptr);
    EXPECT_EQ(vehicle_factory::create(-1), nullptr);
    EXPECT_EQ(vehicle_catalogue::find(8), nullptr);
    EXPECT_EQ(vehicle_catalogue::kind(Vehicle::VEHICLE_SUPER).price, 500000);
    EXPECT_STREQ(vehicle_catalogue::kind(Vehicle::VEHICLE_MONSTER_TRUCK).namePhrase, "vehicle_monster");
}

TEST_F(VehicleTest, DestroyLeavesOnlyTheExplosion) {
    Truck* truck = static_cast<Truck*>(makeRun(Vehicle::VEHICLE_TRUCK));
    ASSERT_NE(truck, nullptr);
    // Ten frames let the truck move from the pose it was built in, so the explosion is compared
    // with where the chassis picture is now and not with its starting place.
    frames(*truck, 10);
    // Copied before destroy is called, so that the comparison below does not depend on what
    // destroy does to the sprite.
    const engine::Vec2 at = truck->getBodySprite()->position();
    truck->destroy();

    for (PhysicSprite* s : {truck->getBodySprite(), truck->getFrontWheelSprite(), truck->getRearWheelSprite(),
                            truck->getMiddleWheelSprite()}) {
        EXPECT_FALSE(s->isVisible());
    }
    // The bodies are switched off but stay in the world, which is why their pointers can still be
    // read after destroy.
    for (b2Body* b : {truck->getBody(), truck->getFrontWheel(), truck->getRearWheel()}) EXPECT_FALSE(b->IsEnabled());
    EXPECT_EQ(audioLog->back().op, engine::AudioCall::Op::PlayEffect);
    EXPECT_EQ(audioLog->back().file, "sounds/explosion.ogg");

    ASSERT_EQ(explosionBatch->childrenCount(), 1u);
    auto* explosion = static_cast<engine::ParticleSystem*>(explosionBatch->children().front());
    EXPECT_TRUE(explosion->isAutoRemoveOnFinish());
    EXPECT_EQ(explosion->position().x, at.x);
    EXPECT_EQ(explosion->position().y, at.y);
    // The batch lets go of the explosion when it finishes. This extra reference keeps the object
    // alive for the loop condition, which still asks it for its parent after that.
    engine::RefPtr<engine::ParticleSystem> keep(explosion);
    // No director runs in this test, so the particles are stepped by hand. The limit of 600 steps
    // at 1/60 s is ten seconds, which ends the loop even if the explosion never removes itself.
    for (int i = 0; i < 600 && explosion->parent(); ++i) explosion->update(kStep);
    EXPECT_EQ(explosionBatch->childrenCount(), 0u) << "the explosion removes itself when done";
}

// The buggy is used because it has a head body besides the chassis and wheels, so the switch has
// to reach the part that its subclass adds as well.
TEST_F(VehicleTest, SetActiveTakesEveryBodyOutAndBackIn) {
    auto* buggy = static_cast<Buggy*>(makeRun(Vehicle::VEHICLE_BUGGY));
    ASSERT_NE(buggy, nullptr);
    const b2Body* parts[] = {buggy->getBody(), buggy->getFrontWheel(), buggy->getRearWheel(), buggy->getHeadBody()};
    buggy->setActive(false);
    for (const b2Body* b : parts) EXPECT_FALSE(b->IsEnabled());
    buggy->setActive(true);
    for (const b2Body* b : parts) EXPECT_TRUE(b->IsEnabled());
}

// --- refusing incomplete scenes ---------------------------------------------------------------------

class IncompleteScene : public VehicleTest {
protected:
    // The base class must go first, because it sets the search paths to "small" alone and would
    // undo the ones set here. With the temporary directory in front, a scene written there under a
    // built kind's name is found before the built one. The process id in the name keeps test
    // processes running at the same time apart.
    void SetUp() override {
        VehicleTest::SetUp();
        dir = fs::temp_directory_path() / ("vehicles_" + std::to_string(::getpid()));
        fs::create_directories(dir / "cars");
        engine::FileUtils::getInstance().setSearchPaths({dir.string(), "small"});
    }
    void TearDown() override {
        fs::remove_all(dir);
        VehicleTest::TearDown();
    }
    // Writes the scene of the kind with every item called `missing` renamed, as dir/cars/<as>.json.
    void writeWithout(const std::string& from, const std::string& missing, const std::string& as) {
        // The source is always the built scene under the asset root and never an earlier copy in
        // the temporary directory, so each written scene lacks just the one name even when the
        // same file is overwritten again and again.
        std::ifstream in(root + "/cars/" + from + ".json");
        Json::Value scene;
        ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &scene, nullptr));
        for (Json::Value& body : scene["body"]) {
            if (body["name"].asString() == missing) body["name"] = "renamed";
            // Fixtures are nested inside their body while joints have a list of their own at the
            // top level, hence the separate loop for joints further down.
            for (Json::Value& fixture : body["fixture"]) {
                if (fixture["name"].asString() == missing) fixture["name"] = "renamed";
            }
        }
        for (Json::Value& joint : scene["joint"]) {
            if (joint["name"].asString() == missing) joint["name"] = "renamed";
        }
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before any vehicle reads it.
        std::ofstream(dir / "cars" / (as + ".json")) << scene;
    }
    // Holds only for a world from makeWorld with no other vehicle in it. A refused setup must have
    // taken out the bodies and joints it had already loaded and dropped its sprite batch.
    void expectNothingLeft(const Vehicle& v) {
        EXPECT_FALSE(v.isSetUp());
        EXPECT_EQ(world->GetBodyCount(), 1) << "only the ground";
        EXPECT_EQ(world->GetJointCount(), 0);
        EXPECT_EQ(v.getSpriteBatch(), nullptr);
        EXPECT_EQ(v.childrenCount(), 2u) << "just the two empty dust batches";
        EXPECT_EQ(v.getAccelerateBatch()->childrenCount() + v.getBrakeBatch()->childrenCount(), 0u);
    }
    fs::path dir;
};

// The nine names cover three bodies, four fixtures and two joints. The vehicle is built through
// the factory directly, because makeRun expects the setup to succeed and would report a failure.
TEST_F(IncompleteScene, ASceneLackingANameIsRefusedAndRemoved) {
    for (const char* missing : {"car_body", "rear_wheel", "front_wheel", "rear_wheel_fx", "front_wheel_fx",
                                "front_drivejoint", "rear_drivejoint", "air_sensor", "explode_sensor"}) {
        SCOPED_TRACE(missing);
        writeWithout("jeep", missing, "jeep");
        makeWorld();
        Vehicle* v = vehicle_factory::create(Vehicle::VEHICLE_JEEP);
        ASSERT_NE(v, nullptr);
        engine::RefPtr<Vehicle> keep(v);
        EXPECT_FALSE(v->setUpForGame(world.get(), explosionBatch.get(), "jeep"));
        expectNothingLeft(*v);
        v->update(kStep);  // a refused vehicle is inert, not a crash
        v->updateParticles(kStep);
        v->setActive(true);
    }
}

// One world serves all the refusals, so a body left by any of them would also raise the count in
// the checks that follow.
TEST_F(IncompleteScene, AMissingFileFrameOrExtraPartIsRefusedAndRemoved) {
    makeWorld();
    engine::RefPtr<Vehicle> nowhere(vehicle_factory::create(Vehicle::VEHICLE_JEEP));
    EXPECT_FALSE(nowhere->setUpForGame(world.get(), explosionBatch.get(), "nowhere"));
    expectNothingLeft(*nowhere);

    writeWithout("jeep", "", "ghost");  // a whole scene, but no "ghost_body.png" in any sheet
    engine::RefPtr<Vehicle> ghost(vehicle_factory::create(Vehicle::VEHICLE_JEEP));
    EXPECT_FALSE(ghost->setUpForGame(world.get(), explosionBatch.get(), "ghost"));
    expectNothingLeft(*ghost);

    for (const char* missing : {"middle_wheel", "middle_wheel_fx", "middle_drivejoint"}) {
        SCOPED_TRACE(missing);
        writeWithout("truck", missing, "truck");
        engine::RefPtr<Truck> truck(Truck::create());
        EXPECT_FALSE(truck->setUpForGame(world.get(), explosionBatch.get(), "truck"));
        expectNothingLeft(*truck);
        // Also holds when only the fixture or the joint is missing and the middle wheel's body was
        // there to be found: a refusal must not leave a pointer to a body that has been removed.
        EXPECT_EQ(truck->getMiddleWheel(), nullptr);
    }
    writeWithout("buggy", "head_body", "buggy");
    engine::RefPtr<Vehicle> buggy(vehicle_factory::create(Vehicle::VEHICLE_BUGGY));
    EXPECT_FALSE(buggy->setUpForGame(world.get(), explosionBatch.get(), "buggy"));
    expectNothingLeft(*buggy);
}

// --- the showcase ------------------------------------------------------------------------------------

class Showcase : public VehicleTest {
protected:
    // World and name lookup come from one read of the menu scene. The vehicles find their parts
    // through `scene`, so it must be the same object that built the world.
    void SetUp() override {
        VehicleTest::SetUp();
        std::string error;
        world = scene.readFromFile((root + "/levels/menu.json").c_str(), error);
        ASSERT_TRUE(world) << error;
        batch = engine::RefPtr<engine::SpriteBatch>(engine::SpriteBatch::create("cars_sheet.png", 29));
        ASSERT_TRUE(batch);
    }
    void TearDown() override {
        batch = nullptr;
        VehicleTest::TearDown();
    }
    b2dJson scene;
    engine::RefPtr<engine::SpriteBatch> batch;
};

// The vehicles are stored in order of id, which lets the checks after the loop use an id as an
// index. Parts are found by prefixed names, such as "quad_car_body", since all kinds share one
// scene.
TEST_F(Showcase, AllEightStandInTheSharedSceneWithoutDustOrJoints) {
    for (int id = 0; id < vehicle_catalogue::kKindCount; ++id) {
        const std::string base = baseName(id);
        SCOPED_TRACE(base);
        Vehicle* v = vehicle_factory::create(id);
        ASSERT_NE(v, nullptr);
        vehicles.emplace_back(v);
        ASSERT_TRUE(v->setUpForMenu(world.get(), nullptr, base, scene, batch.get()));
        EXPECT_EQ(v->getBody(), scene.getBodyByName(base + "_car_body"));
        expectBound(v->getBody(), v->getBodySprite(), Vehicle::kChassisTag, 1);
        expectBound(v->getRearWheel(), v->getRearWheelSprite(), Vehicle::kRearWheelTag, 0);
        // Here the pictures go into the batch the caller passed in, and getSpriteBatch returns
        // that same batch, whereas a vehicle set up for a run is the parent of its own.
        EXPECT_EQ(v->getBodySprite()->parent(), batch.get());
        EXPECT_EQ(v->getSpriteBatch(), batch.get());
        EXPECT_EQ(scene.getFixtureByName(base + "_rear_wheel_fx")->GetUserData().pointer, 3u);
        EXPECT_EQ(scene.getFixtureByName(base + "_front_wheel_fx")->GetUserData().pointer, 4u);
        EXPECT_EQ(scene.getFixtureByName(base + "_air_sensor")->GetUserData().pointer, 1u);
        EXPECT_EQ(v->getFrontDriveJoint(), nullptr);
        EXPECT_EQ(v->getRearAccelerateParticles(), nullptr);
        v->setPriceAndName(vehicle_catalogue::kind(id).price, "Name");
        // Setting the name alone must replace the name given just before and leave the price as it
        // was.
        v->setName("Nom");
        EXPECT_EQ(v->getName(), "Nom");
        EXPECT_EQ(v->getPrice(), vehicle_catalogue::kind(id).price);
    }
    EXPECT_EQ(batch->childrenCount(), 8u * 3u + 3u);  // the truck's middle wheel, the buggy's and quad's heads
    auto* truck = static_cast<Truck*>(vehicles[Vehicle::VEHICLE_TRUCK].get());
    expectBound(truck->getMiddleWheel(), truck->getMiddleWheelSprite(), Vehicle::kMiddleWheelTag, 0);
    EXPECT_EQ(truck->getMiddleDriveJoint(), nullptr);

    // A showcase vehicle moves only by the garage's hand: the pedal operations touch no joint.
    vehicles[0]->setAccelerate(true);
    vehicles[0]->update(kStep);
    vehicles[0]->updateParticles(kStep);
    vehicles[0]->setActive(false);
    EXPECT_FALSE(vehicles[0]->getBody()->IsEnabled());
}

// The two names are the quad's extra part and a fixture that every kind needs, so a refusal must
// leave the scene untouched whichever kind of part is lacking.
TEST_F(Showcase, AShowcaseLackingAPartChangesNothing) {
    for (const char* missing : {"quad_head_body", "quad_front_wheel_fx"}) {
        SCOPED_TRACE(missing);
        std::ifstream in(root + "/levels/menu.json");
        Json::Value value;
        ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &value, nullptr));
        for (Json::Value& body : value["body"]) {
            if (body["name"].asString() == missing) body["name"] = "renamed";
            for (Json::Value& fixture : body["fixture"]) {
                if (fixture["name"].asString() == missing) fixture["name"] = "renamed";
            }
        }
        b2dJson broken;
        std::unique_ptr<b2World> brokenWorld = broken.readFromValue(value);
        ASSERT_TRUE(brokenWorld);
        b2Body* chassis = broken.getBodyByName("quad_car_body");
        // A finished setup leaves its bodies enabled. Switching the chassis off beforehand makes
        // it visible if a setup enables it and only then refuses.
        chassis->SetEnabled(false);
        engine::RefPtr<Vehicle> quad(vehicle_factory::create(Vehicle::VEHICLE_QUAD));
        EXPECT_FALSE(quad->setUpForMenu(brokenWorld.get(), nullptr, "quad", broken, batch.get()));
        EXPECT_FALSE(quad->isSetUp());
        // The batch is shared by both rounds, so a sprite left over from the first would also show
        // in the second.
        EXPECT_EQ(batch->childrenCount(), 0u);
        EXPECT_FALSE(chassis->IsEnabled());
        // A finished setup would have stored the sprite's address here and code 1 in the air
        // sensor below; zero in both shows that neither was written.
        EXPECT_EQ(chassis->GetUserData().pointer, 0u);
        EXPECT_EQ(broken.getFixtureByName("quad_air_sensor")->GetUserData().pointer, 0u);
    }
}

}  // namespace
}  // namespace vehicletest

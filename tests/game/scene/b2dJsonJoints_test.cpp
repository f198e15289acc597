/*
 * Feeds b2dJson scenes that are built as text in memory and checks the Box2D joints that come out.
 * A shared helper wraps joint objects in a scene of three bodies, and a table pairs each joint's
 * text with the type and values to expect. The other tests step a world to see a rope hold, feed
 * in joints that must be left out, and check which gears are made. Worlds own the joints, so a
 * test keeps its world alive while it reads them.
 */
#include "game/scene/b2dJson.h"
#include "tests/game/scene/SceneFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Two dynamic bodies of known mass (1 kg each) and a static one; the joint under test goes last.
std::string sceneWith(const std::string& joint) {
    // The text goes in unparsed, so it may hold several joints separated by commas. They name
    // bodies by position in the array: 0 is a, 1 is b and 2 is the static ground.
    return R"({"body": [
        {"name": "a", "type": 2, "position": {"x": 0, "y": 0}, "massData-mass": 1, "massData-I": 1},
        {"name": "b", "type": 2, "position": {"x": 3, "y": 0}, "massData-mass": 1, "massData-I": 1},
        {"name": "ground", "type": 0}],
      "joint": [)" +
           joint + "]}";
}

// The expected type is stored apart from the JSON because the two names can differ: a rope comes
// back as a distance joint.
struct JointCase {
    const char* what;
    std::string joint;
    b2JointType type;
    // Runs only after the joint's type has been asserted, which is what makes the static_cast in
    // each lambda valid.
    std::function<void(b2Joint*)> check;
};

TEST(b2dJsonJoints, EveryKindMapsOntoBox2D) {
    const JointCase cases[] = {
        {"revolute", R"({"type": "revolute", "bodyA": 0, "bodyB": 1, "anchorA": {"x": 1, "y": 0}, "anchorB": 0,
            "refAngle": 0.5, "enableLimit": true, "lowerLimit": -1, "upperLimit": 1, "enableMotor": true,
            "motorSpeed": 3, "maxMotorTorque": 40, "collideConnected": true})",
         e_revoluteJoint,
         [](b2Joint* j) {
             auto* r = static_cast<b2RevoluteJoint*>(j);
             EXPECT_EQ(r->GetLocalAnchorA(), b2Vec2(1.f, 0.f));
             // 0.5 has an exact binary form, so plain equality works; values such as 0.1 and 0.4
             // below need EXPECT_FLOAT_EQ.
             EXPECT_EQ(r->GetReferenceAngle(), 0.5f);
             EXPECT_TRUE(r->IsLimitEnabled());
             EXPECT_EQ(r->GetLowerLimit(), -1.f);
             EXPECT_EQ(r->GetMotorSpeed(), 3.f);
             EXPECT_EQ(r->GetMaxMotorTorque(), 40.f);
             EXPECT_TRUE(r->GetCollideConnected());
         }},
        {"prismatic", R"({"type": "prismatic", "bodyA": 0, "bodyB": 1, "localAxisA": {"x": 0, "y": 2},
            "localAxis1": {"x": 1, "y": 0}, "enableMotor": true, "maxMotorForce": 9, "lowerLimit": 0, "upperLimit": 2})",
         e_prismaticJoint,
         [](b2Joint* j) {
             auto* p = static_cast<b2PrismaticJoint*>(j);
             EXPECT_EQ(p->GetLocalAxisA(), b2Vec2(0.f, 1.f));  // normalised; localAxisA wins over localAxis1
             EXPECT_EQ(p->GetMaxMotorForce(), 9.f);
             // The limits are stored even though the file leaves enableLimit out.
             EXPECT_EQ(p->GetUpperLimit(), 2.f);
         }},
        {"rigid distance", R"({"type": "distance", "bodyA": 0, "bodyB": 1, "length": 3})", e_distanceJoint,
         [](b2Joint* j) {
             auto* d = static_cast<b2DistanceJoint*>(j);
             EXPECT_EQ(d->GetLength(), 3.f);
             EXPECT_EQ(d->GetMinLength(), 3.f);
             EXPECT_EQ(d->GetMaxLength(), 3.f);
             EXPECT_EQ(d->GetStiffness(), 0.f);
         }},
        {"spring distance", R"({"type": "distance", "bodyA": 0, "bodyB": 1, "length": 3, "frequency": 2,
            "dampingRatio": 0.5})",
         e_distanceJoint,
         [](b2Joint* j) {
             auto* d = static_cast<b2DistanceJoint*>(j);
             // Reduced mass 0.5 kg: k = m (2 pi f)^2, c = 2 m zeta (2 pi f).
             const float omega = 2.f * b2_pi * 2.f;
             // Two 1 kg bodies give 1 * 1 / (1 + 1) = 0.5 kg. With omega about 12.57 the stiffness
             // is about 78.96 and the damping below about 6.28.
             EXPECT_NEAR(d->GetStiffness(), 0.5f * omega * omega, 1e-3);
             EXPECT_NEAR(d->GetDamping(), 2.f * 0.5f * 0.5f * omega, 1e-4);
             // Box2D applies the spring only while the two limits differ; equal ones would make
             // the joint rigid again.
             EXPECT_LT(d->GetMinLength(), d->GetMaxLength());
         }},
        {"pulley", R"({"type": "pulley", "bodyA": 0, "bodyB": 1, "groundAnchorA": {"x": 0, "y": 5},
            "groundAnchorB": {"x": 3, "y": 5}, "lengthA": 5, "lengthB": 5, "ratio": 2})",
         e_pulleyJoint,
         [](b2Joint* j) {
             auto* p = static_cast<b2PulleyJoint*>(j);
             EXPECT_EQ(p->GetGroundAnchorB(), b2Vec2(3.f, 5.f));
             EXPECT_EQ(p->GetRatio(), 2.f);
             EXPECT_EQ(p->GetLengthA(), 5.f);
         }},
        {"mouse", R"({"type": "mouse", "bodyA": 2, "bodyB": 1, "target": {"x": 4, "y": 1}, "anchorB": {"x": 3, "y": 0},
            "maxForce": 100, "frequency": 5, "dampingRatio": 0.7})",
         e_mouseJoint,
         [](b2Joint* j) {
             auto* m = static_cast<b2MouseJoint*>(j);
             // Box2D fixes the anchor at the target given on creation, so this target has to be
             // set afterwards; created with (4, 1), the joint would report that as its anchor.
             EXPECT_EQ(m->GetTarget(), b2Vec2(4.f, 1.f));
             EXPECT_EQ(m->GetAnchorB(), b2Vec2(3.f, 0.f));  // anchored where the initial target was
             EXPECT_EQ(m->GetMaxForce(), 100.f);
             EXPECT_GT(m->GetStiffness(), 0.f);
         }},
        {"wheel", R"({"type": "wheel", "bodyA": 0, "bodyB": 1, "localAxisA": {"x": 0, "y": 1}, "enableMotor": true,
            "motorSpeed": -20, "maxMotorTorque": 15, "springFrequency": 4, "springDampingRatio": 0.7})",
         e_wheelJoint,
         [](b2Joint* j) {
             auto* w = static_cast<b2WheelJoint*>(j);
             const float omega = 2.f * b2_pi * 4.f;
             EXPECT_NEAR(w->GetStiffness(), 0.5f * omega * omega, 1e-2);
             EXPECT_NEAR(w->GetDamping(), 2.f * 0.5f * 0.7f * omega, 1e-3);
             EXPECT_EQ(w->GetMotorSpeed(), -20.f);
             EXPECT_TRUE(w->IsMotorEnabled());
         }},
        {"motor", R"({"type": "motor", "bodyA": 0, "bodyB": 1, "anchorA": {"x": 1, "y": 2}, "refAngle": 0.25,
            "maxForce": 7, "maxTorque": 8, "correctionFactor": 0.4})",
         e_motorJoint,
         [](b2Joint* j) {
             auto* m = static_cast<b2MotorJoint*>(j);
             // A motor joint has no anchors: anchorA is read as the linear offset and refAngle as
             // the angular one.
             EXPECT_EQ(m->GetLinearOffset(), b2Vec2(1.f, 2.f));
             EXPECT_EQ(m->GetAngularOffset(), 0.25f);
             EXPECT_FLOAT_EQ(m->GetCorrectionFactor(), 0.4f);
         }},
        {"weld", R"({"type": "weld", "bodyA": 0, "bodyB": 1, "refAngle": 0.1, "frequency": 3, "dampingRatio": 1})",
         e_weldJoint,
         [](b2Joint* j) {
             auto* w = static_cast<b2WeldJoint*>(j);
             EXPECT_FLOAT_EQ(w->GetReferenceAngle(), 0.1f);
             EXPECT_GT(w->GetStiffness(), 0.f);  // angular, from the bodies' inertia
         }},
        {"friction", R"({"type": "friction", "bodyA": 0, "bodyB": 1, "maxForce": 5, "maxTorque": 6})", e_frictionJoint,
         [](b2Joint* j) {
             auto* f = static_cast<b2FrictionJoint*>(j);
             EXPECT_EQ(f->GetMaxForce(), 5.f);
             EXPECT_EQ(f->GetMaxTorque(), 6.f);
         }},
        {"rope", R"({"type": "rope", "bodyA": 0, "bodyB": 1, "anchorA": 0, "anchorB": 0, "maxLength": 4})",
         e_distanceJoint,
         [](b2Joint* j) {
             auto* d = static_cast<b2DistanceJoint*>(j);
             EXPECT_EQ(d->GetMaxLength(), 4.f);
             // Box2D raises a smaller minimum to b2_linearSlop, so zero cannot be expected here.
             EXPECT_LE(d->GetMinLength(), b2_linearSlop);
             EXPECT_EQ(d->GetStiffness(), 0.f);
         }},
    };
    for (const JointCase& c : cases) {
        SCOPED_TRACE(c.what);
        b2dJson json;
        std::unique_ptr<b2World> world = readText(json, sceneWith(c.joint));
        ASSERT_EQ(json.getJoints().size(), 1u);
        b2Joint* joint = json.getJoints()[0];
        // Fatal on a mismatch, since the check would otherwise cast to the wrong class.
        ASSERT_EQ(joint->GetType(), c.type);
        c.check(joint);
    }
}

TEST(b2dJsonJoints, RopeHoldsBodiesWithinItsLength) {
    b2dJson json;
    std::unique_ptr<b2World> world = readText(json, R"({"gravity": {"x": 0, "y": -10}, "body": [
        {"type": 0, "position": {"x": 0, "y": 10}},
        {"type": 2, "awake": true, "position": {"x": 0, "y": 9}, "fixture": [{"density": 1, "circle": {"radius": 0.2, "center": 0}}],
         "massData-mass": 1, "massData-I": 0.02}],
      "joint": [{"type": "rope", "bodyA": 0, "bodyB": 1, "anchorA": 0, "anchorB": 0, "maxLength": 3}]})");
    b2Body* bob = json.getBodies()[1];
    // The minimum over all steps is kept, because the bob may rise again after the rope goes taut.
    float lowest = bob->GetPosition().y;
    // 240 steps are 4 s, while a free fall of 2 m at 10 m/s2 takes about 0.63 s.
    for (int i = 0; i < 240; ++i) {
        world->Step(1.f / 60.f, 8, 3);
        lowest = std::min(lowest, bob->GetPosition().y);
    }
    EXPECT_LT(lowest, 8.f);   // slack at first: it falls
    // Hung from y = 10 on 3 m of rope, the bob stops near 7; the extra 0.1 m leaves room for
    // solver error.
    EXPECT_GT(lowest, 6.9f);  // and stops at the rope's 3 m
}

TEST(b2dJsonJoints, JointsThatCannotBeMadeAreSkipped) {
    // In order: a body index past the end, a negative one, a body joined to itself, an unknown
    // type, no type, a gear without joints to couple, limits the wrong way round, and a zero
    // ratio.
    const char* skipped[] = {
        R"({"type": "revolute", "bodyA": 0, "bodyB": 3})",
        R"({"type": "revolute", "bodyA": -1, "bodyB": 1})",
        R"({"type": "revolute", "bodyA": 1, "bodyB": 1})",
        R"({"type": "spring", "bodyA": 0, "bodyB": 1})",
        R"({"bodyA": 0, "bodyB": 1})",
        R"({"type": "gear", "bodyA": 0, "bodyB": 1, "joint1": 0, "joint2": 1})",
        R"({"type": "prismatic", "bodyA": 0, "bodyB": 1, "enableLimit": true, "lowerLimit": 1, "upperLimit": -1})",
        R"({"type": "pulley", "bodyA": 0, "bodyB": 1, "ratio": 0})",
    };
    for (const char* joint : skipped) {
        b2dJson json;
        std::unique_ptr<b2World> world = readText(json, sceneWith(joint));
        EXPECT_EQ(world->GetJointCount(), 0) << joint;
        EXPECT_EQ(world->GetBodyCount(), 3) << joint;
    }
}

TEST(b2dJsonJoints, GearsCoupleOnlyRevoluteOrPrismaticJointsOnDynamicBodies) {
    b2dJson json;
    // joint1 and joint2 count joints in the order they are made, plain ones first: 0 is the
    // revolute joint moving a, 1 the weld, 2 the revolute joint moving the static ground, 3 the
    // first gear made. The gears ask for 0 and 1, 0 and 0, 0 and 2, and 0 and 3, so the second is
    // the one that passes.
    std::unique_ptr<b2World> world = readText(json, sceneWith(R"(
        {"type": "gear", "bodyA": 0, "bodyB": 1, "joint1": 0, "joint2": 1, "ratio": 1},
        {"type": "revolute", "bodyA": 2, "bodyB": 0},
        {"type": "weld", "bodyA": 2, "bodyB": 1},
        {"type": "revolute", "bodyA": 1, "bodyB": 2},
        {"type": "gear", "bodyA": 0, "bodyB": 1, "joint1": 0, "joint2": 0, "ratio": 1},
        {"type": "gear", "bodyA": 0, "bodyB": 1, "joint1": 0, "joint2": 2, "ratio": 1},
        {"type": "gear", "bodyA": 0, "bodyB": 1, "joint1": 0, "joint2": 3, "ratio": 1})"));
    // Skipped: a gear meeting a weld, one whose joint moves a static body (Box2D aborts on both) and
    // one coupling a gear. Only the gear over two revolute joints on dynamic bodies is made.
    ASSERT_EQ(world->GetJointCount(), 4);
    EXPECT_EQ(json.getJoints()[3]->GetType(), e_gearJoint);
}

}  // namespace

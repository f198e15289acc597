// Joint creation: the format's joint kinds mapped onto Box2D 2.4 (springs as stiffness and damping,
// rope joints as length-limited distance joints).
#include "game/scene/b2dJson.h"

#include "game/scene/SceneJsonValues.h"

using scene_json::member;
using scene_json::readBool;
using scene_json::readFiniteFloat;
using scene_json::readFiniteVec2;
using scene_json::readInt;
using scene_json::readString;

namespace {

// Whatever these shorthands return is assigned straight over the Box2D def's own default, for
// example the pulley ratio of 1, so a field read from the file counts on the reader's result and
// not on Box2D's.
float floatOf(const Json::Value& v, const char* key) { return readFiniteFloat(member(v, key)); }
b2Vec2 vecOf(const Json::Value& v, const char* key) { return readFiniteVec2(member(v, key)); }
bool boolOf(const Json::Value& v, const char* key) { return readBool(member(v, key)); }

// The gear branch asks this before it builds the joint. Only body B of each coupled joint is
// tested, because Box2D makes those two the bodies the gear turns or slides; body A may be static
// ground. A null entry in the joint list is refused too.
bool isGearable(b2Joint* joint) {
    return joint && (joint->GetType() == e_revoluteJoint || joint->GetType() == e_prismaticJoint) &&
           joint->GetBodyB()->GetType() == b2_dynamicBody;
}

}  // namespace

// Builds one joint from its JSON value and returns null when the bodies, the type or a checked
// value rule it out, before the world is touched. The branches fill a def and hand it to finish;
// the name is registered at the end. The new joint is not added to joints_ here, which matters to
// gears, since they look their partners up in that list.
b2Joint* b2dJson::createJoint(b2World& world, const Json::Value& jointValue) {
    // Body indices count in the scene's own body array. For a loader's first scene that is its body
    // list; when a loader adds a second scene, the list still holds the first one's bodies, and
    // indexing it would pin the new joints to the old bodies.
    b2Body* bodyA = getBodyByIndex(readInt(member(jointValue, "bodyA")));
    b2Body* bodyB = getBodyByIndex(readInt(member(jointValue, "bodyB")));
    if (!bodyA || !bodyB) return nullptr;
    // Box2D asserts that a joint connects two different bodies.
    if (bodyA == bodyB) return nullptr;
    const bool collideConnected = boolOf(jointValue, "collideConnected");
    const std::string type = readString(member(jointValue, "type"));

    // Takes the def by its base class, so one lambda serves each joint kind; the derived
    // constructor has already set the type that Box2D dispatches on. It also overwrites a kind's
    // own collideConnected default, which is true for pulleys. Box2D copies what it needs during
    // the call, so the def may be a local of its branch.
    auto finish = [&](b2JointDef& def) {
        def.bodyA = bodyA;
        def.bodyB = bodyB;
        def.collideConnected = collideConnected;
        return world.CreateJoint(&def);
    };

    b2Joint* joint = nullptr;
    if (type == "revolute") {
        b2RevoluteJointDef def;
        def.localAnchorA = vecOf(jointValue, "anchorA");
        def.localAnchorB = vecOf(jointValue, "anchorB");
        def.referenceAngle = floatOf(jointValue, "refAngle");
        def.enableLimit = boolOf(jointValue, "enableLimit");
        def.lowerAngle = floatOf(jointValue, "lowerLimit");
        def.upperAngle = floatOf(jointValue, "upperLimit");
        def.enableMotor = boolOf(jointValue, "enableMotor");
        def.motorSpeed = floatOf(jointValue, "motorSpeed");
        def.maxMotorTorque = floatOf(jointValue, "maxMotorTorque");
        joint = finish(def);
    } else if (type == "prismatic") {
        b2PrismaticJointDef def;
        def.localAnchorA = vecOf(jointValue, "anchorA");
        def.localAnchorB = vecOf(jointValue, "anchorB");
        const Json::Value& axis = member(jointValue, "localAxisA");
        // The axis may be stored under either key. localAxisA wins when it is present and not
        // null, and localAxis1 is read only otherwise.
        def.localAxisA = readFiniteVec2(axis.isNull() ? member(jointValue, "localAxis1") : axis);
        def.referenceAngle = floatOf(jointValue, "refAngle");
        def.enableLimit = boolOf(jointValue, "enableLimit");
        def.lowerTranslation = floatOf(jointValue, "lowerLimit");
        def.upperTranslation = floatOf(jointValue, "upperLimit");
        def.enableMotor = boolOf(jointValue, "enableMotor");
        def.motorSpeed = floatOf(jointValue, "motorSpeed");
        def.maxMotorForce = floatOf(jointValue, "maxMotorForce");
        // Box2D asserts on crossed limits.
        if (def.lowerTranslation > def.upperTranslation) return nullptr;
        joint = finish(def);
    } else if (type == "distance") {
        b2DistanceJointDef def;
        def.localAnchorA = vecOf(jointValue, "anchorA");
        def.localAnchorB = vecOf(jointValue, "anchorB");
        def.length = floatOf(jointValue, "length");
        // The frequency picks between two behaviours of the same Box2D joint: above zero it is a
        // spring, at zero or below a rigid rod.
        const float frequency = floatOf(jointValue, "frequency");
        if (frequency > 0.f) {
            // A spring about its rest length; the length limits stay open.
            b2LinearStiffness(def.stiffness, def.damping, frequency, floatOf(jointValue, "dampingRatio"), bodyA, bodyB);
        } else {
            // Equal limits make the joint rigid. With a length of 3 both limits are 3, so the
            // bodies can come no closer and move no further apart; leaving the limits open with
            // zero stiffness would hold nothing.
            def.minLength = def.length;
            def.maxLength = def.length;
        }
        joint = finish(def);
    } else if (type == "pulley") {
        b2PulleyJointDef def;
        def.groundAnchorA = vecOf(jointValue, "groundAnchorA");
        def.groundAnchorB = vecOf(jointValue, "groundAnchorB");
        def.localAnchorA = vecOf(jointValue, "anchorA");
        def.localAnchorB = vecOf(jointValue, "anchorB");
        def.lengthA = floatOf(jointValue, "lengthA");
        def.lengthB = floatOf(jointValue, "lengthB");
        def.ratio = floatOf(jointValue, "ratio");
        // Box2D asserts on a zero ratio.
        if (def.ratio == 0.f) return nullptr;
        joint = finish(def);
    } else if (type == "mouse") {
        b2MouseJointDef def;
        // Box2D turns this first target into the grabbed point on body B while it constructs the
        // joint. It therefore has to be anchorB here, and the real target can be set only after
        // creation.
        def.target = vecOf(jointValue, "anchorB");
        def.maxForce = floatOf(jointValue, "maxForce");
        // Stiffness and damping are worked out from the bodies' masses at this moment, so the
        // bodies need their final mass before their joints are made. Two bodies of mass 2 act as a
        // mass of 1, and 1 Hz then gives a stiffness of about 39.5.
        b2LinearStiffness(def.stiffness, def.damping, floatOf(jointValue, "frequency"),
                          floatOf(jointValue, "dampingRatio"), bodyA, bodyB);
        joint = finish(def);
        // Moves only the goal; the grabbed point on body B stays where the def put it, and the
        // joint pulls it towards this position.
        static_cast<b2MouseJoint*>(joint)->SetTarget(vecOf(jointValue, "target"));
    } else if (type == "gear") {
        // Counted, like the file's joints, from this scene's first joint.
        const long long index1 = readInt(member(jointValue, "joint1"));
        const long long index2 = readInt(member(jointValue, "joint2"));
        // With 8 joints in the list and a base of 5, this scene has 3 so far: index 2 is
        // joints_[7] and index 3 is refused. A gear can thus name only joints already in the list,
        // so it must be created after both of them. The signed type lets the range test catch
        // negative indices before the cast to size_t.
        const long long sceneJoints = static_cast<long long>(joints_.size() - sceneJointBase_);
        if (index1 < 0 || index2 < 0 || index1 >= sceneJoints || index2 >= sceneJoints) return nullptr;
        b2GearJointDef def;
        def.joint1 = joints_[sceneJointBase_ + static_cast<size_t>(index1)];
        def.joint2 = joints_[sceneJointBase_ + static_cast<size_t>(index2)];
        // Box2D asserts that a gear couples revolute or prismatic joints on dynamic bodies.
        if (!isGearable(def.joint1) || !isGearable(def.joint2)) return nullptr;
        def.ratio = floatOf(jointValue, "ratio");
        // Box2D takes the gear's bodies from the two coupled joints, yet bodyA and bodyB still
        // have to be valid and different to get this far.
        joint = finish(def);
    } else if (type == "wheel") {
        b2WheelJointDef def;
        def.localAnchorA = vecOf(jointValue, "anchorA");
        def.localAnchorB = vecOf(jointValue, "anchorB");
        def.localAxisA = vecOf(jointValue, "localAxisA");
        def.enableMotor = boolOf(jointValue, "enableMotor");
        def.motorSpeed = floatOf(jointValue, "motorSpeed");
        def.maxMotorTorque = floatOf(jointValue, "maxMotorTorque");
        // The suspension has its own key names, unlike the other springs. Zero frequency gives
        // zero stiffness, which leaves the wheel free to slide along its axis.
        b2LinearStiffness(def.stiffness, def.damping, floatOf(jointValue, "springFrequency"),
                          floatOf(jointValue, "springDampingRatio"), bodyA, bodyB);
        joint = finish(def);
    } else if (type == "motor") {
        b2MotorJointDef def;
        // The format reuses anchorA for the offset of body B from body A, measured in body A's
        // frame; it is no anchor point here.
        def.linearOffset = vecOf(jointValue, "anchorA");
        def.angularOffset = floatOf(jointValue, "refAngle");
        def.maxForce = floatOf(jointValue, "maxForce");
        def.maxTorque = floatOf(jointValue, "maxTorque");
        def.correctionFactor = floatOf(jointValue, "correctionFactor");
        joint = finish(def);
    } else if (type == "weld") {
        b2WeldJointDef def;
        def.localAnchorA = vecOf(jointValue, "anchorA");
        def.localAnchorB = vecOf(jointValue, "anchorB");
        def.referenceAngle = floatOf(jointValue, "refAngle");
        // Softens only the rotation, using the bodies' inertia instead of their mass. A frequency
        // of zero gives zero stiffness, which Box2D treats as a fully rigid weld.
        b2AngularStiffness(def.stiffness, def.damping, floatOf(jointValue, "frequency"),
                           floatOf(jointValue, "dampingRatio"), bodyA, bodyB);
        joint = finish(def);
    } else if (type == "friction") {
        b2FrictionJointDef def;
        def.localAnchorA = vecOf(jointValue, "anchorA");
        def.localAnchorB = vecOf(jointValue, "anchorB");
        def.maxForce = floatOf(jointValue, "maxForce");
        def.maxTorque = floatOf(jointValue, "maxTorque");
        joint = finish(def);
    } else if (type == "rope") {
        b2DistanceJointDef def;
        def.localAnchorA = vecOf(jointValue, "anchorA");
        def.localAnchorB = vecOf(jointValue, "anchorB");
        const float maxLength = floatOf(jointValue, "maxLength");
        def.length = maxLength;
        // With a minimum of 0 and no spring, only the upper limit acts: a rope of 5 is slack at a
        // distance of 4 and pulls taut at 5.
        def.minLength = 0.f;
        def.maxLength = maxLength;
        def.stiffness = 0.f;
        def.damping = 0.f;
        joint = finish(def);
    } else {
        return nullptr;
    }

    const std::string name = readString(member(jointValue, "name"));
    // Joints without a name stay out of the table, and getJointName then answers with an empty
    // string for them.
    if (joint && !name.empty()) jointNames_[joint] = name;
    return joint;
}

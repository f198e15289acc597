/*
 * Parses a JSON scene and rebuilds its contents in a b2World owned by the caller. The small
 * readers turn missing or malformed values into fallbacks, so the builders below copy most fields
 * without checking them. Loading goes from bodies, with their fixtures and mass, to joints,
 * because joints refer to bodies by position in the file. Named objects also go into multimaps,
 * which the lookups at the end search; the stored pointers are good only while the world keeps the
 * objects.
 */
#include "tools/scenegen/SceneFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

namespace scenegen {

// Accepts a plain number or a float written as the eight hex digits of its IEEE 754 bits, most
// significant first: "3F800000" gives 1.0. Lower-case hex letters, other lengths and non-numeric
// types yield the fallback.
float readFloat(const Json::Value& value, float fallback) {
    if (value.isNull()) {
        return fallback;
    }
    if (value.isString()) {
        const std::string text = value.asString();
        if (text.size() != 8) {
            return fallback;
        }
        std::uint32_t bits = 0;
        for (char c : text) {
            int digit = 0;
            if (c >= '0' && c <= '9') {
                digit = c - '0';
            } else if (c >= 'A' && c <= 'F') {
                digit = c - 'A' + 10;
            } else {
                return fallback;
            }
            bits = (bits << 4) | static_cast<std::uint32_t>(digit);
        }
        float out = 0;
        std::memcpy(&out, &bits, sizeof out);
        return out;
    }
    return value.isNumeric() ? value.asFloat() : fallback;
}

b2Vec2 readVec(const Json::Value& value) {
    // Indexing a number by key is an error in JsonCpp, so a vector stored as a bare 0 has to be
    // caught here; it reads as the origin.
    if (!value.isObject()) {
        return b2Vec2(0.0f, 0.0f);
    }
    return b2Vec2(readFloat(value["x"]), readFloat(value["y"]));
}

// The x list sets the length. An index past the end of the y list reads as null and so as 0: three
// x values and two y values give a third point with y 0.
std::vector<b2Vec2> readVecArray(const Json::Value& value) {
    std::vector<b2Vec2> out;
    const Json::Value& xs = value["x"];
    const Json::Value& ys = value["y"];
    for (Json::ArrayIndex i = 0; i < xs.size(); ++i) {
        out.emplace_back(readFloat(xs[i]), readFloat(ys[i]));
    }
    return out;
}

// A null result stands for failure, with the reason in error, which must point to a string.
Json::Value readJsonFile(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot open " + path;
        return Json::Value();
    }
    Json::CharReaderBuilder builder;
    Json::Value root;
    std::string errors;
    if (!Json::parseFromStream(builder, in, &root, &errors)) {
        *error = path + ": " + errors;
        return Json::Value();
    }
    return root;
}

// Call it once per object: created_ is not cleared, and joint indexes count from its first entry.
// After a false return nothing has been added to the world.
bool SceneFile::load(const std::string& path, b2World& world, float offsetX, std::string* error) {
    root_ = readJsonFile(path, error);
    if (root_.isNull()) {
        return false;
    }
    for (const Json::Value& body : root_["body"]) {
        // Pushed in file order, one entry per body, so that created_[i] is the body a joint means
        // by index i.
        created_.push_back(makeBody(body, world, offsetX));
    }
    for (const Json::Value& joint : root_["joint"]) {
        makeJoint(joint, world);
    }
    return true;
}

b2Body* SceneFile::makeBody(const Json::Value& value, b2World& world, float offsetX) {
    b2BodyDef def;
    def.type = static_cast<b2BodyType>(value["type"].asInt());
    // Only the position takes the offset; joints use anchors local to their bodies, so they follow
    // without a shift.
    def.position = readVec(value["position"]) + b2Vec2(offsetX, 0.0f);
    def.angle = readFloat(value["angle"]);
    def.linearVelocity = readVec(value["linearVelocity"]);
    def.angularVelocity = readFloat(value["angularVelocity"]);
    def.linearDamping = readFloat(value["linearDamping"]);
    def.angularDamping = readFloat(value["angularDamping"]);
    def.gravityScale = readFloat(value["gravityScale"], 1.0f);
    def.allowSleep = value.get("allowSleep", true).asBool();
    def.awake = value["awake"].asBool();
    def.fixedRotation = value["fixedRotation"].asBool();
    def.bullet = value["bullet"].asBool();
    def.enabled = value.get("active", true).asBool();
    b2Body* body = world.CreateBody(&def);
    for (const Json::Value& fixture : value["fixture"]) {
        makeFixture(fixture, body);
    }
    b2MassData mass;
    mass.mass = readFloat(value["massData-mass"]);
    mass.center = readVec(value["massData-center"]);
    mass.I = readFloat(value["massData-I"]);
    body->SetMassData(&mass);
    const std::string name = value["name"].asString();
    if (!name.empty()) {
        bodyNames_.emplace(name, body);
    }
    return body;
}

void SceneFile::makeFixture(const Json::Value& value, b2Body* body) {
    b2FixtureDef def;
    def.friction = readFloat(value["friction"]);
    def.restitution = readFloat(value["restitution"]);
    def.density = readFloat(value["density"]);
    def.isSensor = value["sensor"].asBool();
    def.filter.categoryBits = static_cast<std::uint16_t>(value.get("filter-categoryBits", 1).asInt());
    def.filter.maskBits = static_cast<std::uint16_t>(value.get("filter-maskBits", 65535).asInt());
    def.filter.groupIndex = static_cast<std::int16_t>(value.get("filter-groupIndex", 0).asInt());
    // The shapes live at function scope because def.shape points at one of them until
    // CreateFixture clones it.
    b2CircleShape circle;
    b2EdgeShape edge;
    b2ChainShape chain;
    b2PolygonShape polygon;
    if (value.isMember("circle")) {
        circle.m_radius = readFloat(value["circle"]["radius"]);
        circle.m_p = readVec(value["circle"]["center"]);
        def.shape = &circle;
    } else if (value.isMember("edge")) {
        edge.SetTwoSided(readVec(value["edge"]["vertex1"]), readVec(value["edge"]["vertex2"]));
        def.shape = &edge;
    } else if (value.isMember("chain")) {
        const Json::Value& c = value["chain"];
        std::vector<b2Vec2> points = readVecArray(c["vertices"]);
        // The extrapolated neighbours below need two points; a shorter chain gets no fixture.
        if (points.size() < 2) {
            return;
        }
        // Without a stored neighbour the chain is extended in a straight line: a chain of (0,0)
        // and (1,0) gets (-1,0) before it and (2,0) after it. Box2D uses these ghost vertices to
        // smooth contacts at the ends.
        const b2Vec2 prev = c["hasPrevVertex"].asBool() ? readVec(c["prevVertex"]) : 2.0f * points[0] - points[1];
        const std::size_t n = points.size();
        const b2Vec2 next = c["hasNextVertex"].asBool() ? readVec(c["nextVertex"])
                                                        : 2.0f * points[n - 1] - points[n - 2];
        chain.CreateChain(points.data(), static_cast<int>(n), prev, next);
        def.shape = &chain;
    } else if (value.isMember("polygon")) {
        std::vector<b2Vec2> points = readVecArray(value["polygon"]["vertices"]);
        // Box2D asserts on vertex counts outside this range, so such a polygon gets no fixture.
        if (points.size() < 3 || points.size() > b2_maxPolygonVertices) {
            return;
        }
        polygon.Set(points.data(), static_cast<int>(points.size()));
        def.shape = &polygon;
    } else {
        return;
    }
    b2Fixture* fixture = body->CreateFixture(&def);
    const std::string name = value["name"].asString();
    if (!name.empty()) {
        fixtureNames_.emplace(name, fixture);
    }
}

void SceneFile::makeJoint(const Json::Value& value, b2World& world) {
    const Json::ArrayIndex a = value["bodyA"].asUInt();
    const Json::ArrayIndex b = value["bodyB"].asUInt();
    if (a >= created_.size() || b >= created_.size()) {
        return;
    }
    b2Body* bodyA = created_[a];
    b2Body* bodyB = created_[b];
    const std::string type = value["type"].asString();
    b2Joint* joint = nullptr;
    if (type == "wheel") {
        b2WheelJointDef def;
        def.bodyA = bodyA;
        def.bodyB = bodyB;
        def.collideConnected = value["collideConnected"].asBool();
        def.localAnchorA = readVec(value["anchorA"]);
        def.localAnchorB = readVec(value["anchorB"]);
        def.localAxisA = readVec(value["localAxisA"]);
        def.localAxisA.Normalize();
        def.enableMotor = value["enableMotor"].asBool();
        def.motorSpeed = readFloat(value["motorSpeed"]);
        def.maxMotorTorque = readFloat(value["maxMotorTorque"]);
        // Box2D takes stiffness and damping, the file a frequency and a ratio. The conversion uses
        // both bodies' masses, so they must be final by now: a reduced mass of 1 kg at 1 Hz gives
        // about 39.5 N/m.
        b2LinearStiffness(def.stiffness, def.damping, readFloat(value["springFrequency"]),
                          readFloat(value["springDampingRatio"]), bodyA, bodyB);
        joint = world.CreateJoint(&def);
    } else if (type == "weld") {
        b2WeldJointDef def;
        def.bodyA = bodyA;
        def.bodyB = bodyB;
        def.localAnchorA = readVec(value["anchorA"]);
        def.localAnchorB = readVec(value["anchorB"]);
        def.referenceAngle = readFloat(value["refAngle"]);
        // The rotational counterpart, based on the bodies' inertias; a frequency of 0 gives
        // stiffness 0, which Box2D treats as a rigid weld.
        b2AngularStiffness(def.stiffness, def.damping, readFloat(value["frequency"]), readFloat(value["dampingRatio"]),
                           bodyA, bodyB);
        joint = world.CreateJoint(&def);
    } else if (type == "revolute") {
        b2RevoluteJointDef def;
        def.bodyA = bodyA;
        def.bodyB = bodyB;
        def.collideConnected = value["collideConnected"].asBool();
        def.localAnchorA = readVec(value["anchorA"]);
        def.localAnchorB = readVec(value["anchorB"]);
        def.referenceAngle = readFloat(value["refAngle"]);
        def.enableLimit = value["enableLimit"].asBool();
        def.lowerAngle = readFloat(value["lowerLimit"]);
        def.upperAngle = readFloat(value["upperLimit"]);
        def.enableMotor = value["enableMotor"].asBool();
        def.motorSpeed = readFloat(value["motorSpeed"]);
        def.maxMotorTorque = readFloat(value["maxMotorTorque"]);
        joint = world.CreateJoint(&def);
    }
    const std::string name = value["name"].asString();
    if (joint != nullptr && !name.empty()) {
        jointNames_.emplace(name, joint);
    }
}

// With duplicate names any one of the matches may come back, so use bodies() for names that
// repeat. Unknown names give null.
b2Body* SceneFile::body(const std::string& name) const {
    auto it = bodyNames_.find(name);
    return it == bodyNames_.end() ? nullptr : it->second;
}

std::vector<b2Body*> SceneFile::bodies(const std::string& name) const {
    std::vector<b2Body*> out;
    // Equal keys keep their insertion order, so the result follows the file; an unknown name gives
    // an empty vector.
    auto range = bodyNames_.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) {
        out.push_back(it->second);
    }
    return out;
}

b2Fixture* SceneFile::fixture(const std::string& name) const {
    auto it = fixtureNames_.find(name);
    return it == fixtureNames_.end() ? nullptr : it->second;
}

std::vector<b2Fixture*> SceneFile::fixtures(const std::string& name) const {
    std::vector<b2Fixture*> out;
    auto range = fixtureNames_.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) {
        out.push_back(it->second);
    }
    return out;
}

b2Joint* SceneFile::joint(const std::string& name) const {
    auto it = jointNames_.find(name);
    return it == jointNames_.end() ? nullptr : it->second;
}

}  // namespace scenegen

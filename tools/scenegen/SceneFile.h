#pragma once
// Reads a b2dJson scene into a Box2D world for the content checks: bodies, fixtures, mass data and the joint
// kinds our scenes use (wheel, weld, revolute), with name tables. The game has its own full loader; this one
// exists so that the generated files can be checked physically without the game.
#include <box2d/box2d.h>
#include <json/json.h>

#include <map>
#include <string>
#include <vector>

namespace scenegen {

float readFloat(const Json::Value& value, float fallback = 0.0f);
b2Vec2 readVec(const Json::Value& value);
std::vector<b2Vec2> readVecArray(const Json::Value& value);
Json::Value readJsonFile(const std::string& path, std::string* error);

class SceneFile {
public:
    // Adds every body (shifted right by offsetX) and joint of the file to the world.
    bool load(const std::string& path, b2World& world, float offsetX, std::string* error);

    b2Body* body(const std::string& name) const;
    std::vector<b2Body*> bodies(const std::string& name) const;
    b2Fixture* fixture(const std::string& name) const;
    std::vector<b2Fixture*> fixtures(const std::string& name) const;
    b2Joint* joint(const std::string& name) const;
    const std::vector<b2Body*>& allBodies() const { return created_; }
    b2Vec2 gravity() const { return readVec(root_["gravity"]); }
    const Json::Value& root() const { return root_; }

private:
    b2Body* makeBody(const Json::Value& value, b2World& world, float offsetX);
    void makeFixture(const Json::Value& value, b2Body* body);
    void makeJoint(const Json::Value& value, b2World& world);

    Json::Value root_;
    std::vector<b2Body*> created_;
    std::multimap<std::string, b2Body*> bodyNames_;
    std::multimap<std::string, b2Fixture*> fixtureNames_;
    std::multimap<std::string, b2Joint*> jointNames_;
};

}  // namespace scenegen

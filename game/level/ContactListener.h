#pragma once
// Records which fixtures touch. Box2D reports contacts in the middle of a step, when bodies must not be
// destroyed; the level reads the list after stepping and acts on it then.

#include <box2d/box2d.h>

#include <vector>

#include "game/scene/b2dJson.h"

struct MyContact {
    b2Fixture* fixtureA = nullptr;
    b2Fixture* fixtureB = nullptr;
    b2WorldManifold worldManifold{};

    // The same pair in the same order.
    bool operator==(const MyContact& other) const { return fixtureA == other.fixtureA && fixtureB == other.fixtureB; }
};

class ContactListener : public b2ContactListener {
public:
    explicit ContactListener(b2dJson loader);

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact*, const b2Manifold*) override {}
    void PostSolve(b2Contact*, const b2ContactImpulse*) override {}

    std::vector<MyContact> getContacts() const { return contacts_; }
    const std::vector<MyContact>& contacts() const { return contacts_; }
    const b2dJson& getLoader() const { return loader_; }

private:
    b2dJson loader_;
    std::vector<MyContact> contacts_;
};

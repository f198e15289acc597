/*
 * Keeps one record per reported touch, added when it begins and erased when it ends.
 */
#include "game/level/ContactListener.h"

#include <algorithm>
#include <utility>

ContactListener::ContactListener(b2dJson loader) : loader_(std::move(loader)) {}

void ContactListener::BeginContact(b2Contact* contact) {
    MyContact record{contact->GetFixtureA(), contact->GetFixtureB(), {}};
    contact->GetWorldManifold(&record.worldManifold);
    contacts_.push_back(record);
}

void ContactListener::EndContact(b2Contact* contact) {
    // The empty manifold does no harm: equality compares the two fixtures and nothing else.
    const MyContact key{contact->GetFixtureA(), contact->GetFixtureB(), {}};
    auto it = std::find(contacts_.begin(), contacts_.end(), key);
    if (it != contacts_.end()) contacts_.erase(it);
}

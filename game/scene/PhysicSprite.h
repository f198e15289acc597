#pragma once
// A sprite that shows a physics body and can remove itself together with that body. The body's user
// data points back at its sprite (set by whoever binds them), which is how the level's render step
// finds the sprites to move. Neither the body nor the world is owned.

#include "engine/render/Sprite.h"

#include <box2d/box2d.h>

#include <string>

class PhysicSprite : public engine::Sprite {
public:
    // An autoreleased sprite showing the named frame of the loaded sheets, or null when no loaded sheet
    // has that frame.
    static PhysicSprite* createWithSpriteFrameName(const std::string& frameName);

    void setPhysics(b2Body* body, b2World* world);
    b2Body* getBody() const { return body_; }
    b2World* getWorld() const { return world_; }

    // Destroys the body (if it still has one) and forgets it, then runs destroyAction: the subclass's
    // effect. The sprite may be gone when this returns.
    void destroy();
    // The same, but only removes the sprite from its parent: no sound, no effect.
    void simpleDestroy();

    // What removal looks like; the base just leaves its parent.
    virtual void destroyAction();

protected:
    friend struct engine::Creation;
    PhysicSprite() = default;
    void simpleDestroyAction();

private:
    void destroyBody();

    b2World* world_ = nullptr;
    b2Body* body_ = nullptr;
};

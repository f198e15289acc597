#pragma once
// Implemented by nodes that take single touches for themselves (menus, scroll views). The input
// dispatcher offers each new touch to the visible, running claimers of the running scene, lowest
// priority value first and front to back within a priority; the first to accept it receives the rest of
// that touch, and no layer sees it.

#include "engine/core/Touch.h"

namespace engine {

class TouchClaimer {
public:
    // Menus go before everything else.
    static constexpr int kMenuPriority = -128;
    static constexpr int kDefaultPriority = 0;

    virtual ~TouchClaimer() = default;

    // True to take this touch (for example: it began on one of the claimer's items).
    virtual bool claimTouch(const Touch& touch) = 0;
    virtual void touchMoved(const Touch& touch) { (void)touch; }
    virtual void touchEnded(const Touch& touch) { (void)touch; }
    // The touch was taken away (the system cancelled it, or a transition began).
    virtual void touchCancelled(const Touch& touch) { (void)touch; }
    virtual int touchPriority() const { return kDefaultPriority; }
};

}  // namespace engine

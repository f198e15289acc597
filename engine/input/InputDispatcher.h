#pragma once
// Routes touch sets and the back key into the director's running scene.
//
// A new touch is offered first to the scene's touch claimers (menus, scroll views; see TouchClaimer);
// the first that takes it receives the rest of that touch alone. Unclaimed touches go, as one set per
// event, to every touch-enabled layer of the running scene, front to back. The back key goes to every
// back-key-enabled layer, front to back. Nothing is delivered while a transition runs: a touch that ends
// then is cancelled at its claimer, and touches that begin then are ignored until they end.

#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Touch.h"
#include "engine/input/SceneWalk.h"

namespace engine {

class Director;
class TouchClaimer;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchPoint {
    int id = 0;
    Vec2 location;
};

class InputDispatcher {
public:
    explicit InputDispatcher(Director& director);
    // One for the process, on the process-wide director.
    static InputDispatcher& shared();

    // From the host: locations in frame pixels, origin top-left, y down.
    void touchesInFrame(TouchPhase phase, std::span<const TouchPoint> framePixels);
    void touchesInFrame(TouchPhase phase, const std::vector<TouchPoint>& framePixels) {
        touchesInFrame(phase, std::span<const TouchPoint>(framePixels));
    }
    // Locations already in world points.
    void touches(TouchPhase phase, std::span<const TouchPoint> worldPoints);
    void touches(TouchPhase phase, const std::vector<TouchPoint>& worldPoints) {
        touches(phase, std::span<const TouchPoint>(worldPoints));
    }
    void backKey();

    // Touches that began and have not ended yet.
    size_t activeTouchCount() const { return active_.size(); }

private:
    struct Active {
        Touch touch;
        bool delivered = false;  // began outside a transition, so it belongs to someone
        RefPtr<Node> claimerNode;
        TouchClaimer* claimer = nullptr;
    };
    // Working space kept between events, so that an event allocates nothing once these have grown. An
    // event takes them out while it runs: one dispatched from inside a handler gets fresh ones.
    struct Scratch {
        std::vector<TouchPoint> world;
        std::vector<Touch> forLayers;
        std::vector<Node*> order;
        std::vector<ClaimerEntry> claimers;
        std::vector<RefPtr<Layer>> layers;
    };

    void began(std::span<const TouchPoint> points, bool blocked, Scratch& scratch);
    void continued(TouchPhase phase, std::span<const TouchPoint> points, bool blocked, Scratch& scratch);
    void toLayers(TouchPhase phase, Scratch& scratch);
    static constexpr size_t kNone = size_t(-1);
    size_t indexOf(int id) const;

    Director& director_;
    std::vector<std::pair<int, Active>> active_;  // few at a time: a flat list, no node per touch
    Scratch scratch_;
};

}  // namespace engine

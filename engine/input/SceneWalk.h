#pragma once
// Front-to-back lists of the running scene's input receivers (front = drawn last).

#include <utility>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Ref.h"
#include "engine/core/TouchClaimer.h"

namespace engine {

struct ClaimerEntry {
    RefPtr<Node> node;
    TouchClaimer* claimer;
};

// The walks fill vectors the caller owns (cleared first), so that a caller keeping them between events
// allocates nothing once they have grown; `order` is their working space.

// Visible claimers only (a hidden ancestor hides them), ordered by priority, then front to back.
void claimersFrontToBack(Node* root, std::vector<Node*>& order, std::vector<ClaimerEntry>& out);
std::vector<ClaimerEntry> claimersFrontToBack(Node* root);

// Layers for which `wanted` holds, front to back; visibility does not matter to layers.
template <class Wanted>
void layersFrontToBack(Node* root, Wanted wanted, std::vector<Node*>& order, std::vector<RefPtr<Layer>>& out);
template <class Wanted>
std::vector<RefPtr<Layer>> layersFrontToBack(Node* root, Wanted wanted);

// Appends the subtree in drawing order.
void collectInDrawOrder(Node* node, bool visibleOnly, std::vector<Node*>& out);

template <class Wanted>
void layersFrontToBack(Node* root, Wanted wanted, std::vector<Node*>& order, std::vector<RefPtr<Layer>>& out) {
    order.clear();
    out.clear();
    if (root) collectInDrawOrder(root, false, order);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (Layer* layer = (*it)->asLayer(); layer && wanted(*layer)) out.emplace_back(layer);
}

template <class Wanted>
std::vector<RefPtr<Layer>> layersFrontToBack(Node* root, Wanted wanted) {
    std::vector<Node*> order;
    std::vector<RefPtr<Layer>> layers;
    layersFrontToBack(root, wanted, order, layers);
    return layers;
}

}  // namespace engine

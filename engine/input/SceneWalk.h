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

// Visible claimers only (a hidden ancestor hides them), ordered by priority, then front to back.
std::vector<ClaimerEntry> claimersFrontToBack(Node* root);

// Layers for which `wanted` holds, front to back; visibility does not matter to layers.
template <class Wanted>
std::vector<RefPtr<Layer>> layersFrontToBack(Node* root, Wanted wanted);

void collectInDrawOrder(Node* node, bool visibleOnly, std::vector<Node*>& out);

template <class Wanted>
std::vector<RefPtr<Layer>> layersFrontToBack(Node* root, Wanted wanted) {
    std::vector<Node*> order;
    if (root) collectInDrawOrder(root, false, order);
    std::vector<RefPtr<Layer>> layers;
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (auto* layer = dynamic_cast<Layer*>(*it); layer && wanted(*layer)) layers.emplace_back(layer);
    return layers;
}

}  // namespace engine

/*
 * Flattens a node tree into drawing order and reads it backwards, so that the node drawn last
 * comes first. The scratch vector holds raw pointers, so the tree must not change during a walk;
 * the results hold a RefPtr.
 */
#include "engine/input/SceneWalk.h"

#include <algorithm>

namespace engine {

void collectInDrawOrder(Node* node, bool visibleOnly, std::vector<Node*>& out) {
    if (visibleOnly && !node->isVisible()) return;
    const auto& children = node->children();
    size_t i = 0;
    // Children must stand with negative z orders first: -2, -1, 0, 3 puts two children before the
    // node and two after. A -1 behind the 0 would land after the node.
    for (; i < children.size() && children[i]->zOrder() < 0; ++i) collectInDrawOrder(children[i], visibleOnly, out);
    out.push_back(node);
    for (; i < children.size(); ++i) collectInDrawOrder(children[i], visibleOnly, out);
}

void claimersFrontToBack(Node* root, std::vector<Node*>& order, std::vector<ClaimerEntry>& out) {
    order.clear();
    out.clear();
    if (root) collectInDrawOrder(root, true, order);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (TouchClaimer* claimer = (*it)->asTouchClaimer()) out.push_back({RefPtr<Node>(*it), claimer});
    // Stable by priority. An insertion sort: claimers are few, and std::stable_sort takes a buffer.
    for (size_t i = 1; i < out.size(); ++i) {
        for (size_t j = i; j > 0 && out[j].claimer->touchPriority() < out[j - 1].claimer->touchPriority(); --j)
            std::swap(out[j], out[j - 1]);
    }
}

std::vector<ClaimerEntry> claimersFrontToBack(Node* root) {
    std::vector<Node*> order;
    std::vector<ClaimerEntry> claimers;
    claimersFrontToBack(root, order, claimers);
    return claimers;
}

}  // namespace engine

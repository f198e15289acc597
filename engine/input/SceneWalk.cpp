#include "engine/input/SceneWalk.h"

#include <algorithm>

namespace engine {

void collectInDrawOrder(Node* node, bool visibleOnly, std::vector<Node*>& out) {
    if (visibleOnly && !node->isVisible()) return;
    const auto& children = node->children();
    size_t i = 0;
    for (; i < children.size() && children[i]->zOrder() < 0; ++i) collectInDrawOrder(children[i], visibleOnly, out);
    out.push_back(node);
    for (; i < children.size(); ++i) collectInDrawOrder(children[i], visibleOnly, out);
}

std::vector<ClaimerEntry> claimersFrontToBack(Node* root) {
    std::vector<Node*> order;
    if (root) collectInDrawOrder(root, true, order);
    std::vector<ClaimerEntry> claimers;
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (auto* claimer = dynamic_cast<TouchClaimer*>(*it)) claimers.push_back({RefPtr<Node>(*it), claimer});
    std::stable_sort(claimers.begin(), claimers.end(), [](const ClaimerEntry& a, const ClaimerEntry& b) {
        return a.claimer->touchPriority() < b.claimer->touchPriority();
    });
    return claimers;
}

}  // namespace engine

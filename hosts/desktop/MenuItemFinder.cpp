#include "hosts/desktop/MenuItemFinder.h"

#include <charconv>
#include <vector>

#include "engine/input/SceneWalk.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace host {

namespace {

bool shows(engine::Node* picture, const std::string& frameName) {
    auto* sprite = dynamic_cast<engine::Sprite*>(picture);
    if (!sprite || !sprite->spriteFrame()) return false;
    if (sprite->spriteFrame() == engine::SpriteFrameCache::shared().getSpriteFrame(frameName)) return true;
    // A sprite made from a whole image file is named by that file.
    const engine::Texture* texture = engine::TextureCache::shared().get(frameName);
    return texture && sprite->texture() == texture;
}

// "FRAME#N" -> FRAME and N (1 and up); a plain name -> the name and 0.
std::pair<std::string, int> splitIndex(const std::string& name) {
    const size_t hash = name.rfind('#');
    if (hash == std::string::npos || hash + 1 >= name.size()) return {name, 0};
    int n = 0;
    const char* first = name.data() + hash + 1;
    const char* last = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(first, last, n);
    if (ec != std::errc() || ptr != last || n < 1) return {name, 0};
    return {name.substr(0, hash), n};
}

}  // namespace

std::optional<engine::Vec2> findMenuItemCentre(engine::Node* root, const std::string& frameName) {
    if (!root) return std::nullopt;
    const auto [frame, nth] = splitIndex(frameName);
    std::vector<engine::Node*> order;
    engine::collectInDrawOrder(root, true, order);  // visible ones, hidden ancestors hide their subtree
    std::vector<engine::Vec2> found;                // in drawing order
    for (engine::Node* node : order) {
        auto* item = dynamic_cast<engine::MenuItemSprite*>(node);
        if (!item || !item->isEnabled()) continue;
        auto* menu = dynamic_cast<engine::Menu*>(item->parent());
        if (!menu || !menu->isEnabled()) continue;
        if (!shows(item->normalImage(), frame)) continue;
        const engine::Size size = item->contentSize();
        const engine::Vec2 centre = item->nodeToWorldTransform().apply({size.width / 2, size.height / 2});
        // The touch must land where the menu will claim it (not under a clip, not off screen).
        if (!menu->wouldClaim(centre)) continue;
        found.push_back(centre);
    }
    if (found.empty()) return std::nullopt;
    if (nth == 0) return found.back();  // the frontmost
    if (static_cast<size_t>(nth) > found.size()) return std::nullopt;
    return found[static_cast<size_t>(nth) - 1];
}

}  // namespace host

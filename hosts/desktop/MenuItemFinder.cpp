#include "hosts/desktop/MenuItemFinder.h"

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

}  // namespace

std::optional<engine::Vec2> findMenuItemCentre(engine::Node* root, const std::string& frameName) {
    if (!root) return std::nullopt;
    std::vector<engine::Node*> order;
    engine::collectInDrawOrder(root, true, order);  // visible ones, hidden ancestors hide their subtree
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* item = dynamic_cast<engine::MenuItemSprite*>(*it);
        if (!item || !item->isEnabled()) continue;
        auto* menu = dynamic_cast<engine::Menu*>(item->parent());
        if (!menu || !menu->isEnabled()) continue;
        if (!shows(item->normalImage(), frameName)) continue;
        const engine::Size size = item->contentSize();
        const engine::Vec2 centre = item->nodeToWorldTransform().apply({size.width / 2, size.height / 2});
        // The touch must land where the menu will claim it (not under a clip, not off screen).
        if (!menu->wouldClaim(centre)) continue;
        return centre;
    }
    return std::nullopt;
}

}  // namespace host

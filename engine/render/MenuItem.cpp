/*
 * Keeps a button's enabled and pressed state and makes its pictures follow it. The base class
 * changes the flags and runs the callback; the sprite variant overrides each state change to call
 * the base first and then updateImagesVisibility(), which shows the one picture visibleImage()
 * picks. The three picture slots are plain pointers to child nodes, and replaceImage() keeps slots
 * and children in step.
 */
#include "engine/render/MenuItem.h"

#include "engine/render/Sprite.h"

namespace engine {

MenuItem::MenuItem() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

MenuItem* MenuItem::create(Callback callback) {
    MenuItem* item = engine::create<MenuItem>();
    if (item) item->callback_ = std::move(callback);
    return item;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may drop the last other reference to the item (removing it from its menu).
    RefPtr<MenuItem> keep(this);
    // Runs a copy, because the callback may call setCallback() on this item and so replace the
    // function object while it is executing.
    Callback callback = callback_;
    callback(this);
}

void MenuItem::selected() { selected_ = true; }
void MenuItem::unselected() { selected_ = false; }

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Disabling drops the pressed state, and enabling again does not bring it back.
    if (!enabled) selected_ = false;
}

bool MenuItem::containsWorldPoint(Vec2 worldPoint) const {
    AffineTransform toWorld = nodeToWorldTransform();
    // A node scaled to nothing covers no point (the inverse would not exist).
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0.f) return false;
    // Testing in the item's own space lets a plain rectangle check work for a rotated or scaled
    // item.
    Vec2 local = toWorld.inverted().apply(worldPoint);
    Size size = contentSize();
    return Rect(0.f, 0.f, size.width, size.height).contains(local);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* pressed, Node* disabled, Callback callback) {
    if (!normal) return nullptr;
    MenuItemSprite* item = engine::create<MenuItemSprite>();
    if (!item) return nullptr;
    item->setCallback(std::move(callback));
    item->setNormalImage(normal);
    item->setPressedImage(pressed);
    item->setDisabledImage(disabled);
    return item;
}

MenuItemSprite* MenuItemSprite::createWithSpriteFrameNames(const std::string& normal, const std::string& pressed,
                                                           const std::string& disabled, Callback callback) {
    auto sprite = [](const std::string& name) -> Node* {
        // An empty name becomes a null node, which create() accepts for the pressed and disabled
        // pictures but answers with null for the normal one.
        return name.empty() ? nullptr : Sprite::createWithSpriteFrameName(name);
    };
    return create(sprite(normal), sprite(pressed), sprite(disabled), std::move(callback));
}

MenuItemSprite* MenuItemSprite::createWithImages(const std::string& normal, const std::string& pressed,
                                                 const std::string& disabled, Callback callback) {
    auto sprite = [](const std::string& file) -> Node* { return file.empty() ? nullptr : Sprite::create(file); };
    return create(sprite(normal), sprite(pressed), sprite(disabled), std::move(callback));
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (slot == image) return;
    Node* old = slot;
    // The slot is updated before the checks below, so they see whether another slot still holds
    // the old node.
    slot = image;
    // The same node may fill several slots (a button whose pressed picture is its normal one): it is a
    // child once, and leaves only when no slot holds it.
    if (image && image->parent() != this) {
        // Puts the picture's lower-left corner on the item's origin, so that the content rectangle
        // tested for touches starts where the picture does.
        image->setAnchorPoint({0.f, 0.f});
        image->setPosition(0.f, 0.f);
        addChild(image);
    }
    if (old && old != normal_ && old != pressed_ && old != disabled_) removeChild(old, true);
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image);
    // Runs even when the same node is set again, picking up a changed size; a null picture leaves
    // the last size in place.
    if (normal_) setContentSize(normal_->contentSize());
}

void MenuItemSprite::setPressedImage(Node* image) { replaceImage(pressed_, image); }
void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(disabled_, image); }

Node* MenuItemSprite::visibleImage() const {
    // Disabled wins over pressed, and a missing picture falls back to the normal one.
    if (!isEnabled()) return disabled_ ? disabled_ : normal_;
    if (isSelected() && pressed_) return pressed_;
    return normal_;
}

void MenuItemSprite::updateImagesVisibility() {
    // Compares nodes rather than slots, so one node filling two slots gets the same answer both
    // times.
    Node* shown = visibleImage();
    for (Node* image : {normal_, pressed_, disabled_})
        if (image) image->setVisible(image == shown);
}

void MenuItemSprite::selected() {
    // The flag must change first, since visibleImage() reads it.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

}  // namespace engine

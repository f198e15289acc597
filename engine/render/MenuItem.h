#pragma once
// A button of a Menu. MenuItem holds the state every item shares (enabled, pressed, the callback that
// receives the item); MenuItemSprite shows one of up to three pictures for it: normal, pressed and
// disabled. Items cascade their opacity and colour to their pictures.

#include <functional>
#include <string>

#include "engine/core/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem*)>;

    static MenuItem* create(Callback callback = {});

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // Calls the callback with this item when the item is enabled.
    virtual void activate();
    // Pressed state: a touch went down on the item and is still over it.
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // The item's rectangle in its parent's space (its bounding box).
    Rect rect() const { return boundingBox(); }
    // True when the world point lies on the item's content rectangle (rotation and scale considered).
    bool containsWorldPoint(Vec2 worldPoint) const;

    std::string className() const override { return "MenuItem"; }

protected:
    friend struct engine::Creation;
    MenuItem();

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

class MenuItemSprite : public MenuItem {
public:
    // Pictures are any nodes (usually sprites); pressed and disabled may be null (the normal one shows
    // instead) or the normal picture itself. Null when there is no normal picture.
    static MenuItemSprite* create(Node* normal, Node* pressed, Node* disabled, Callback callback = {});
    static MenuItemSprite* create(Node* normal, Node* pressed, Callback callback = {}) {
        return create(normal, pressed, nullptr, std::move(callback));
    }
    // Sprites of frames from the sprite-frame cache; an empty name means no such picture. Null when the
    // normal frame is unknown.
    static MenuItemSprite* createWithSpriteFrameNames(const std::string& normal, const std::string& pressed,
                                                      const std::string& disabled = {}, Callback callback = {});
    // Sprites of image files through the texture cache; an empty name means no such picture. Null when
    // the normal image cannot be loaded.
    static MenuItemSprite* createWithImages(const std::string& normal, const std::string& pressed,
                                            const std::string& disabled = {}, Callback callback = {});

    Node* normalImage() const { return normal_; }
    Node* pressedImage() const { return pressed_; }
    Node* disabledImage() const { return disabled_; }
    // The content size follows the normal picture.
    void setNormalImage(Node* image);
    void setPressedImage(Node* image);
    void setDisabledImage(Node* image);
    // The picture on show now.
    Node* visibleImage() const;

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    std::string className() const override { return "MenuItemSprite"; }

protected:
    friend struct engine::Creation;
    MenuItemSprite() = default;

private:
    void replaceImage(Node*& slot, Node* image);
    void updateImagesVisibility();

    Node* normal_ = nullptr;  // children of the item
    Node* pressed_ = nullptr;
    Node* disabled_ = nullptr;
};

}  // namespace engine

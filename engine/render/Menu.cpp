/*
 * Runs one touch at a time through a press, move and release cycle on the menu's items. A touch
 * enters by claimTouch(), or by takeTouch() from a container; tracking_ marks it as owned and
 * pressed_ holds the item shown pressed, which may be null while the finger is off the items.
 * Release, cancellation, disabling and leaving the scene clear both.
 */
#include "engine/render/Menu.h"

#include <algorithm>

#include "engine/render/ScrollView.h"

namespace engine {

Menu::Menu() {
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

Menu* Menu::create() { return createWithItems({}); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithItems(std::vector<MenuItem*>(items)); }

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    Menu* menu = engine::create<Menu>();
    if (!menu) return nullptr;
    for (MenuItem* item : items)
        if (item) menu->addChild(item);
    return menu;
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) cancelPress();
}

bool Menu::isShown() const {
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemForTouch(Vec2 worldPoint) const {
    const auto& kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {  // last drawn is in front
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(worldPoint)) return item;
    }
    return nullptr;
}

bool Menu::wouldClaim(Vec2 worldPoint) const {
    if (!enabled_ || !isRunning() || !isShown()) return false;
    // Items scrolled out of a scroll view's window are not on screen.
    for (const Node* n = parent(); n; n = n->parent())
        if (auto* scroll = dynamic_cast<const ScrollView*>(n);
            scroll && !scroll->viewRectInWorld().contains(worldPoint))
            return false;
    return itemForTouch(worldPoint) != nullptr;
}

bool Menu::isInsideScrollView() const {
    for (const Node* n = parent(); n; n = n->parent())
        if (dynamic_cast<const ScrollView*>(n)) return true;
    return false;
}

bool Menu::claimTouch(const Touch& touch) { return !isInsideScrollView() && takeTouch(touch); }

bool Menu::takeTouch(const Touch& touch) {
    // Refuses a second finger while one is tracked. A true wouldClaim() also means itemForTouch()
    // finds an item at this point, so pressed_ is not null below.
    if (tracking_ || !wouldClaim(touch.location)) return false;
    tracking_ = true;
    pressed_ = itemForTouch(touch.location);
    pressed_->selected();
    return true;
}

void Menu::moveTo(Vec2 worldPoint) {
    MenuItem* under = itemForTouch(worldPoint);
    if (under == pressed_.get()) return;
    if (pressed_) pressed_->unselected();
    // May become null while tracking_ stays true, so sliding back onto an item presses it again.
    pressed_ = under;
    if (pressed_) pressed_->selected();
}

void Menu::touchMoved(const Touch& touch) {
    if (tracking_) moveTo(touch.location);
}

void Menu::touchEnded(const Touch& touch) {
    if (!tracking_) return;
    moveTo(touch.location);  // the release point decides
    // The press is cleared before the callback runs, so a callback that disables or removes the
    // menu finds nothing left to cancel.
    tracking_ = false;
    RefPtr<MenuItem> item = std::move(pressed_);
    if (!item) return;
    item->unselected();
    RefPtr<Menu> keep(this);  // the callback may remove the menu itself
    item->activate();
}

void Menu::touchCancelled(const Touch&) { cancelPress(); }

void Menu::cancelPress() {
    tracking_ = false;
    RefPtr<MenuItem> item = std::move(pressed_);
    if (item) item->unselected();
}

void Menu::onExit() {
    cancelPress();
    Node::onExit();
}

void Menu::alignItemsVertically(float padding) {
    // Starting at -padding cancels the one gap too many that the loop adds. Three items 40 high
    // with padding 5 give 130, so y starts at 65 and the centres land at 45, 0 and -45.
    float height = -padding;
    for (Node* child : children()) height += child->contentSize().height * child->scaleY() + padding;
    float y = height / 2.f;
    for (Node* child : children()) {
        float h = child->contentSize().height * child->scaleY();
        child->setPosition(0.f, y - h / 2.f);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    float width = -padding;
    for (Node* child : children()) width += child->contentSize().width * child->scaleX() + padding;
    float x = -width / 2.f;
    for (Node* child : children()) {
        float w = child->contentSize().width * child->scaleX();
        // Places the child by its centre, which relies on the centred anchor MenuItem sets. Widths
        // 60 and 40 with padding 10 total 110, giving centres at -25 and 35.
        child->setPosition(x + w / 2.f, 0.f);
        x += w + padding;
    }
}

}  // namespace engine

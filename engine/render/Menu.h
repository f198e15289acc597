#pragma once
// A set of menu items that takes the touches landing on them: a touch that goes down on an enabled,
// visible item is claimed and shows the item pressed; moving off the item releases the press (moving onto
// another item of the menu presses that one); lifting the finger over the pressed item activates it; a
// cancelled touch only restores the normal picture. Menus cascade their opacity and colour to the items.

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/TouchClaimer.h"
#include "engine/render/MenuItem.h"

namespace engine {

class Menu : public Node, public TouchClaimer {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithItems(const std::vector<MenuItem*>& items);

    void addItem(MenuItem* item, int z = 0) { addChild(item, z); }

    // A disabled menu takes no touch (its items keep their own enabled flags).
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // The frontmost visible, enabled item under the point; null when none.
    MenuItem* itemForTouch(Vec2 worldPoint) const;
    // True when a touch going down there would press one of its items: the menu is enabled, running,
    // shown (with all its ancestors), the point lies inside the window of any scroll view it is in, and
    // an enabled item is under the point.
    bool wouldClaim(Vec2 worldPoint) const;

    // TouchClaimer: the touch state machine, locations in world points. A menu inside a scroll view
    // claims nothing itself: the scroll view hands it the touches that do not become drags.
    bool claimTouch(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;
    int touchPriority() const override { return kMenuPriority; }
    // The state machine without the scroll-view rule, for containers that route touches themselves.
    bool takeTouch(const Touch& touch);
    // Drops a press without activating anything.
    void cancelPress();
    bool isTracking() const { return tracking_; }
    MenuItem* pressedItem() const { return pressed_.get(); }

    // Lays the items out in a column or row centred on the menu's origin, `padding` points apart.
    void alignItemsVertically(float padding = 5.f);
    void alignItemsHorizontally(float padding = 5.f);

    void onExit() override;
    std::string className() const override { return "Menu"; }

protected:
    friend struct engine::Creation;
    Menu();

private:
    bool isShown() const;
    bool isInsideScrollView() const;
    void moveTo(Vec2 worldPoint);

    bool enabled_ = true;
    bool tracking_ = false;
    RefPtr<MenuItem> pressed_;  // held: a callback may remove the item while the touch is down
};

}  // namespace engine

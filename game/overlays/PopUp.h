#pragma once
// The modal message box every screen uses: slides in from the left over a dimmed screen with accept and
// cancel buttons (or one close button), disables the caller's menus and its touch and back-key handling
// while open, and runs the caller's accept action on the caller's layer only after it has gone.

#include <string>
#include <vector>

#include "engine/core/ColorLayer.h"
#include "engine/core/Ref.h"

namespace engine {
class FiniteTimeAction;
class Label;
class Menu;
class MenuItem;
}  // namespace engine

class PopUp : public engine::ColorLayer {
public:
    static constexpr float kSlideSeconds = 0.1f;

    static PopUp* create();
    bool init() override;

    // Add the dialog to one of your layers first (z-order 5), then show it. With no parent or no menus
    // the dialog removes itself and nothing changes. acceptAction null: a single close button.
    void show(const char* text, const std::vector<engine::Menu*>& menus, engine::FiniteTimeAction* acceptAction);

    void acceptCallback(engine::Ref* sender);
    void cancelCallback(engine::Ref* sender);
    void keyBackClicked() override;

    bool isFullyVisible() const { return fullyVisible_; }
    void hideAndDestroy();
    void hideSelector();
    void setFullyVisibleSelector();

    engine::ColorLayer* getBox() const { return box_; }
    engine::Label* getLabel() const { return label_; }
    engine::Menu* getButtonMenu() const { return buttonMenu_; }
    engine::MenuItem* getAcceptItem() const { return acceptItem_; }
    engine::MenuItem* getCancelItem() const { return cancelItem_; }
    bool isSingleButton() const { return singleButton_; }

protected:
    friend struct engine::Creation;
    PopUp() = default;

private:
    void slideBy(float dx, bool thenFullyVisible);
    float slideDistance() const;

    engine::ColorLayer* box_ = nullptr;
    engine::ColorLayer* borderTop_ = nullptr;
    engine::ColorLayer* borderBottom_ = nullptr;
    engine::ColorLayer* borderLeft_ = nullptr;
    engine::ColorLayer* borderRight_ = nullptr;
    engine::Label* label_ = nullptr;
    std::vector<engine::RefPtr<engine::Menu>> disabledMenus_;
    engine::Menu* buttonMenu_ = nullptr;
    engine::MenuItem* acceptItem_ = nullptr;
    engine::MenuItem* cancelItem_ = nullptr;
    engine::Layer* parentLayer_ = nullptr;
    // The caller's own settings come back when the dialog goes.
    bool parentTouchWasEnabled_ = false;
    bool parentBackKeyWasEnabled_ = false;
    bool fullyVisible_ = false;
    bool singleButton_ = false;
    bool accepted_ = false;
    engine::RefPtr<engine::FiniteTimeAction> acceptAction_;
};

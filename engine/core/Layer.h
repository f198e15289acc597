#pragma once
// A screen-sized node that can receive touch sets and the back key. Delivery is off until switched on;
// the input dispatcher hands a layer the touches no menu or scroll view claimed. Placed by its lower-left
// corner unless an anchor point is set on it.

#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Touch.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    void setBackKeyEnabled(bool enabled) { backKeyEnabled_ = enabled; }
    bool isBackKeyEnabled() const { return backKeyEnabled_; }

    virtual void touchesBegan(const std::vector<Touch>& touches);
    virtual void touchesMoved(const std::vector<Touch>& touches);
    virtual void touchesEnded(const std::vector<Touch>& touches);
    virtual void touchesCancelled(const std::vector<Touch>& touches);
    virtual void keyBackClicked();

protected:
    friend struct engine::Creation;
    Layer();

private:
    bool touchEnabled_ = false;
    bool backKeyEnabled_ = false;
};

}  // namespace engine

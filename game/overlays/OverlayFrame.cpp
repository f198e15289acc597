/*
 * Builds a dark rectangle framed by four thin strips and can lay the strips out again for a new
 * size. The strips start with no size, because create leaves the geometry to resize, so first
 * layout and later changes follow one rule. Check box for null before using a frame.
 */
#include "game/overlays/OverlayFrame.h"

#include "engine/core/ColorLayer.h"

namespace {

const engine::Color4B kBoxColor{25, 25, 25, 255};
const engine::Color4B kBorderColor{75, 75, 75, 255};

}  // namespace

OverlayFrame OverlayFrame::create(engine::Size size) {
    OverlayFrame frame;
    engine::ColorLayer* box = engine::ColorLayer::create(kBoxColor, size.width, size.height);
    if (!box) return frame;
    box->setIgnoreAnchorPointForPosition(false);
    box->setAnchorPoint({0.5f, 0.5f});
    engine::ColorLayer** strips[] = {&frame.top, &frame.bottom, &frame.left, &frame.right};
    for (engine::ColorLayer** strip : strips) {
        *strip = engine::ColorLayer::create(kBorderColor, 0.f, 0.f);
        // A fresh frame is returned so that no half-filled set of strips leaks out.
        if (!*strip) return OverlayFrame{};
        box->addChild(*strip, 1);
    }
    frame.box = box;
    frame.resize(size);
    return frame;
}

void OverlayFrame::resize(engine::Size size) const {
    box->setContentSize(size);
    top->setContentSize({size.width, kBorder});
    // In a 120-point high box the top strip starts at y = 118.
    top->setPosition(0.f, size.height - kBorder);
    bottom->setContentSize({size.width, kBorder});
    bottom->setPosition(0.f, 0.f);
    left->setContentSize({kBorder, size.height});
    left->setPosition(0.f, 0.f);
    right->setContentSize({kBorder, size.height});
    right->setPosition(size.width - kBorder, 0.f);
}

/*
 * Draws a node's content rectangle as two triangles in one premultiplied colour. Each creation
 * path ends in the three-argument initWithColor, which stores the colour as the node's colour and
 * opacity and the rectangle as its content size. draw reads these back at each call and keeps no
 * geometry between frames.
 */
#include "engine/core/ColorLayer.h"

#include "engine/core/Director.h"
#include "engine/core/Renderer.h"

namespace engine {

ColorLayer* ColorLayer::create(Color4B color) {
    Size size = Director::getInstance().visibleSize();
    return create(color, size.width, size.height);
}

ColorLayer* ColorLayer::create(Color4B color, float width, float height) {
    auto* layer = new ColorLayer();
    return finishCreation(layer, layer->initWithColor(color, width, height));
}

bool ColorLayer::initWithColor(Color4B color) {
    Size size = Director::getInstance().visibleSize();
    return initWithColor(color, size.width, size.height);
}

bool ColorLayer::initWithColor(Color4B color, float width, float height) {
    if (!Layer::init()) return false;
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize({width, height});
    return true;
}

void ColorLayer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Size size = contentSize();
    if (size.width <= 0.f || size.height <= 0.f) return;
    DrawCommand command;
    command.blend = BlendFunc::premultiplied();
    // A renderer that keeps no vertices gets just their number, six for two triangles, and the
    // corner transforms are skipped.
    if (!renderer.keepsVertices()) {
        command.countedVertices = 6;
        renderer.submit(std::move(command));
        return;
    }
    const Color4B color = premultipliedColour(Color4B(displayedColor(), displayedOpacity()));
    auto corner = [&](float x, float y) {
        Vec2 p = nodeToWorld.apply({x, y});
        Vertex v;
        v.x = p.x;
        v.y = p.y;
        v.color = color;
        return v;
    };
    // Each corner goes through nodeToWorld by itself, so a rotated layer is drawn rotated. The
    // triangles share the br to tl diagonal.
    const Vertex bl = corner(0.f, 0.f), br = corner(size.width, 0.f), tl = corner(0.f, size.height),
                 tr = corner(size.width, size.height);
    command.vertices = {bl, br, tl, tl, br, tr};
    renderer.submit(std::move(command));
}

}  // namespace engine

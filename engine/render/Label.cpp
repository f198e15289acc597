/*
 * Lays text out once per change and turns the stored layout into textured triangles at draw time.
 * The setters end in relayout(), which refreshes the layout, the glyph count per page and the
 * content size together; draw() only reads them. A renderer that keeps no vertices gets counts
 * instead of geometry, split into the same per-page commands.
 */
#include "engine/render/Label.h"

#include <utility>
#include <vector>

namespace engine {

Label* Label::create(const std::string& text, const std::string& fntFile, float lineWidth, TextAlignment alignment) {
    return createWithFont(text, BitmapFont::load(fntFile), lineWidth, alignment);
}

Label* Label::createWithFont(const std::string& text, BitmapFont* font, float lineWidth, TextAlignment alignment) {
    return engine::create<Label>(&Label::initWithFont, text, font, lineWidth, alignment);
}

bool Label::initWithFont(const std::string& text, BitmapFont* font, float lineWidth, TextAlignment alignment) {
    // A font that failed to load arrives here as null and ends the creation. The other methods use
    // font_ without checking it, so it must be set before any relayout().
    if (!font || !Node::init()) return false;
    font_ = font;
    text_ = text;
    lineWidth_ = lineWidth;
    alignment_ = alignment;
    setAnchorPoint({0.5f, 0.5f});
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setLineWidth(float width) {
    lineWidth_ = width;
    relayout();
}

void Label::setAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    relayout();
}

void Label::relayout() {
    layout_ = font_->layout(text_, lineWidth_, alignment_);
    // Starts the counts afresh for this font's pages; a glyph whose page lies outside them is not
    // counted, and draw() doesn't emit it either.
    glyphsOnPage_.assign(font_->pageCount(), 0);
    for (const PlacedGlyph& placed : layout_.glyphs)
        if (size_t(placed.glyph->page) < glyphsOnPage_.size()) ++glyphsOnPage_[size_t(placed.glyph->page)];
    setContentSize(layout_.size);
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (layout_.glyphs.empty()) return;
    if (!renderer.keepsVertices()) {
        for (size_t page = 0; page < glyphsOnPage_.size(); ++page) {
            if (glyphsOnPage_[page] == 0) continue;
            DrawCommand command;
            command.texture = font_->page(int(page));
            command.blend = blend_.forPremultipliedColour();
            // Six per glyph, matching the two triangles built below: 10 glyphs count as 60
            // vertices.
            command.countedVertices = glyphsOnPage_[page] * 6;
            renderer.submit(std::move(command));
        }
        return;
    }
    const Color4B color = premultipliedColour(Color4B(displayedColor(), displayedOpacity()));
    // Usually one page; glyphs are grouped per page so that each page is one draw.
    for (size_t page = 0; page < font_->pageCount(); ++page) {
        Texture* texture = font_->page(int(page));
        const float tw = float(texture->pixelsWide()), th = float(texture->pixelsHigh());
        DrawCommand command;
        command.texture = texture;
        command.blend = blend_.forPremultipliedColour();
        for (const PlacedGlyph& placed : layout_.glyphs) {
            if (size_t(placed.glyph->page) != page) continue;
            const Rect& q = placed.quad;
            const Rect& src = placed.glyph->rect;
            // Divides the glyph's pixel rectangle by the page size: x from 32 to 48 on a page 256
            // wide gives u 0.125 to 0.1875. v0 is the upper edge in the texture, so it goes with
            // the quad's maxY.
            const float u0 = src.minX() / tw, u1 = src.maxX() / tw, v0 = src.minY() / th, v1 = src.maxY() / th;
            auto vertex = [&](float x, float y, float u, float v) {
                // Positions are already in world space when submitted, with the node's transform
                // applied here.
                Vec2 p = nodeToWorld.apply({x, y});
                return Vertex{p.x, p.y, u, v, color};
            };
            const Vertex bl = vertex(q.minX(), q.minY(), u0, v1), br = vertex(q.maxX(), q.minY(), u1, v1),
                         tl = vertex(q.minX(), q.maxY(), u0, v0), tr = vertex(q.maxX(), q.maxY(), u1, v0);
            command.vertices.insert(command.vertices.end(), {bl, br, tl, tl, br, tr});
        }
        if (!command.vertices.empty()) renderer.submit(std::move(command));
    }
}

}  // namespace engine

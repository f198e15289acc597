#pragma once
// Text in a bitmap font: UTF-8, kerning, word wrap at a line width, left/centre/right alignment. The
// content size follows the text as soon as it is set, so callers can lay out against it at once. One
// draw per font page that the text uses. Anchored at its centre.

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Renderer.h"
#include "engine/render/BitmapFont.h"

namespace engine {

class Label : public Node {
public:
    // The font through BitmapFont::load; null when it cannot be loaded.
    static Label* create(const std::string& text, const std::string& fntFile, float lineWidth = 0.f,
                         TextAlignment alignment = TextAlignment::Left);
    static Label* createWithFont(const std::string& text, BitmapFont* font, float lineWidth = 0.f,
                                 TextAlignment alignment = TextAlignment::Left);
    bool initWithFont(const std::string& text, BitmapFont* font, float lineWidth, TextAlignment alignment);

    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    // Points; 0 turns wrapping off.
    void setLineWidth(float width);
    float lineWidth() const { return lineWidth_; }
    void setAlignment(TextAlignment alignment);
    TextAlignment alignment() const { return alignment_; }
    BitmapFont* font() const { return font_.get(); }
    const TextLayout& layout() const { return layout_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    friend struct engine::Creation;
    Label() = default;

private:
    void relayout();

    RefPtr<BitmapFont> font_;
    std::string text_;
    float lineWidth_ = 0.f;
    TextAlignment alignment_ = TextAlignment::Left;
    TextLayout layout_;
    // Glyphs of the layout on each font page: all a renderer that keeps no vertices needs to know.
    std::vector<size_t> glyphsOnPage_;
    BlendFunc blend_ = BlendFunc::premultiplied();
};

}  // namespace engine

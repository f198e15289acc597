#pragma once
// The width a label's text takes up. A label given a line width reports that width as its content width
// whatever its text, while the overlays size boxes and place neighbours by the text itself.

namespace engine {
class Label;
}

// Points from the left edge of the leftmost glyph to the right edge of the rightmost, unscaled; 0 for
// an empty text.
float textWidth(const engine::Label* label);

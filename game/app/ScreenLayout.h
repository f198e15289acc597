#pragma once
// Layout helpers shared by the screens and overlays: positions and margins are worked out in double
// precision and stored as floats, margins are fractions of the visible size, titles keep to one line,
// and every text is set in one bitmap font.

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace screen_layout {

inline constexpr const char* kFont = "fonts/main_font.fnt";

inline float toFloat(double value) { return static_cast<float>(value); }

// Fractions of the visible width and height (ScreenPoints), in points.
float fractionOfWidth(double fraction);
float fractionOfHeight(double fraction);
// Half the node's content size, unscaled.
float halfWidth(const engine::Node* node);
float halfHeight(const engine::Node* node);

// Titles keep to one line: the font is wide enough that a long title would wrap into a second line and
// double the header, so a title wider than the room between the header's buttons is scaled down instead.
void fitTitle(engine::Label* title, double room);

// The width in points of a sprite frame, 0 when the frame is not loaded.
double frameWidth(const char* frame);

}  // namespace screen_layout

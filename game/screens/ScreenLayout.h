#pragma once
// Layout helpers shared by the screens: positions and margins are worked out in double precision and
// stored as floats, titles keep to one line.

namespace engine {
class Label;
}

namespace screen_layout {

inline float toFloat(double value) { return static_cast<float>(value); }

// Titles keep to one line: the font is wide enough that a long title would wrap into a second line and
// double the header, so a title wider than the room between the header's buttons is scaled down instead.
void fitTitle(engine::Label* title, double room);

// The width in points of a sprite frame, 0 when the frame is not loaded.
double frameWidth(const char* frame);

}  // namespace screen_layout

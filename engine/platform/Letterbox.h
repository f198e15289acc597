#pragma once
// The game's frame keeps the size it started with; a surface (a window, a phone's GL view) of any other
// size shows it scaled to fit, centred, with bars on the two sides that are too long.

#include <optional>

namespace engine {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;  // y from the top
    bool operator==(const PixelRect&) const = default;
};

class Letterbox {
public:
    Letterbox(int frameWidth, int frameHeight) : frameW_(frameWidth), frameH_(frameHeight) {}

    void setWindowSize(int width, int height);
    const PixelRect& viewport() const { return viewport_; }  // where the frame lies in the window

    struct FramePoint {
        float x, y;   // frame pixels from the top left, clamped into the frame
        bool inside;  // the window point lay on the frame, not on a bar
    };
    FramePoint windowToFrame(float windowX, float windowY) const;

private:
    int frameW_, frameH_;
    PixelRect viewport_;
};

}  // namespace engine

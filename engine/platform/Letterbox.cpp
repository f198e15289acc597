/*
 * Fits a fixed-size frame into a window: setWindowSize computes the centred viewport, and
 * windowToFrame uses it to map window points back to frame pixels.
 */
#include "engine/platform/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Letterbox::setWindowSize(int width, int height) {
    if (width <= 0 || height <= 0) {  // minimised
        viewport_ = {};
        return;
    }
    // The smaller ratio fits both sides: 1280x720 in a 1000x1000 window scales by 0.78125 to
    // 1000x563, placed at y 218.
    const double scale = std::min(double(width) / frameW_, double(height) / frameH_);
    const int w = std::max(1, int(std::lround(frameW_ * scale)));
    const int h = std::max(1, int(std::lround(frameH_ * scale)));
    viewport_ = {(width - w) / 2, (height - h) / 2, w, h};
}

Letterbox::FramePoint Letterbox::windowToFrame(float windowX, float windowY) const {
    // No viewport yet, or minimised: returning here avoids dividing by zero.
    if (viewport_.width <= 0 || viewport_.height <= 0) return {0, 0, false};
    const float fx = (windowX - float(viewport_.x)) * float(frameW_) / float(viewport_.width);
    const float fy = (windowY - float(viewport_.y)) * float(frameH_) / float(viewport_.height);
    const bool inside = fx >= 0 && fy >= 0 && fx < float(frameW_) && fy < float(frameH_);
    return {std::clamp(fx, 0.f, float(frameW_)), std::clamp(fy, 0.f, float(frameH_)), inside};
}

}  // namespace engine

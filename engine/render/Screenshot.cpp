#include "engine/render/Screenshot.h"

namespace engine {

bool Screenshot::capture(const GlesRenderer& renderer, Image& out, std::string* error) {
    if (!renderer.readPixels(out)) {
        if (error) *error = "cannot read the framebuffer";
        return false;
    }
    // The framebuffer's alpha is whatever blending left there; a screenshot shows the screen, opaque.
    auto& px = out.pixels();
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return true;
}

bool Screenshot::save(const GlesRenderer& renderer, const std::string& pngPath, std::string* error) {
    Image image;
    if (!capture(renderer, image, error)) return false;
    return image.savePng(pngPath, error);
}

}  // namespace engine

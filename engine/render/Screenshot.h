#pragma once
// Screenshots of the frame just drawn by the GL backend, as PNG. Call between endFrame and presenting.

#include <string>

#include "engine/render/GlesRenderer.h"
#include "engine/render/Image.h"

namespace engine {

class Screenshot {
public:
    static bool capture(const GlesRenderer& renderer, Image& out, std::string* error = nullptr);
    static bool save(const GlesRenderer& renderer, const std::string& pngPath, std::string* error = nullptr);
};

}  // namespace engine

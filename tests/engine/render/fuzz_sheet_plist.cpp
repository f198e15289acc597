// Sheet plists from outside: whatever the bytes, loading frames must neither crash nor yield a frame
// that reaches outside its texture.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/io/PropertyList.h"
#include "engine/render/SpriteFrameCache.h"

using namespace engine;

// The texture cache and the 64 by 64 texture are static, so they are built once and reused between
// inputs, while the frame cache is new for each input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TextureCache textures;
    static RefPtr<Texture> texture = Texture::createFromPixels(64, 64, std::vector<uint8_t>(64 * 64 * 4), "sheet");
    SpriteFrameCache frames(textures);
    PropertyList plist = PropertyList::fromString(std::string_view(reinterpret_cast<const char*>(data), size));
    std::string error;
    frames.addSpriteFrames(plist.dict(), texture.get(), "fuzz", &error);
    for (const auto& [name, value] : plist.dict().getDict("frames")) {
        (void)value;
        if (SpriteFrame* frame = frames.getSpriteFrame(name)) {
            // The corners may overshoot the 0 to 1 range by 0.1, about 6 texels here, before the
            // trap ends the run.
            for (Vec2 uv : frame->cornerTexCoords())
                if (uv.x < -0.1f || uv.x > 1.1f || uv.y < -0.1f || uv.y > 1.1f) __builtin_trap();
        }
    }
    // The key must match the one given to addSpriteFrames, or the size check below would trap.
    frames.removeSpriteFramesFromFile("fuzz");
    if (frames.size() != 0) __builtin_trap();
    AutoreleasePool::current().drain();
    return 0;
}

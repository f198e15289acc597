// The polygon keys of a format-3 sheet frame from outside: three lines of the input become "triangles",
// "vertices" and "verticesUV". Reading must never crash, and a sprite of the frame must only ever emit
// whole triangles that sample inside its texture.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/PropertyList.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

using namespace engine;

namespace {

// Keeps markup characters in the input from closing the string element, so that the bytes reach
// the sheet reader as text and are not spent on breaking the XML.
std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view keys[3];
    // Cuts off one line per key. Without a newline, substr(0, npos) takes all that is left and the
    // later keys are empty. With the four lines a, b, c and A, the keys are a, b and c, and the A
    // that remains is 0x41, odd, so the frame is rotated.
    for (std::string_view& key : keys) {
        size_t nl = input.find('\n');
        key = input.substr(0, nl);
        input = nl == std::string_view::npos ? std::string_view() : input.substr(nl + 1);
    }
    const bool rotated = !input.empty() && (input.front() & 1);
    std::string xml =
        "<plist><dict><key>frames</key><dict><key>f</key><dict>"
        "<key>textureRect</key><string>{{2,2},{12,10}}</string>"
        "<key>spriteOffset</key><string>{1,-1}</string>"
        "<key>spriteSourceSize</key><string>{16,14}</string>"
        "<key>textureRotated</key>" +
        std::string(rotated ? "<true/>" : "<false/>") + "<key>triangles</key><string>" + escaped(keys[0]) +
        "</string>"
        "<key>vertices</key><string>" +
        escaped(keys[1]) +
        "</string>"
        "<key>verticesUV</key><string>" +
        escaped(keys[2]) +
        "</string>"
        "</dict></dict><key>metadata</key><dict><key>format</key><integer>3</integer></dict></dict></plist>";
    PropertyList plist = PropertyList::fromString(xml);
    if (!plist.ok()) return 0;
    // Made once and held for the life of the process, as its pixels are the same for every input.
    static RefPtr<Texture> texture = Texture::createFromPixels(32, 32, std::vector<uint8_t>(32 * 32 * 4, 255), "mesh");
    // A fresh cache per input, so that f cannot come from an earlier run.
    SpriteFrameCache cache(TextureCache::shared());
    if (cache.addSpriteFrames(plist.dict(), texture.get(), "fuzz") != 1) return 0;
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrame(cache.getSpriteFrame("f"));
    if (!sprite) __builtin_trap();
    for (bool flip : {false, true}) {
        sprite->setFlipX(flip);
        std::vector<Vertex> out;
        sprite->appendQuad(out, AffineTransform::identity());
        if (out.empty() || out.size() % 3 != 0) __builtin_trap();
        // The range test is negated as a whole so that a NaN coordinate, for which each comparison
        // is false, also traps.
        for (const Vertex& v : out)
            if (!(v.u >= 0.f && v.u <= 1.f && v.v >= 0.f && v.v <= 1.f)) __builtin_trap();
    }
    // Releases what this input left in the autorelease pool, which would otherwise grow from run
    // to run.
    AutoreleasePool::current().drain();
    return 0;
}

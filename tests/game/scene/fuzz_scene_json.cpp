// Scene files come from outside: whole-scene reading, adding into a world and frame-by-frame loading
// must never crash or trip a Box2D assertion, whatever the bytes.
#include "game/scene/b2dJson.h"

#include <json/reader.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;

    b2dJson whole;
    std::unique_ptr<b2World> world = whole.readFromString(text, error);
    if (!world) return 0;
    whole.getBodyByName("car_body");
    whole.getAllImages();

    // One loader adding the scene into two worlds, as a reused loader would.
    b2dJson adder;
    adder.addFromString(text, error, world.get());
    b2World other(b2Vec2(0.f, -10.f));
    adder.addFromString(text, error, &other);

    Json::CharReaderBuilder builder;
    Json::Value value;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    if (!reader->parse(text.data(), text.data() + text.size(), &value, nullptr)) return 0;

    b2dJson frames;
    frames.addFromValueFrameByFrame(value, world.get(), static_cast<int>(size % 7));
    int steps = 0;
    while (!frames.loadFrameByFrame() && ++steps < 100000) {
    }
    b2dJson copy = frames;
    std::vector<b2Body*> coins;
    copy.getBodiesByName("coin", coins);
    return 0;
}

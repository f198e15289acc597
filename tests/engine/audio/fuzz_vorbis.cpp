/*
 * Opens arbitrary bytes as a Vorbis stream under libFuzzer, reads until the end or just past
 * 4194304 samples, then rewinds and reads once more.
 */
#include <cstddef>
#include <cstdint>

#include "engine/audio/internal/VorbisStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto bytes = std::make_shared<engine::AudioBytes>(data, data + size);
    if (auto stream = engine::VorbisStream::open(bytes)) {
        int16_t chunk[2048];
        size_t total = 0;
        while (size_t got = stream->read(chunk, 2048)) {
            total += got;
            if (total > (1u << 22)) break;  // a huge claimed length is not a bug
        }
        stream->rewind();
        stream->read(chunk, 2048);
    }
    return 0;
}

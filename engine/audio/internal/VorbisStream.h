#pragma once
// Engine-internal, no guarantee: only the engine's own sources and its tests include this, and it may
// change or go at any time. Game and host code use the room's public headers.
#ifndef RF_ENGINE_INTERNALS
#error "engine-internal header: include the room's public headers instead"
#endif
// Ogg Vorbis decoding from bytes in memory, as 16-bit interleaved PCM. Whole effects are decoded at once
// (decodeAll); music is read piece by piece so a long track never sits decoded in memory.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

using AudioBytes = std::vector<unsigned char>;

struct PcmSound {
    int channels = 0;  // 1 or 2
    int sampleRate = 0;
    std::vector<int16_t> samples;  // interleaved
};

class VorbisStream {
public:
    // Null when the bytes are not Ogg Vorbis or have more than two channels; error says why.
    static std::unique_ptr<VorbisStream> open(std::shared_ptr<const AudioBytes> bytes, std::string* error = nullptr);
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }

    // Fills up to maxSamples interleaved samples; returns how many were written, 0 at the end (or on a
    // broken stream, which ends it).
    size_t read(int16_t* out, size_t maxSamples);
    bool rewind();

    static std::optional<PcmSound> decodeAll(std::shared_ptr<const AudioBytes> bytes, std::string* error = nullptr);

private:
    VorbisStream() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int channels_ = 0;
    int sampleRate_ = 0;
};

}  // namespace engine

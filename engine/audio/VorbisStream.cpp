/*
 * Feeds in-memory bytes to libvorbisfile through callbacks and returns 16-bit samples. open
 * validates the stream and fixes its channel count and rate; read, rewind and decodeAll then work
 * on that opened decoder. The decoder keeps a raw pointer to Impl, which therefore lives on the
 * heap at a fixed address and shares ownership of the bytes for as long as it exists.
 */
#include "engine/audio/internal/VorbisStream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {

struct VorbisStream::Impl {
    std::shared_ptr<const AudioBytes> bytes;
    size_t cursor = 0;
    OggVorbis_File file{};
    // Set only after a successful open, since a failed ov_open_callbacks leaves nothing for
    // ov_clear to release.
    bool opened = false;

    ~Impl() {
        if (opened) ov_clear(&file);
    }

    static size_t readCb(void* dst, size_t size, size_t count, void* self) {
        auto* impl = static_cast<Impl*>(self);
        if (size == 0) return 0;
        const size_t left = impl->bytes->size() - impl->cursor;
        // Whole items only, as with fread: with 10 bytes left and items of 4, at most 2 items (8
        // bytes) are copied and the cursor moves by 8.
        const size_t items = std::min(count, left / size);
        // An empty file has no buffer at all: memcpy from its null data is undefined even for 0 bytes.
        if (items == 0) return 0;
        std::memcpy(dst, impl->bytes->data() + impl->cursor, items * size);
        impl->cursor += items * size;
        return items;
    }

    static int seekCb(void* self, ogg_int64_t offset, int whence) {
        auto* impl = static_cast<Impl*>(self);
        const auto size = static_cast<ogg_int64_t>(impl->bytes->size());
        ogg_int64_t base = 0;
        if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(impl->cursor);
        else if (whence == SEEK_END) base = size;
        const ogg_int64_t target = base + offset;
        // Keeps the cursor within 0..size, which the subtraction in readCb relies on. For 100
        // bytes, SEEK_END with -10 lands on 90, while a target of 101 is refused and the cursor
        // stays put.
        if (target < 0 || target > size) return -1;
        impl->cursor = static_cast<size_t>(target);
        return 0;
    }

    static long tellCb(void* self) { return static_cast<long>(static_cast<Impl*>(self)->cursor); }
};

VorbisStream::~VorbisStream() = default;

std::unique_ptr<VorbisStream> VorbisStream::open(std::shared_ptr<const AudioBytes> bytes, std::string* error) {
    auto fail = [&](const char* why) -> std::unique_ptr<VorbisStream> {
        if (error) *error = why;
        return nullptr;
    };
    if (!bytes) return fail("no data");
    std::unique_ptr<VorbisStream> stream(new VorbisStream());
    stream->impl_ = std::make_unique<Impl>();
    Impl& impl = *stream->impl_;
    impl.bytes = std::move(bytes);
    // No close callback is given, because the bytes belong to the shared pointer and not to the
    // decoder.
    const ov_callbacks callbacks{&Impl::readCb, &Impl::seekCb, nullptr, &Impl::tellCb};
    if (ov_open_callbacks(&impl, &impl.file, nullptr, 0, callbacks) != 0) return fail("not an Ogg Vorbis stream");
    // Set before the checks below, so that a stream rejected by them still gets its decoder
    // cleared when it is destroyed.
    impl.opened = true;
    const vorbis_info* info = ov_info(&impl.file, -1);
    if (!info) return fail("no stream information");
    if (info->channels < 1 || info->channels > 2) return fail("only mono and stereo are supported");
    if (info->rate <= 0) return fail("bad sample rate");
    stream->channels_ = info->channels;
    stream->sampleRate_ = static_cast<int>(info->rate);
    return stream;
}

size_t VorbisStream::read(int16_t* out, size_t maxSamples) {
    size_t written = 0;
    char* dst = reinterpret_cast<char*>(out);
    // ov_read may return far less than asked, so the loop goes on until the output is full or the
    // stream ends.
    while (written < maxSamples) {
        // Capped at 65536 bytes per call, which keeps the conversion to int in range for any
        // maxSamples.
        const size_t wantBytes = std::min<size_t>((maxSamples - written) * sizeof(int16_t), 1 << 16);
        int section = 0;
        const long got = ov_read(&impl_->file, dst + written * sizeof(int16_t), static_cast<int>(wantBytes),
                                 0 /*little endian*/, 2, 1, &section);
        if (got == OV_HOLE) continue;  // a gap in the data: skip it, the decoder resynchronises
        if (got <= 0) break;
        // A chained file may change its layout mid-way; we cannot hand such samples to one buffer.
        const vorbis_info* info = ov_info(&impl_->file, section);
        // The block just decoded is not counted in written, so the caller sees only samples in the
        // layout that open reported.
        if (!info || info->channels != channels_) break;
        written += static_cast<size_t>(got) / sizeof(int16_t);
    }
    return written;
}

// Goes back to the first sample; false means the seek failed and the position should not be relied
// on.
bool VorbisStream::rewind() { return ov_pcm_seek(&impl_->file, 0) == 0; }

std::optional<PcmSound> VorbisStream::decodeAll(std::shared_ptr<const AudioBytes> bytes, std::string* error) {
    auto stream = open(std::move(bytes), error);
    if (!stream) return std::nullopt;
    PcmSound sound;
    sound.channels = stream->channels();
    sound.sampleRate = stream->sampleRate();
    // Counts frames over the whole file and is negative on error, in which case nothing is
    // reserved. Doubling covers stereo, so the cap of 4194304 frames reserves at most 8388608
    // samples, or 16 MiB; longer sounds still grow past it.
    const ogg_int64_t total = ov_pcm_total(&stream->impl_->file, -1);
    // The header's length is a hint only (fuzzed files lie); cap what we reserve up front.
    if (total > 0) sound.samples.reserve(static_cast<size_t>(std::min<ogg_int64_t>(total, 1 << 22)) * 2);
    int16_t chunk[4096];
    while (size_t got = stream->read(chunk, std::size(chunk)))
        sound.samples.insert(sound.samples.end(), chunk, chunk + got);
    // Keep whole frames only, so a stereo buffer never ends on a half frame.
    sound.samples.resize(sound.samples.size() - sound.samples.size() % static_cast<size_t>(sound.channels));
    // A valid stream without samples counts as a failure, so callers do not receive an empty
    // sound.
    if (sound.samples.empty()) {
        if (error) *error = "no audio in the stream";
        return std::nullopt;
    }
    return sound;
}

}  // namespace engine

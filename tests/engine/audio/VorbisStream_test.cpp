/*
 * Decodes tones encoded on the spot and checks the resulting samples, both through decodeAll and
 * through a stream read in pieces. Sizes follow from rate, length and channels, so they can be
 * worked out by hand. Bad input must come back as an empty result with a message, and a truncated
 * file may yield fewer samples.
 */
#include "engine/audio/internal/VorbisStream.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/engine/audio/OggTone.h"

using engine::AudioBytes;
using engine::VorbisStream;

namespace {
std::shared_ptr<const AudioBytes> tone(int channels, int rate, double seconds) {
    return std::make_shared<AudioBytes>(rftest::encodeOggTone(channels, rate, seconds, 440.0));
}
}  // namespace

TEST(VorbisStream, DecodesMonoAndStereoWholly) {
    for (int channels : {1, 2}) {
        auto pcm = VorbisStream::decodeAll(tone(channels, 22050, 0.5));
        ASSERT_TRUE(pcm) << channels;
        EXPECT_EQ(pcm->channels, channels);
        EXPECT_EQ(pcm->sampleRate, 22050);
        // 22050 Hz for 0.5 s is 11025 samples per channel, so stereo holds 22050 in all.
        EXPECT_EQ(pcm->samples.size(), size_t(11025 * channels));
        // A sine at half scale: the peak is near 16384, not silence and not clipped.
        int peak = 0;
        for (int16_t s : pcm->samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 12000);
        EXPECT_LT(peak, 22000);
    }
}

TEST(VorbisStream, RewindReplaysFromTheStart) {
    auto stream = VorbisStream::open(tone(1, 8000, 0.25));
    ASSERT_TRUE(stream);
    std::vector<int16_t> first(512), again(512), rest(8000);
    ASSERT_EQ(stream->read(first.data(), first.size()), first.size());
    // The tone has 2000 samples, but a read may return fewer than asked for, so this repeats until
    // zero marks the end. The next read must give zero again.
    while (stream->read(rest.data(), rest.size()) > 0) {
    }
    EXPECT_EQ(stream->read(rest.data(), rest.size()), 0u);
    ASSERT_TRUE(stream->rewind());
    ASSERT_EQ(stream->read(again.data(), again.size()), again.size());
    EXPECT_EQ(first, again);
}

TEST(VorbisStream, RejectsWhatItCannotPlay) {
    std::string error;
    EXPECT_FALSE(VorbisStream::decodeAll(nullptr, &error));
    EXPECT_FALSE(VorbisStream::decodeAll(std::make_shared<AudioBytes>(AudioBytes{'R', 'I', 'F', 'F', 0, 0}), &error));
    EXPECT_EQ(error, "not an Ogg Vorbis stream");
    // An empty file (zero bytes, no buffer behind it) is refused the same way.
    EXPECT_FALSE(VorbisStream::decodeAll(std::make_shared<AudioBytes>(), &error));
    EXPECT_EQ(error, "not an Ogg Vorbis stream");
    // This is valid Vorbis with three channels, so it passes the format check and is refused for
    // its channel count.
    EXPECT_FALSE(VorbisStream::open(tone(3, 8000, 0.1), &error));
    EXPECT_EQ(error, "only mono and stereo are supported");

    // A file cut short still gives what was there, or a clean refusal; never a crash.
    auto bytes = rftest::encodeOggTone(1, 8000, 1.0, 440.0);
    // The cuts leave 10 bytes, a third of the file, and all but its last 7 bytes. The whole tone
    // has 8000 samples, so whatever decodes must be shorter.
    for (size_t keep : {size_t(10), bytes.size() / 3, bytes.size() - 7}) {
        auto cut = std::make_shared<AudioBytes>(bytes.begin(), bytes.begin() + long(keep));
        auto pcm = VorbisStream::decodeAll(cut);
        if (pcm) {
            EXPECT_LT(pcm->samples.size(), 8000u);
        }
    }
}

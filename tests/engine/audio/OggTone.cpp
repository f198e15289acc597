/*
 * Makes Ogg Vorbis test sounds in memory, or on disk, from a sine wave. Samples go through the
 * encoder in chunks; finished blocks become packets, packets are gathered into Ogg pages, and the
 * pages are appended to a byte vector. The file writer simply saves that vector.
 */
#include "tests/engine/audio/OggTone.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <stdexcept>

namespace rftest {

// Every channel carries the same tone at half of full scale. A failed encoder setup, for example
// on an unsupported rate or channel count, throws.
std::vector<unsigned char> encodeOggTone(int channels, int sampleRate, double seconds, double hz) {
    std::vector<unsigned char> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, sampleRate, 0.3f) != 0) throw std::runtime_error("vorbis init");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 12345);  // fixed serial: identical bytes every run
    auto append = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing forces the three header packets out now, so that audio data starts on a new page,
    // as the Vorbis mapping for Ogg requires.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) append(page);

    // A fractional frame is cut off. Half a second at 44100 Hz is 22050 frames: 21 chunks of 1024
    // and a last one of 546.
    const long frames = static_cast<long>(seconds * sampleRate);
    const long chunk = 1024;
    bool eos = false;
    bool ended = false;
    for (long done = 0; !eos;) {
        const long n = std::min(chunk, frames - done);
        if (n <= 0) {
            // Writing zero samples tells the encoder that the input is over, which lets it mark
            // the final packet.
            if (!ended) vorbis_analysis_wrote(&dsp, 0);  // end of input, once
            ended = true;
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (long i = 0; i < n; ++i) {
                // The phase is taken from the position in the whole tone, not in the chunk, so the
                // wave has no jump at chunk borders.
                const float s = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * hz * double(done + i) / sampleRate));
                for (int c = 0; c < channels; ++c) buffer[c][i] = s;
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        }
        // One chunk may complete no block or several, so each stage is drained before more samples
        // go in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    append(page);
                    // The outer loop ends on the page that carries the end-of-stream mark, not
                    // when the samples run out, since the last data comes out after that.
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }
    // Released in reverse order of setup, because the block depends on the encoder state and that
    // state on the info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

void writeOggTone(const std::string& path, int channels, int sampleRate, double seconds, double hz) {
    // Encoding comes first, so if it throws, an existing file at this path is left untouched.
    const auto bytes = encodeOggTone(channels, sampleRate, seconds, hz);
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this one check covers both the
    // open and the write.
    if (!f) throw std::runtime_error("cannot write " + path);
}

}  // namespace rftest

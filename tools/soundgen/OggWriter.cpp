/*
 * Encodes a whole clip from memory with libvorbis and libogg in a single call. Samples enter the
 * analysis state, leave it as blocks and then packets, and the Ogg stream gathers the packets into
 * pages for the file. Three header packets must go first, then the audio in chunks, then a
 * zero-length write that ends the stream.
 */
#include "tools/soundgen/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

namespace soundgen {

std::string writeOggVorbis(const std::string& path, const std::vector<float>& pcm, int channels, int sampleRate,
                           float quality) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return "cannot write " + path;

    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, sampleRate, quality) != 0) {
        std::fclose(out);
        return "the Vorbis encoder refused the settings";
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "ridgefall soundgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x52464C44);  // fixed serial number keeps the output reproducible

    auto writePage = [&](const ogg_page& og) {
        std::fwrite(og.header, 1, static_cast<size_t>(og.header_len), out);
        std::fwrite(og.body, 1, static_cast<size_t>(og.body_len), out);
    };

    ogg_packet header, headerComments, headerCode;
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComments, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComments);
    ogg_stream_packetin(&os, &headerCode);
    // Flushing closes the header pages, so the first audio packet starts on a fresh page, as Ogg
    // Vorbis requires.
    ogg_page og;
    while (ogg_stream_flush(&os, &og) != 0) writePage(og);

    // Counts whole frames only: 9 floats in stereo give 4 frames, and the last float is dropped.
    const size_t frames = pcm.size() / static_cast<size_t>(channels);
    const size_t chunk = 4096;
    size_t done = 0;
    bool eos = false;
    while (!eos) {
        size_t n = std::min(chunk, frames - done);
        // A zero count tells the encoder that input is over, so it can mark its last packet. Empty
        // pcm lands here on the first pass.
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = std::clamp(pcm[(done + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)],
                                              -1.f, 1.f);
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (!eos && ogg_stream_pageout(&os, &og) != 0) {
                    writePage(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        // If draining produced no page with the end mark, push out what remains and stop, since n
        // would stay 0 on another pass.
        if (n == 0 && !eos) {
            while (ogg_stream_flush(&os, &og) != 0) writePage(og);
            eos = true;
        }
    }

    // The block goes before the DSP state it was set up on, and vi goes last because vd refers to
    // it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    bool ok = std::fclose(out) == 0;
    return ok ? std::string() : "cannot finish " + path;
}

}  // namespace soundgen

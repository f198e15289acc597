#include "engine/render/internal/Inflate.h"

#include <zlib.h>

#include <algorithm>

namespace engine {

bool isGzipOrZlib(std::span<const uint8_t> bytes) {
    if (bytes.size() < 2) return false;
    if (bytes[0] == 0x1f && bytes[1] == 0x8b) return true;
    // zlib: deflate method, a window of at most 32K and a header checksum divisible by 31.
    return (bytes[0] & 0x0f) == 8 && (bytes[0] >> 4) <= 7 && ((bytes[0] << 8) | bytes[1]) % 31 == 0;
}

std::optional<std::vector<uint8_t>> inflateGzipOrZlib(std::span<const uint8_t> bytes, size_t maxBytes) {
    z_stream zs{};
    // 15 + 32: the largest window, with the gzip or zlib header detected automatically.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return std::nullopt;
    std::vector<uint8_t> out(std::min<size_t>(std::max<size_t>(bytes.size() * 4, 4096), maxBytes));
    zs.next_in = const_cast<Bytef*>(bytes.data());
    zs.avail_in = static_cast<uInt>(bytes.size());
    size_t produced = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (produced == out.size()) {
            if (out.size() >= maxBytes) break;
            out.resize(std::min(out.size() * 2, maxBytes));
        }
        zs.next_out = out.data() + produced;
        zs.avail_out = static_cast<uInt>(out.size() - produced);
        rc = inflate(&zs, Z_NO_FLUSH);
        produced = out.size() - zs.avail_out;
        if (rc != Z_OK && rc != Z_STREAM_END) break;  // Z_BUF_ERROR here means truncated input
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            rc = Z_BUF_ERROR;
            break;
        }
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) return std::nullopt;
    out.resize(produced);
    return out;
}

}  // namespace engine

/*
 * Decodes a TIFF held in memory by giving libtiff a set of callbacks that read and seek within a
 * byte span. decodeTiff() checks the signature, opens the stream, limits the size, lets libtiff
 * render to RGBA and then undoes the alpha premultiplication. Error messages are collected in the
 * stream object, which also serves as the handler's user data, so they end up in the caller's
 * error text.
 */
#include "engine/render/internal/TiffImage.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace engine {
namespace {

// Views the caller's bytes without owning them; they must stay valid for the whole decode.
struct MemoryStream {
    std::span<const uint8_t> bytes;
    toff_t offset = 0;
    std::string lastError;
};

// Short reads are normal at the end: with 10 bytes and offset 8, a request for 4 copies 2 and
// returns 2. The offset test also keeps the subtraction below from wrapping.
tmsize_t readProc(thandle_t handle, void* buffer, tmsize_t size) {
    auto* s = static_cast<MemoryStream*>(handle);
    if (size <= 0 || s->offset >= s->bytes.size()) return 0;
    size_t n = std::min<size_t>(static_cast<size_t>(size), s->bytes.size() - s->offset);
    std::memcpy(buffer, s->bytes.data() + s->offset, n);
    s->offset += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t writeProc(thandle_t, void*, tmsize_t) { return 0; }

// Offsets are unsigned, so a backward seek arrives as a huge number and the addition wraps to the
// right place: from 10, a step of -4 lands on 6.
toff_t seekProc(thandle_t handle, toff_t offset, int whence) {
    auto* s = static_cast<MemoryStream*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR) base = s->offset;
    else if (whence == SEEK_END) base = s->bytes.size();
    // Seeking past the end is allowed, as for a file; reads there return nothing.
    s->offset = base + offset;
    return s->offset;
}

int closeProc(thandle_t) { return 0; }
toff_t sizeProc(thandle_t handle) { return static_cast<MemoryStream*>(handle)->bytes.size(); }
// Returning 0 tells libtiff that mapping is unavailable, so it uses readProc.
int mapProc(thandle_t, void**, toff_t*) { return 0; }
void unmapProc(thandle_t, void*, toff_t) {}

// libtiff hands its own printf-style messages; the attribute tells the compiler so.
__attribute__((format(printf, 4, 0))) int quietHandler(TIFF*, void* userData, const char* module, const char* format,
                                                       va_list args) {
    if (auto* s = static_cast<MemoryStream*>(userData)) {
        char text[256];
        std::vsnprintf(text, sizeof text, format, args);
        s->lastError = std::string(module ? module : "tiff") + ": " + text;
    }
    return 1;  // handled: libtiff prints nothing
}

int silentWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

bool fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

}  // namespace

// The byte-order mark decides where the version byte sits: 42 for classic TIFF, 43 for BigTIFF.
bool isTiff(std::span<const uint8_t> bytes) {
    if (bytes.size() < 4) return false;
    bool little = bytes[0] == 'I' && bytes[1] == 'I' && bytes[2] == 42 && bytes[3] == 0;
    bool big = bytes[0] == 'M' && bytes[1] == 'M' && bytes[2] == 0 && bytes[3] == 42;
    bool bigTiff = (bytes[0] == 'I' && bytes[1] == 'I' && bytes[2] == 43 && bytes[3] == 0) ||
                   (bytes[0] == 'M' && bytes[1] == 'M' && bytes[2] == 0 && bytes[3] == 43);
    return little || big || bigTiff;
}

bool decodeTiff(std::span<const uint8_t> bytes, Image& out, std::string* error) {
    if (!isTiff(bytes)) return fail(error, "not a TIFF image");
    // Declared before the options and the closer, so it is destroyed after them; TIFFClose may
    // still call the procs.
    MemoryStream stream;
    stream.bytes = bytes;
    std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(), TIFFOpenOptionsFree);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), quietHandler, &stream);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), silentWarning, nullptr);
    // Caps a single libtiff allocation at 4096 * 4096 * 4 bytes, 64 MiB, the RGBA size of the
    // largest accepted picture.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(kMaxTiffPixels * 4));
    // "m": never memory-map (there is no file); the stream is read through the procs above.
    TIFF* tif = TIFFClientOpenExt("embedded", "rm", &stream, readProc, writeProc, seekProc, closeProc, sizeProc,
                                  mapProc, unmapProc, options.get());
    if (!tif) return fail(error, "unreadable TIFF: " + stream.lastError);
    std::unique_ptr<TIFF, void (*)(TIFF*)> closer(tif, TIFFClose);

    uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    if (width == 0 || height == 0) return fail(error, "TIFF without a size");
    // Multiplied in 64 bits, since 65536 x 65536 would wrap to 0 in 32. The limit also ensures
    // that both sides fit the int casts below.
    if (uint64_t(width) * height > kMaxTiffPixels) return fail(error, "TIFF larger than the engine accepts");
    char why[1024] = {0};
    if (!TIFFRGBAImageOK(tif, why)) return fail(error, std::string("unsupported TIFF: ") + why);

    std::vector<uint32_t> raster(size_t(width) * height);
    // Top-left orientation is requested explicitly because libtiff's plain RGBA call puts the
    // bottom row first.
    if (!TIFFReadRGBAImageOriented(tif, width, height, raster.data(), ORIENTATION_TOPLEFT, 0))
        return fail(error, "damaged TIFF: " + stream.lastError);

    // libtiff hands back premultiplied colour; textures hold straight alpha.
    std::vector<uint8_t> rgba(raster.size() * 4);
    for (size_t i = 0; i < raster.size(); ++i) {
        uint32_t p = raster[i];
        uint32_t a = TIFFGetA(p);
        uint32_t r = TIFFGetR(p), g = TIFFGetG(p), b = TIFFGetB(p);
        // Alpha 0 would divide by zero and 255 changes nothing. Otherwise half the alpha is added
        // for rounding: red 100 at alpha 128 becomes (25500 + 64) / 128 = 199. The clamp catches
        // colours larger than their alpha.
        if (a != 0 && a != 255) {
            r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
            g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
            b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
        }
        rgba[i * 4 + 0] = static_cast<uint8_t>(r);
        rgba[i * 4 + 1] = static_cast<uint8_t>(g);
        rgba[i * 4 + 2] = static_cast<uint8_t>(b);
        rgba[i * 4 + 3] = static_cast<uint8_t>(a);
    }
    // The output is assigned only here, so a failed decode leaves the caller's image untouched.
    out = Image(static_cast<int>(width), static_cast<int>(height), std::move(rgba));
    return true;
}

}  // namespace engine

// sheetpack: the sheet packer of the asset pipeline.
//
//   sheetpack sheet NAME LIST SMALL_DIR MEDIUM_DIR
//       LIST has one line per frame: name<TAB>picture at 1x<TAB>picture at 2x. Writes NAME.png and
//       NAME.plist into both folders. The layout is computed once in points, so the 2x sheet is exactly
//       the 1x sheet at twice the size, frame for frame.
//   sheetpack image IN OUT
//       Copies a loose picture with its transparent pixels coloured from their neighbours.
#include "tools/sheetpack/RectPacker.h"
#include "tools/sheetpack/RgbaImage.h"
#include "tools/sheetpack/SheetPlistWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using sheetpack::PackRect;
using sheetpack::RgbaImage;
using sheetpack::SheetFrame;

// Largest sheet side in points: 2048 pixels at 2x, the limit every phone GPU of the target range has.
constexpr int kMaxSidePoints = 1024;
// Space around each frame in points: one point on each side, filled at 1x by the extruded edge.
constexpr int kPaddingPoints = 1;

// One line of the list file with both pictures loaded. The medium picture is exactly twice the
// small one on each side, which packSheet checks before it computes trimPoints.
struct InputFrame {
    std::string name;
    RgbaImage small;
    RgbaImage medium;
    PackRect trimPoints;  // visible part, in points of the original picture
};

// Empty fields in the middle are kept, but one after a trailing tab is not: "a<TAB><TAB>b" gives
// three fields and "a<TAB>b<TAB>" gives two.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) {
        fields.push_back(field);
    }
    return fields;
}

// Bounding box of the pixels with alpha > 0, or nothing when the picture is empty.
bool visibleBounds(const RgbaImage& image, int& left, int& top, int& right, int& bottom) {
    left = image.width();
    top = image.height();
    right = -1;
    bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y)[3] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // The edges are inclusive. When this is false they still hold their start values and must not
    // be used as a box.
    return right >= 0;
}

// Finds one trim rectangle that covers the visible pixels of both scales, so that the two sheets
// can share a layout. It relies on the medium picture being twice the small one; otherwise the
// result could reach outside the small picture.
PackRect trimInPoints(const RgbaImage& small, const RgbaImage& medium) {
    int l1, t1, r1, b1, l2, t2, r2, b2;
    const bool any1 = visibleBounds(small, l1, t1, r1, b1);
    const bool any2 = visibleBounds(medium, l2, t2, r2, b2);
    // A fully transparent frame still gets one point, because crop cannot produce an empty
    // picture.
    if (!any1 && !any2) {
        return {0, 0, 1, 1};
    }
    // Union of the 1x box and the 2x box rounded outwards to whole points.
    int left = small.width(), top = small.height(), right = 0, bottom = 0;  // right/bottom exclusive
    if (any1) {
        left = std::min(left, l1);
        top = std::min(top, t1);
        right = std::max(right, r1 + 1);
        bottom = std::max(bottom, b1 + 1);
    }
    if (any2) {
        left = std::min(left, l2 / 2);
        top = std::min(top, t2 / 2);
        // Halves the exclusive end r2 + 1 and rounds it up, while the left edge rounds down.
        // Visible 2x columns 3 to 6 give left 1 and right 4, that is points 1 to 3, which cover 2x
        // columns 2 to 7.
        right = std::max(right, (r2 + 2) / 2);
        bottom = std::max(bottom, (b2 + 2) / 2);
    }
    return {left, top, right - left, bottom - top};
}

// Takes the running hash as input, so several blocks can be chained by passing in the previous
// result. The multiplication wraps at 64 bits, as FNV-1a intends.
std::uint64_t fnv1a(std::uint64_t hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ULL;
    }
    return hash;
}

void writeText(const std::string& path, const std::string& text) {
    // Binary mode keeps line ends as written on every platform, so equal text gives equal bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // A stream that failed to open also fails here, so one check covers opening and writing.
    if (!out) {
        throw std::runtime_error(path + ": cannot write");
    }
}

// Renders and writes the sheet and its plist for one scale. placed[i] must belong to frames[i];
// positions and trims are in points and are multiplied by scale, which is what keeps the two
// sheets proportional.
void writeSheet(const std::string& name, const std::vector<InputFrame>& frames, const std::vector<PackRect>& placed,
                int binWidth, int binHeight, int scale, const std::string& folder) {
    RgbaImage sheet(binWidth * scale, binHeight * scale);
    std::vector<SheetFrame> entries;
    std::uint64_t hash = 14695981039346656037ULL;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const InputFrame& f = frames[i];
        RgbaImage picture = scale == 1 ? f.small : f.medium;
        // Done before the pixels are copied, since blit carries over the colour of transparent
        // pixels too.
        picture.bleedColourIntoTransparent();
        const PackRect& t = f.trimPoints;
        RgbaImage trimmed = picture.crop(t.x * scale, t.y * scale, t.width * scale, t.height * scale);
        // The packed rectangle includes the padding, so the picture starts one point further in:
        // placed at 10, it begins at pixel 11 at 1x and at 22 at 2x.
        const int x = (placed[i].x + kPaddingPoints) * scale;
        const int y = (placed[i].y + kPaddingPoints) * scale;
        // One pixel is extruded at either scale. At 1x that fills the padding; at 2x the padding
        // is two pixels wide and its outer one stays transparent.
        sheet.blit(trimmed, x, y, 1);
        SheetFrame entry;
        entry.name = f.name;
        entry.x = x;
        entry.y = y;
        entry.width = trimmed.width();
        entry.height = trimmed.height();
        entry.trimLeft = t.x * scale;
        entry.trimTop = t.y * scale;
        entry.sourceWidth = picture.width();
        entry.sourceHeight = picture.height();
        entries.push_back(entry);
        hash = fnv1a(hash, f.name.data(), f.name.size());
    }
    // The hash covers the frame names in list order and then the finished sheet pixels, so the
    // same input gives the same text in the plist.
    hash = fnv1a(hash, sheet.bytes().data(), sheet.bytes().size());
    // Sixteen hex digits, padded with zeros, plus the terminating null.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    sheet.writePng(folder + "/" + name + ".png");
    writeText(folder + "/" + name + ".plist",
              sheetpack::SheetPlistWriter::write(entries, name + ".png", sheet.width(), sheet.height(), hex));
}

// Loads and checks all frames, computes one layout and writes it at both scales. Nothing is
// written until the whole list has been read and the frames are known to fit.
int packSheet(const std::string& name, const std::string& listPath, const std::string& smallDir,
              const std::string& mediumDir) {
    std::ifstream list(listPath);
    if (!list) {
        throw std::runtime_error(listPath + ": cannot read");
    }
    std::vector<InputFrame> frames;
    std::string line;
    while (std::getline(list, line)) {
        if (line.empty()) {
            continue;
        }
        const std::vector<std::string> fields = splitTabs(line);
        if (fields.size() != 3) {
            throw std::runtime_error(listPath + ": expected name, 1x and 2x picture in: " + line);
        }
        InputFrame frame;
        frame.name = fields[0];
        frame.small = RgbaImage::readPng(fields[1]);
        frame.medium = RgbaImage::readPng(fields[2]);
        // Trimming and cropping both convert between the scales with a plain factor of 2, so an
        // odd-sized 2x picture cannot be accepted.
        if (frame.medium.width() != 2 * frame.small.width() || frame.medium.height() != 2 * frame.small.height()) {
            throw std::runtime_error(frame.name + ": the 2x picture is not twice the 1x picture");
        }
        frame.trimPoints = trimInPoints(frame.small, frame.medium);
        frames.push_back(std::move(frame));
    }
    if (frames.empty()) {
        throw std::runtime_error(listPath + ": no frames");
    }
    // The name is the frame's key in the plist dictionary, so a second one would make lookups
    // ambiguous.
    for (std::size_t i = 0; i < frames.size(); ++i) {
        for (std::size_t j = i + 1; j < frames.size(); ++j) {
            if (frames[i].name == frames[j].name) {
                throw std::runtime_error(name + ": frame " + frames[i].name + " listed twice");
            }
        }
    }
    std::vector<PackRect> sizes;
    for (const InputFrame& f : frames) {
        // Padding counts on both sides: a 10 x 8 trim asks for 12 x 10. The sizes follow the order
        // of frames, which must not change before writeSheet pairs them with the placements.
        sizes.push_back({0, 0, f.trimPoints.width + 2 * kPaddingPoints, f.trimPoints.height + 2 * kPaddingPoints});
    }
    const auto packed = sheetpack::RectPacker::pack(sizes, kMaxSidePoints);
    if (!packed) {
        throw std::runtime_error(name + ": the frames do not fit into " + std::to_string(kMaxSidePoints) + " x " +
                                 std::to_string(kMaxSidePoints) + " points");
    }
    writeSheet(name, frames, packed->placed, packed->binWidth, packed->binHeight, 1, smallDir);
    // If this second sheet fails, the files of the first are already on disk.
    writeSheet(name, frames, packed->placed, packed->binWidth, packed->binHeight, 2, mediumDir);
    return 0;
}

// Keeps the picture's size and position; only the hidden colour of transparent pixels changes.
int cleanImage(const std::string& in, const std::string& out) {
    RgbaImage image = RgbaImage::readPng(in);
    image.bleedColourIntoTransparent();
    image.writePng(out);
    return 0;
}

}  // namespace

// Returns 0 on success, 1 when the work failed with an exception, and 2 when the arguments match
// neither form. A known command with the wrong number of arguments also ends at the usage text.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 5 && args[0] == "sheet") {
            return packSheet(args[1], args[2], args[3], args[4]);
        }
        if (args.size() == 3 && args[0] == "image") {
            return cleanImage(args[1], args[2]);
        }
    } catch (const std::exception& e) {
        std::cerr << "sheetpack: " << e.what() << '\n';
        return 1;
    }
    std::cerr << "usage: sheetpack sheet NAME LIST SMALL_DIR MEDIUM_DIR\n"
                 "       sheetpack image IN OUT\n";
    return 2;
}

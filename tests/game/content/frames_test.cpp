// Checks over the built pictures: every row of content/frames.tsv is found by the name the game looks up,
// in both resolution folders, at the size the table gives; sheets agree with their plists; the 2x pictures
// are exactly twice the 1x ones; textures that repeat are powers of two; vehicle pictures fit the vehicle
// geometry the scenes are built from.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kAssetsDir = RF_ASSETS_DIR;
const fs::path kContentDir = RF_CONTENT_DIR;

// One row of the table. Sizes are in points, so a picture's pixel size is the row's size times the
// folder's scale.
struct FrameRow {
    std::string name;
    std::string sheet;  // a sheet name, or "file" for a loose image
    int width = 0;      // points
    int height = 0;
};

// An empty field between two tabs is kept, but one after the last tab is lost: "a", tab, "b", tab
// gives two fields, not three. A table row that ends in an empty column therefore comes out one
// field short.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) {
        fields.push_back(field);
    }
    return fields;
}

std::vector<FrameRow> readFrameTable() {
    std::ifstream in(kContentDir / "frames.tsv");
    std::string line;
    std::getline(in, line);
    // If the file can't be opened the line stays empty, so a missing table is reported here as a
    // wrong header.
    EXPECT_EQ(line, "name\tsheet\twidth\theight\tsource");
    std::vector<FrameRow> rows;
    while (std::getline(in, line)) {
        if (line.empty()) {
            continue;
        }
        const std::vector<std::string> f = splitTabs(line);
        EXPECT_EQ(f.size(), 5u) << line;
        // A row with the wrong number of fields is reported above and left out, so the indexes
        // below stay in range. A size that doesn't start with a number makes stoi throw.
        if (f.size() == 5) {
            rows.push_back({f[0], f[1], std::stoi(f[2]), std::stoi(f[3])});
        }
    }
    return rows;
}

// The value -1 stands for a picture that couldn't be read. Expected sizes are positive, so it
// can't match one by accident.
struct PngSize {
    int width = -1;
    int height = -1;
};

// Width and height from the IHDR chunk, which every PNG has first.
PngSize pngSize(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // A PNG starts with 8 signature bytes, then 4 of chunk length, the chunk type at 12, the width
    // at 16 and the height at 20. A file shorter than these 24 bytes puts the stream in a failed
    // state and also ends here.
    if (!in || std::memcmp(header, signature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0) {
        return {};
    }
    // PNG numbers are big-endian, so the first byte is the highest: bytes 0, 0, 2, 0 give 512.
    // Each byte is widened to unsigned before the shift, which keeps a high first byte from
    // overflowing a signed int.
    const auto be32 = [&](int at) {
        return static_cast<int>((std::uint32_t(header[at]) << 24) | (std::uint32_t(header[at + 1]) << 16) |
                                (std::uint32_t(header[at + 2]) << 8) | std::uint32_t(header[at + 3]));
    };
    return {be32(16), be32(20)};
}

// Picks the numbers out of plist strings and ignores the braces and commas around them:
// "{{2,4},{10,20}}" gives 2, 4, 10 and 20. The number of results depends on the text, so callers
// check it before indexing. A lone minus sign would make stod throw.
std::vector<double> numbersIn(const std::string& text) {
    std::vector<double> out;
    std::string token;
    // A number is stored when the first character after it is met, so the added space is what
    // stores a number at the very end of the text.
    for (char c : text + " ") {
        if ((c >= '0' && c <= '9') || c == '.' || c == '-') {
            token += c;
        } else if (!token.empty()) {
            out.push_back(std::stod(token));
            token.clear();
        }
    }
    return out;
}

// In a plist dict a key element is followed by its value element, so the value is the key's next
// sibling. The nodes are handles into the document, which must outlive the map. If a key occurs
// twice, the later value wins.
std::map<std::string, pugi::xml_node> dictEntries(pugi::xml_node dict) {
    std::map<std::string, pugi::xml_node> out;
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        out[key.child_value()] = key.next_sibling();
    }
    return out;
}

struct FrameEntry {
    double x = 0, y = 0, w = 0, h = 0;  // trimmed rectangle in the sheet
    double sourceW = 0, sourceH = 0;
    bool rotated = false;
};

struct SheetPlist {
    bool loaded = false;
    std::string textureFileName;
    double width = 0, height = 0;
    std::map<std::string, FrameEntry> frames;
};

// Turns one sheet plist into plain values, so nothing refers to the XML document after it returns.
// A file that doesn't parse comes back with loaded still false.
SheetPlist readSheetPlist(const fs::path& path) {
    SheetPlist sheet;
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) {
        return sheet;
    }
    auto top = dictEntries(doc.child("plist").child("dict"));
    // Looking up a missing key adds an empty node, whose children and text are empty too. A plist
    // without metadata or frames therefore gives empty values that the tests report, not a crash.
    auto meta = dictEntries(top["metadata"]);
    sheet.textureFileName = meta["textureFileName"].child_value();
    const std::vector<double> size = numbersIn(meta["size"].child_value());
    if (size.size() == 2) {
        sheet.width = size[0];
        sheet.height = size[1];
    }
    for (auto& [name, node] : dictEntries(top["frames"])) {
        auto e = dictEntries(node);
        FrameEntry f;
        const std::vector<double> rect = numbersIn(e["frame"].child_value());
        const std::vector<double> source = numbersIn(e["sourceSize"].child_value());
        if (rect.size() == 4 && source.size() == 2) {
            // A plist writes a boolean as an element named true or false, so the element's name is
            // compared and not its text. An entry with malformed numbers skips this line and keeps
            // its zeros, which the size checks then reject.
            f = {rect[0], rect[1], rect[2], rect[3], source[0], source[1], std::string(e["rotated"].name()) == "true"};
        }
        sheet.frames[name] = f;
    }
    sheet.loaded = true;
    return sheet;
}

struct Resolution {
    const char* folder;
    int scale;
};
constexpr Resolution kResolutions[] = {{"small", 1}, {"medium", 2}};

// Reads the table and both versions of each sheet once for the whole suite; the tests share them
// through the static members.
class FrameTable : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        rows_ = readFrameTable();
        for (const FrameRow& row : rows_) {
            // Many rows name the same sheet, so its plists are read only at the first of them.
            if (row.sheet != "file" && !sheets_.count(row.sheet)) {
                for (const Resolution& r : kResolutions) {
                    sheets_[row.sheet][r.scale] = readSheetPlist(kAssetsDir / r.folder / (row.sheet + ".plist"));
                }
            }
        }
    }
    static std::vector<FrameRow> rows_;
    static std::map<std::string, std::map<int, SheetPlist>> sheets_;  // sheet -> scale -> plist
};
std::vector<FrameRow> FrameTable::rows_;
std::map<std::string, std::map<int, SheetPlist>> FrameTable::sheets_;

TEST_F(FrameTable, ListsEveryFrameOnceWithAPositiveSize) {
    // Most checks loop over the rows, and with a missing or cut-off table they would pass without
    // having compared anything.
    ASSERT_GT(rows_.size(), 100u);
    std::set<std::pair<std::string, std::string>> seen;
    std::set<std::string> frameNames;
    for (const FrameRow& row : rows_) {
        EXPECT_GT(row.width, 0) << row.name;
        EXPECT_GT(row.height, 0) << row.name;
        EXPECT_TRUE(seen.insert({row.name, row.sheet}).second) << row.name << " listed twice in " << row.sheet;
        // The frame cache is shared by all sheets: one name, one picture.
        if (row.sheet != "file") {
            EXPECT_TRUE(frameNames.insert(row.name).second) << row.name << " is a frame of two sheets";
        }
    }
}

TEST_F(FrameTable, EveryRowResolvesInBothFoldersAtItsSize) {
    for (const FrameRow& row : rows_) {
        for (const Resolution& r : kResolutions) {
            SCOPED_TRACE(row.name + " in " + r.folder);
            if (row.sheet == "file") {
                const PngSize size = pngSize(kAssetsDir / r.folder / row.name);
                EXPECT_EQ(size.width, row.width * r.scale);
                EXPECT_EQ(size.height, row.height * r.scale);
                continue;
            }
            const SheetPlist& sheet = sheets_[row.sheet][r.scale];
            ASSERT_TRUE(sheet.loaded) << row.sheet << ".plist missing or unreadable";
            auto it = sheet.frames.find(row.name);
            ASSERT_NE(it, sheet.frames.end()) << "not a frame of " << row.sheet;
            const FrameEntry& f = it->second;
            EXPECT_EQ(f.sourceW, row.width * r.scale);
            EXPECT_EQ(f.sourceH, row.height * r.scale);
            // A rotated frame lies on its side in the sheet, while the plist gives its upright
            // size. A frame of 20 by 50 at x 100 covers x 100 to 150 when rotated. The swapped
            // sizes are used against the sheet's edges, the upright ones against the source size.
            const double w = f.rotated ? f.h : f.w;
            const double h = f.rotated ? f.w : f.h;
            EXPECT_GT(w, 0);
            EXPECT_GT(h, 0);
            EXPECT_LE(f.w, f.sourceW);
            EXPECT_LE(f.h, f.sourceH);
            EXPECT_GE(f.x, 0);
            EXPECT_GE(f.y, 0);
            EXPECT_LE(f.x + w, sheet.width);
            EXPECT_LE(f.y + h, sheet.height);
        }
    }
}

TEST_F(FrameTable, SheetsMatchTheirPlistsAndTheTable) {
    for (auto& [name, byScale] : sheets_) {
        SCOPED_TRACE(name);
        std::set<std::string> listed;
        for (const FrameRow& row : rows_) {
            if (row.sheet == name) {
                listed.insert(row.name);
            }
        }
        for (const Resolution& r : kResolutions) {
            const SheetPlist& sheet = byScale[r.scale];
            EXPECT_EQ(sheet.textureFileName, name + ".png");
            const PngSize png = pngSize(kAssetsDir / r.folder / (name + ".png"));
            EXPECT_EQ(png.width, sheet.width) << r.folder;
            EXPECT_EQ(png.height, sheet.height) << r.folder;
            std::set<std::string> inPlist;
            for (const auto& [frame, entry] : sheet.frames) {
                inPlist.insert(frame);
            }
            // Comparing whole sets catches both a frame the table doesn't know and a row that was
            // never packed. As both folders must equal the same set, the loop over the small
            // frames below covers the medium ones too.
            EXPECT_EQ(inPlist, listed) << r.folder << ": the plist holds other frames than the table";
        }
        // Medium is small at twice the size, frame for frame, so both look the same on screen.
        const SheetPlist& small = byScale[1];
        const SheetPlist& medium = byScale[2];
        EXPECT_EQ(medium.width, 2 * small.width);
        EXPECT_EQ(medium.height, 2 * small.height);
        for (const auto& [frame, f] : small.frames) {
            auto it = medium.frames.find(frame);
            ASSERT_NE(it, medium.frames.end()) << frame;
            EXPECT_EQ(it->second.x, 2 * f.x) << frame;
            EXPECT_EQ(it->second.y, 2 * f.y) << frame;
            EXPECT_EQ(it->second.w, 2 * f.w) << frame;
            EXPECT_EQ(it->second.h, 2 * f.h) << frame;
        }
    }
}

TEST_F(FrameTable, RepeatingTexturesArePowersOfTwo) {
    // A power of two has a single bit set, and taking 1 away flips it and all bits below: 64 & 63
    // is 0, but 96 & 95 is 64. The test for a positive value rejects 0 and the -1 of an unreadable
    // picture.
    const auto powerOfTwo = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
    // Each landscape's pair: the forest's (shared with the menu) and the others' by their names.
    for (const std::string landscape : {"", "city_", "planet_", "mountains_"}) {
        const std::string ground = landscape + "ground.png";
        const std::string surface = landscape + "surface.png";
        for (const Resolution& r : kResolutions) {
            for (const std::string& name : {ground, surface}) {
                const PngSize size = pngSize(kAssetsDir / r.folder / name);
                EXPECT_TRUE(powerOfTwo(size.width) && powerOfTwo(size.height))
                    << r.folder << "/" << name << " is " << size.width << " x " << size.height;
            }
            // The surface strip's horizontal texture coordinate is divided by the ground's width.
            EXPECT_EQ(pngSize(kAssetsDir / r.folder / surface).width, pngSize(kAssetsDir / r.folder / ground).width)
                << r.folder << "/" << surface;
        }
    }
}

// The first line that is neither blank nor a comment names the columns. Later lines are stored
// under their first field, then by column name. A short line leaves its last columns out, and at()
// then throws for them.
std::map<std::string, std::map<std::string, std::string>> readVehicleTable() {
    std::ifstream in(kContentDir / "vehicles.tsv");
    std::map<std::string, std::map<std::string, std::string>> rows;
    std::vector<std::string> header;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::vector<std::string> f = splitTabs(line);
        if (header.empty()) {
            header = f;
            continue;
        }
        for (std::size_t i = 0; i < f.size() && i < header.size(); ++i) {
            rows[f[0]][header[i]] = f[i];
        }
    }
    return rows;
}

TEST_F(FrameTable, VehiclePicturesFitTheVehicleGeometry) {
    const auto vehicles = readVehicleTable();
    ASSERT_EQ(vehicles.size(), 8u);
    std::map<std::string, FrameRow> byName;
    for (const FrameRow& row : rows_) {
        if (row.sheet == "cars_sheet") {
            byName[row.name] = row;
        }
    }
    // 32 points per metre; pictures are whole points, so allow the rounding.
    const auto expectPoints = [](int points, double metres, const std::string& what) {
        // Rounding to a whole point moves a size by at most 0.5, and the extra 0.01 covers
        // floating-point error. A width of 1.3 m is 41.6 points, so a picture of 42 passes and one
        // of 43 fails.
        EXPECT_NEAR(points, metres * 32.0, 0.51)
            << what << " (content/art/sync_vehicle_sizes.py brings frames.tsv up to vehicles.tsv)";
    };
    const auto m = [](const std::string& text) { return std::stod(text); };
    for (const auto& [base, v] : vehicles) {
        SCOPED_TRACE(base);
        ASSERT_TRUE(byName.count(base + "_body.png"));
        expectPoints(byName[base + "_body.png"].width, m(v.at("chassis_w")), "chassis width");
        expectPoints(byName[base + "_body.png"].height, m(v.at("chassis_h")), "chassis height");
        // The "super" vehicle uses one picture for both wheels; the others have a rear and a front
        // picture.
        const std::string rear = base == "super" ? "super_wheel.png" : base + "_wheel_b.png";
        const std::string front = base == "super" ? "super_wheel.png" : base + "_wheel_f.png";
        ASSERT_TRUE(byName.count(rear) && byName.count(front));
        // The table holds radii and a picture shows the whole wheel, hence the factor 2: a radius
        // of 0.4 m asks for 25.6 points, drawn as 26.
        for (const auto& [frame, radius] : {std::pair{rear, v.at("rear_r")}, std::pair{front, v.at("front_r")}}) {
            expectPoints(byName[frame].width, 2 * m(radius), frame);
            EXPECT_EQ(byName[frame].width, byName[frame].height) << frame;
        }
        // A dash means the vehicle has no such part. It must be ruled out before the conversion,
        // because stod throws on it.
        if (v.at("head_r") != "-") {
            const std::string head = base + "_head.png";
            ASSERT_TRUE(byName.count(head));
            expectPoints(byName[head].width, 2 * m(v.at("head_r")), head);
            // A taller head picture carries the neck; the head stays centred on the body.
            EXPECT_GE(byName[head].height, byName[head].width);
        }
        // The middle wheel has a position of its own but takes the rear wheel's radius.
        if (v.at("middle_x") != "-") {
            ASSERT_TRUE(byName.count(base + "_wheel.png"));
            expectPoints(byName[base + "_wheel.png"].width, 2 * m(v.at("rear_r")), "middle wheel");
        }
    }
}

TEST_F(FrameTable, ParticleTexturesAreLooseImagesOfTheTable) {
    std::set<std::string> files;
    for (const FrameRow& row : rows_) {
        if (row.sheet == "file") {
            files.insert(row.name);
        }
    }
    const fs::path dir = kAssetsDir / "particles";
    if (!fs::exists(dir)) {
        GTEST_SKIP() << "no particle effects built";
    }
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".plist") {
            continue;
        }
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(entry.path().c_str())) << entry.path();
        auto values = dictEntries(doc.child("plist").child("dict"));
        if (!values.count("textureFileName") || values.count("textureImageData")) {
            continue;  // an embedded texture needs no file
        }
        const std::string texture = values["textureFileName"].child_value();
        EXPECT_TRUE(files.count(texture)) << entry.path().filename() << " names " << texture;
        ++checked;
    }
    // Effects with embedded textures are not counted, so a folder that holds only those, or none
    // at all, fails here.
    EXPECT_GT(checked, 0);
}

}  // namespace

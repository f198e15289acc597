// Renders a TrueType font into an AngelCode BMFont text file with PNG pages: white glyphs with a dark
// outline, so that labels read on light and dark backgrounds alike and still take a tint.
//
// fontgen FONT.ttf PIXEL_SIZE OUTLINE_PX OUT.fnt PAGE_SIZE TEXT_FILE...
// Every character of the text files (UTF-8) is included, plus printable ASCII. Pages are named after the
// .fnt file: main_font.png, main_font_1.png, ... Output is deterministic.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Ends the process with status 1, so callers need no return path after it and later steps can rely
// on the checked condition.
[[noreturn]] void fail(const std::string& message) {
    std::cerr << "fontgen: " << message << "\n";
    std::exit(1);
}

// Decodes the file as UTF-8 into a set, so repeated characters count once. The lead byte gives the
// number of continuation bytes, and each of those adds six bits: C3 A9 starts with cp = 3, then (3
// << 6) | 0x29 = 0xE9.
std::set<char32_t> charactersOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot read " + path);
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::set<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0;
        int extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 6) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c >> 4) == 14) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c >> 3) == 30) {
            cp = c & 0x07;
            extra = 3;
        } else fail(path + ": not UTF-8");
        // The last byte of the sequence must lie inside the string, or the loop below would read
        // past its end.
        if (i + static_cast<size_t>(extra) >= s.size()) fail(path + ": truncated UTF-8");
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += 1 + static_cast<size_t>(extra);
        // Line ends, tabs and other control characters below 0x20 are dropped, as is DEL, so the
        // font needs no glyph for them.
        if (cp >= 0x20 && cp != 0x7F) out.insert(cp);
    }
    return out;
}

// One rendered glyph in 8-bit coverage, rows top to bottom without padding. left is the distance
// from the pen origin to the first column, top the height of the first row above the baseline; two
// bitmaps of the same character are aligned through them.
struct Bitmap {
    int width = 0, height = 0, left = 0, top = 0;
    std::vector<uint8_t> coverage;
};

Bitmap toBitmap(FT_Glyph glyph) {
    // The last argument makes FreeType destroy the outline glyph and put the bitmap glyph in its
    // place. toBitmap therefore consumes what it is given: the caller must not use or free the
    // glyph afterwards.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1)) fail("cannot render a glyph");
    auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
    Bitmap b;
    b.width = static_cast<int>(bg->bitmap.width);
    b.height = static_cast<int>(bg->bitmap.rows);
    b.left = bg->left;
    b.top = bg->top;
    b.coverage.resize(static_cast<size_t>(b.width * b.height));
    // FreeType's rows are pitch bytes apart, which may be more than the width, so they are copied
    // one at a time.
    for (int y = 0; y < b.height; ++y)
        std::memcpy(&b.coverage[static_cast<size_t>(y * b.width)], bg->bitmap.buffer + y * bg->bitmap.pitch,
                    static_cast<size_t>(b.width));
    FT_Done_Glyph(glyph);
    return b;
}

// A character as it goes into the .fnt file. Rendering fills the sizes, offsets and pixels;
// packing sets x, y and page later. A character without an outline keeps zero size and empty rgba,
// and only its advance matters.
struct Glyph {
    char32_t id = 0;
    int width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0;
    std::vector<uint8_t> rgba;  // width x height
    int x = 0, y = 0, page = 0;
};

void writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) fail("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point, so it must be set before the calls that
    // write. fail ends the process, so nothing is cleaned up here.
    if (setjmp(png_jmpbuf(png))) fail("libpng failed on " + path);
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) png_write_row(png, const_cast<png_bytep>(&rgba[static_cast<size_t>(y * w * 4)]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

}  // namespace

// Runs in stages that depend on each other: collect the characters, render each glyph, pack the
// glyphs into pages, write the pages, then write the .fnt that refers to them. Glyphs stay in code
// point order throughout, which keeps the output stable.
int main(int argc, char** argv) {
    if (argc < 7) fail("usage: fontgen FONT.ttf PIXEL_SIZE OUTLINE_PX OUT.fnt PAGE_SIZE TEXT_FILE...");
    const std::string fontPath = argv[1];
    const int pixelSize = std::atoi(argv[2]);
    const int outline = std::atoi(argv[3]);
    const std::filesystem::path fntPath = argv[4];
    const int pageSize = std::atoi(argv[5]);
    // atoi gives 0 for text that is not a number, so a mistyped pixel or page size is refused
    // here. An outline of 0 is allowed.
    if (pixelSize <= 0 || outline < 0 || pageSize <= 0) fail("sizes must be positive");

    std::set<char32_t> chars;
    for (char32_t c = 0x20; c < 0x7F; ++c) chars.insert(c);
    for (int i = 6; i < argc; ++i) {
        auto more = charactersOf(argv[i]);
        chars.insert(more.begin(), more.end());
    }
    chars.erase(U'\t');

    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib)) fail("FreeType did not start");
    if (FT_New_Face(lib, fontPath.c_str(), 0, &face)) fail("cannot open font " + fontPath);
    // A width of 0 means the same as the height.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    FT_Stroker stroker;
    FT_Stroker_New(lib, &stroker);
    // The radius is in 26.6 fixed point, 64 units to a pixel: an outline of 2 is passed as 128.
    FT_Stroker_Set(stroker, outline * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);

    // Face metrics are in 26.6 fixed point too: an ascender of 1920 is 30 pixels. With an outline
    // of 2, base becomes 32, which leaves room for the outline above the tallest letters.
    const int ascender = static_cast<int>(std::lround(face->size->metrics.ascender / 64.0));
    const int lineHeight = static_cast<int>(std::lround(face->size->metrics.height / 64.0)) + outline;
    const int base = ascender + outline;

    std::vector<Glyph> glyphs;
    for (char32_t c : chars) {
        FT_UInt index = FT_Get_Char_Index(face, c);
        // Index 0 is the font's missing-glyph box. Stopping here keeps such boxes out of the
        // labels.
        if (index == 0) fail("the font has no glyph for U+" + std::to_string(static_cast<uint32_t>(c)));
        // Embedded bitmaps are ignored because the stroker needs an outline.
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP)) fail("cannot load a glyph");
        Glyph g;
        g.id = c;
        // The advance is that of the plain glyph, so the outline does not push letters apart.
        g.xadvance = static_cast<int>(std::lround(face->glyph->advance.x / 64.0));
        FT_Glyph fill, stroke;
        // Two separate copies are taken, as the fill and the stroke are each converted in place
        // and the next FT_Load_Glyph overwrites the slot.
        FT_Get_Glyph(face->glyph, &fill);
        FT_Get_Glyph(face->glyph, &stroke);
        // A space has no points: it gets no pixels, just its advance, and its two copies are freed
        // in the else branch because toBitmap never sees them.
        if (face->glyph->outline.n_points > 0) {
            // Asks for the outer border only (inside is 0) and replaces the glyph with it.
            // Rendered, it is the whole letter grown by the outline, not a hollow ring.
            FT_Glyph_StrokeBorder(&stroke, stroker, 0, 1);
            Bitmap o = toBitmap(stroke);
            Bitmap f = toBitmap(fill);
            g.width = o.width;
            g.height = o.height;
            g.xoffset = o.left;
            // Distance from the top of the line down to the first row: with base 32 and a top of
            // 24 the glyph starts 8 pixels down.
            g.yoffset = base - o.top;
            g.rgba.assign(static_cast<size_t>(g.width * g.height * 4), 0);
            for (int y = 0; y < o.height; ++y)
                for (int x = 0; x < o.width; ++x) {
                    float ao = o.coverage[static_cast<size_t>(y * o.width + x)] / 255.f;
                    // Goes from the stroke's pixels to the fill's through the shared pen origin.
                    // With o.left = -1 and f.left = 1, column 2 of the stroke is column 0 of the
                    // fill. Rows have the opposite sign because top is measured upwards. Pixels
                    // outside the fill count as uncovered.
                    int fx = x + o.left - f.left, fy = y - o.top + f.top;
                    float af = (fx >= 0 && fy >= 0 && fx < f.width && fy < f.height)
                                   ? f.coverage[static_cast<size_t>(fy * f.width + fx)] / 255.f
                                   : 0.f;
                    // White fill over a dark outline, composited "over".
                    float a = af + ao * (1.f - af);
                    // Dividing by a gives straight, not premultiplied, colour, and the test avoids
                    // 0 / 0 on empty pixels. An edge pixel with af = 0.5 and ao = 1 has a = 1 and
                    // grey = 0.5 + 0.5 * 0.16 = 0.58, stored as 148.
                    float grey = a > 0.f ? (af * 1.f + ao * (1.f - af) * 0.16f) / a : 0.f;
                    auto* px = &g.rgba[static_cast<size_t>((y * g.width + x) * 4)];
                    px[0] = px[1] = px[2] = static_cast<uint8_t>(std::lround(grey * 255.f));
                    px[3] = static_cast<uint8_t>(std::lround(a * 255.f));
                }
        } else {
            FT_Done_Glyph(fill);
            FT_Done_Glyph(stroke);
        }
        glyphs.push_back(std::move(g));
    }

    // Shelf packing, tallest first, one pixel of spacing; more pages when one is full.
    std::vector<size_t> order(glyphs.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indices, so glyphs itself keeps its order for the .fnt. The stable sort leaves equal
    // heights in code point order, which keeps the packing deterministic.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return glyphs[a].height > glyphs[b].height; });
    const int spacing = 1;
    int page = 0, x = spacing, y = spacing, shelf = 0;
    for (size_t i : order) {
        Glyph& g = glyphs[i];
        // A glyph must fit an empty page with spacing on both sides; otherwise moving to a new
        // shelf or page would not help.
        if (g.width + 2 * spacing > pageSize || g.height + 2 * spacing > pageSize) fail("page too small");
        // Starts a new shelf when the row is full. On a 64 pixel page, glyphs 20 wide go to x = 1,
        // 22 and 43; the third ends exactly at 43 + 20 + 1 = 64, and a fourth wraps.
        if (x + g.width + spacing > pageSize) {
            x = spacing;
            y += shelf + spacing;
            shelf = 0;
        }
        // Checked after the wrap, since that is what moves y down. Heights only decrease, so a
        // glyph that stays on its shelf fits there.
        if (y + g.height + spacing > pageSize) {
            ++page;
            x = spacing;
            y = spacing;
            shelf = 0;
        }
        g.x = x;
        g.y = y;
        g.page = page;
        x += g.width + spacing;
        shelf = std::max(shelf, g.height);
    }
    const int pages = page + 1;

    const std::string stem = fntPath.stem().string();
    std::vector<std::string> pageNames;
    for (int p = 0; p < pages; ++p) {
        std::string name = p == 0 ? stem + ".png" : stem + "_" + std::to_string(p) + ".png";
        pageNames.push_back(name);
        std::vector<uint8_t> image(static_cast<size_t>(pageSize * pageSize * 4), 0);
        for (const Glyph& g : glyphs) {
            if (g.page != p) continue;
            // Copies row by row, four bytes per pixel, as page rows are longer than glyph rows.
            // Empty glyphs copy nothing.
            for (int gy = 0; gy < g.height; ++gy)
                std::memcpy(&image[static_cast<size_t>(((g.y + gy) * pageSize + g.x) * 4)],
                            &g.rgba[static_cast<size_t>(gy * g.width * 4)], static_cast<size_t>(g.width * 4));
        }
        writePng((fntPath.parent_path() / name).string(), pageSize, pageSize, image);
    }

    // Kerning pairs from the font's kern table, for the characters we ship.
    std::vector<std::tuple<char32_t, char32_t, int>> kernings;
    if (FT_HAS_KERNING(face)) {
        // Tries every ordered pair, since "AV" and "VA" may differ; the work grows with the square
        // of the character count. Pairs that round to zero pixels are left out.
        for (char32_t a : chars)
            for (char32_t b : chars) {
                FT_Vector k;
                FT_Get_Kerning(face, FT_Get_Char_Index(face, a), FT_Get_Char_Index(face, b), FT_KERNING_DEFAULT, &k);
                int amount = static_cast<int>(std::lround(k.x / 64.0));
                if (amount != 0) kernings.emplace_back(a, b, amount);
            }
    }

    std::ostringstream out;
    out << "info face=\"" << face->family_name << "\" size=" << pixelSize << " bold=1 italic=0 charset=\"\" unicode=1"
        << " stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=" << spacing << "," << spacing << " outline=" << outline
        << "\n";
    out << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << pageSize << " scaleH=" << pageSize
        << " pages=" << pages << " packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0\n";
    for (int p = 0; p < pages; ++p) out << "page id=" << p << " file=\"" << pageNames[static_cast<size_t>(p)] << "\"\n";
    out << "chars count=" << glyphs.size() << "\n";
    for (const Glyph& g : glyphs)
        out << "char id=" << static_cast<uint32_t>(g.id) << " x=" << g.x << " y=" << g.y << " width=" << g.width
            << " height=" << g.height << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset
            << " xadvance=" << g.xadvance << " page=" << g.page << " chnl=15\n";
    out << "kernings count=" << kernings.size() << "\n";
    for (auto& [a, b, amount] : kernings)
        out << "kerning first=" << static_cast<uint32_t>(a) << " second=" << static_cast<uint32_t>(b)
            << " amount=" << amount << "\n";
    // Written after the pages, so a failed page ends the run before the .fnt is touched.
    std::ofstream(fntPath, std::ios::binary) << out.str();

    // The stroker and the face belong to lib, so the library is released last.
    FT_Stroker_Done(stroker);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    std::cout << "fontgen: " << fntPath.string() << ": " << glyphs.size() << " glyphs, " << pages << " page(s), "
              << kernings.size() << " kerning pairs\n";
    return 0;
}

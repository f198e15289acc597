/*
 * Checks how pictures become textures: PNG decoding and checking in Image, then Texture with its
 * sizes in pixels and points and its wrap rules, then TextureCache, which keeps textures by name
 * and reloads them. Nothing is drawn. Inputs are fixtures or small buffers built in memory; tests
 * that need a damaged, changing or zipped file write it to the temporary directory and delete it
 * again. Static settings in Texture and FileUtils outlive a test, so the tests that change them
 * put them back.
 */
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "RenderTestSupport.h"
#include "engine/io/FileUtils.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "tools/assetzip/ZipWriter.h"

using namespace engine;
using rendertest::fixture;

namespace {

// Row after row of one colour as RGBA8, w * h * 4 bytes in all, the length createFromPixels
// insists on. A 2 x 2 picture gives 16 bytes.
std::vector<uint8_t> solid(int w, int h, Image::Rgba c) {
    std::vector<uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
    return px;
}

}  // namespace

TEST(Image, PaletteAndSixteenBitGrayAreExpandedToRgba8) {
    Image palette, gray;
    ASSERT_TRUE(Image::loadPng(fixture("images/palette.png"), palette));
    EXPECT_EQ(palette.width(), 4);
    EXPECT_EQ(palette.pixel(0, 0), (Image::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(palette.pixel(1, 0), (Image::Rgba{0, 255, 0, 128}));  // tRNS alpha
    EXPECT_EQ(palette.pixel(2, 1), (Image::Rgba{0, 0, 255, 255}));
    ASSERT_TRUE(Image::loadPng(fixture("images/gray16.png"), gray));
    EXPECT_EQ(gray.pixel(0, 0), (Image::Rgba{255, 255, 255, 255}));
    EXPECT_EQ(gray.pixel(1, 0), (Image::Rgba{0, 0, 0, 255}));
    EXPECT_TRUE(gray.sourceWasGray());
    EXPECT_FALSE(gray.sourceHadAlpha());
}

TEST(Image, EncodeDecodeRoundTripAndGarbageIsRefused) {
    Image original(3, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24});
    std::vector<uint8_t> png;
    ASSERT_TRUE(original.encodePng(png));
    Image back;
    ASSERT_TRUE(Image::decodePng(png, back));
    EXPECT_EQ(back.pixels(), original.pixels());

    std::string error;
    // 30 bytes hold the 8 byte signature and 22 of the header chunk's 25, so the cut falls inside
    // that chunk.
    std::vector<uint8_t> truncated(png.begin(), png.begin() + 30);
    EXPECT_FALSE(Image::decodePng(truncated, back, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Image::loadPng(fixture("images/missing.png"), back, &error));
    EXPECT_NE(error.find("missing.png"), std::string::npos);
}

TEST(Image, CheckPngSizesAWholeFileWithoutDecodingAndRefusesADamagedOne) {
    Image original(3, 2, std::vector<uint8_t>(24, 7));
    std::vector<uint8_t> png;
    ASSERT_TRUE(original.encodePng(png));
    int w = 0, h = 0;
    ASSERT_TRUE(Image::checkPng(png, w, h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);

    // The header chunk is 4 bytes of length, 4 of type, 13 of data and 4 of checksum. The image
    // data chunk thus starts at 33, provided the encoder writes nothing in between, as the cases
    // below assume.
    const size_t idat = 8 + 25;  // signature, then the 25 bytes of the header chunk
    struct Damage {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Damage> cases = {
        {"empty", {}},
        {"cut inside the signature", {png.begin(), png.begin() + 5}},
        {"cut inside the header", {png.begin(), png.begin() + 20}},
        {"cut before the end chunk", {png.begin(), png.end() - 12}},
        {"cut by one byte", {png.begin(), png.end() - 1}},
    };
    auto flipped = [&](size_t at) {
        std::vector<uint8_t> bytes = png;
        bytes[at] ^= 0x10;
        return bytes;
    };
    cases.push_back({"signature changed", flipped(1)});
    // Byte 19 is the low byte of the big-endian width: 3 becomes 19, still a plausible size, so it
    // is the chunk's checksum that gives the change away.
    cases.push_back({"width changed", flipped(8 + 8 + 3)});
    cases.push_back({"image data changed", flipped(idat + 8 + 2)});
    std::vector<uint8_t> noHeader(png.begin(), png.begin() + 8);
    noHeader.insert(noHeader.end(), png.begin() + static_cast<std::ptrdiff_t>(idat), png.end());
    cases.push_back({"no header chunk", noHeader});
    // Signature and header, then the last 12 bytes, which are the end chunk. Each chunk left is
    // intact, so the refusal has to come from noticing that the image data is absent.
    std::vector<uint8_t> noData(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(idat));
    noData.insert(noData.end(), png.end() - 12, png.end());
    cases.push_back({"no image data", noData});
    for (const Damage& d : cases) {
        std::string error;
        EXPECT_FALSE(Image::checkPng(d.bytes, w, h, &error)) << d.what;
        EXPECT_FALSE(error.empty()) << d.what;
    }
}

TEST(Texture, WithPixelsOnDemandAFileIsCheckedAndSizedButNotDecoded) {
    // The switch is static and would leak into later tests; a destructor resets it even when a
    // failed ASSERT returns early.
    struct Restore {
        ~Restore() { Texture::setPixelsOnDemand(false); }
    } restore;
    Texture::setPixelsOnDemand(true);
    RefPtr<Texture> t = Texture::createFromFile(fixture("sheets/sheet.png"), 2.f);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->pixelSize(), Size(64, 64));
    EXPECT_EQ(t->contentSize(), Size(32, 32));
    EXPECT_EQ(t->name(), fixture("sheets/sheet.png"));
    EXPECT_TRUE(t->image().empty());

    std::ifstream in(fixture("sheets/sheet.png"), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // One bit changed in the middle leaves the file's length and start as they were, so looking at
    // the header alone would not reveal it. The refusal shows that the contents are checked
    // although no pixels are kept.
    bytes[bytes.size() / 2] ^= 0x01;
    const std::string damaged = (std::filesystem::temp_directory_path() / "rf_on_demand_damaged.png").string();
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the file is read back.
    std::ofstream(damaged, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::string error;
    EXPECT_EQ(Texture::createFromFile(damaged, 1.f, &error), nullptr);
    EXPECT_NE(error.find("rf_on_demand_damaged.png"), std::string::npos) << error;
    std::filesystem::remove(damaged);

    Texture::setPixelsOnDemand(false);
    RefPtr<Texture> decoded = Texture::createFromFile(fixture("sheets/sheet.png"), 2.f);
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(decoded->image().empty());
}

TEST(Texture, SizesInPixelsAndPointsFollowTheContentScale) {
    RefPtr<Texture> t = Texture::createFromFile(fixture("sheets/sheet.png"), 2.f);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->pixelSize(), Size(64, 64));
    EXPECT_EQ(t->contentSize(), Size(32, 32));
    EXPECT_EQ(t->name(), fixture("sheets/sheet.png"));
    EXPECT_FALSE(t->isUploaded());  // nothing touched GL

    std::string error;
    EXPECT_EQ(Texture::createFromPixels(2, 2, std::vector<uint8_t>(15), "short", 1.f, &error), nullptr);
    EXPECT_NE(error.find("short"), std::string::npos);
    EXPECT_EQ(Texture::createFromPixels(1, 1, solid(1, 1, {1, 2, 3, 4}), "bad scale", 0.f), nullptr);
}

TEST(Texture, RepeatWrapIsRefusedForNonPowerOfTwoSides) {
    RefPtr<Texture> pot = Texture::createFromPixels(4, 8, solid(4, 8, {0, 0, 0, 255}), "pot");
    RefPtr<Texture> npot = Texture::createFromPixels(6, 8, solid(6, 8, {0, 0, 0, 255}), "npot");
    EXPECT_TRUE(pot->setParams(TextureParams::linearRepeat()));
    EXPECT_EQ(pot->params(), TextureParams::linearRepeat());
    // 6 is not a power of two, so the call fails and the former parameters stay. Nearest filtering
    // with clamping is accepted below, which shows that the side lengths rule out repeating, not
    // every change.
    EXPECT_FALSE(npot->setParams(TextureParams::linearRepeat()));
    EXPECT_EQ(npot->params(), TextureParams::linearClamp());
    TextureParams nearest{TextureFilter::Nearest, TextureFilter::Nearest, TextureWrap::ClampToEdge,
                          TextureWrap::ClampToEdge};
    EXPECT_TRUE(npot->setParams(nearest));
}

TEST(TextureCache, LoadsOnceAndRemovesByNameOrTexture) {
    TextureCache cache;
    // Maps cache names to fixture paths, so entries keep their short names. nullopt stands for a
    // file that does not exist and makes addImage fail with an error.
    cache.setFileFinder([](const std::string& name) -> std::optional<AssetFile> {
        if (!std::filesystem::exists(fixture(name))) return std::nullopt;
        return AssetFile::onDisk(fixture(name));
    });
    cache.setContentScale(2.f);
    Texture* sheet = cache.addImage("sheets/sheet.png");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(cache.addImage("sheets/sheet.png"), sheet);
    EXPECT_EQ(cache.get("sheets/sheet.png"), sheet);
    EXPECT_EQ(sheet->contentScale(), 2.f);

    std::string error;
    EXPECT_EQ(cache.addImage("sheets/none.png", &error), nullptr);
    EXPECT_FALSE(error.empty());

    RefPtr<Texture> generated = Texture::createFromPixels(1, 1, solid(1, 1, {9, 9, 9, 9}), "generated");
    cache.add("particle", generated.get());
    EXPECT_EQ(cache.get("particle"), generated.get());
    // Removal by texture goes by the object and not by its name: the entry is filed under particle
    // while the texture is called generated.
    cache.remove(generated.get());
    EXPECT_EQ(cache.get("particle"), nullptr);
    EXPECT_TRUE(cache.remove("sheets/sheet.png"));
    EXPECT_FALSE(cache.remove("sheets/sheet.png"));
    EXPECT_EQ(cache.size(), 0u);
}

TEST(TextureCache, RemoveUnusedKeepsTexturesSomeoneHolds) {
    TextureCache cache;
    RefPtr<Texture> held = Texture::createFromPixels(1, 1, solid(1, 1, {1, 1, 1, 1}), "held");
    cache.add("held", held.get());
    cache.add("loose", Texture::createFromPixels(1, 1, solid(1, 1, {2, 2, 2, 2}), "loose"));
    // A new texture's first reference is held by the autorelease pool. Until the pool is drained,
    // loose would still count as held and removeUnused would keep it.
    AutoreleasePool::current().drain();
    cache.removeUnused();
    EXPECT_NE(cache.get("held"), nullptr);
    EXPECT_EQ(cache.get("loose"), nullptr);
}

TEST(TextureCache, ReloadAllRereadsFilesAndRefusesOneThatChangedSize) {
    auto dir = std::filesystem::temp_directory_path() / "rf_texture_reload";
    std::filesystem::create_directories(dir);
    std::string path = (dir / "t.png").string();
    ASSERT_TRUE(Image(2, 2, solid(2, 2, {255, 0, 0, 255})).savePng(path));

    TextureCache cache;
    cache.setFileFinder([](const std::string& name) { return AssetFile::onDisk(name); });
    Texture* t = cache.addImage(path);
    ASSERT_NE(t, nullptr);
    uint32_t before = Texture::contextGeneration();

    ASSERT_TRUE(Image(2, 2, solid(2, 2, {0, 0, 255, 255})).savePng(path));
    EXPECT_TRUE(cache.reloadAll());
    EXPECT_GT(Texture::contextGeneration(), before);
    // The new pixels arrive in the same Texture object, so pointers such as t stay valid across a
    // reload.
    EXPECT_EQ(t->image().pixel(1, 1), (Image::Rgba{0, 0, 255, 255}));

    ASSERT_TRUE(Image(4, 4, solid(4, 4, {0, 255, 0, 255})).savePng(path));
    // The file went from 2 x 2 to 4 x 4: the reload reports failure and the texture keeps its old
    // size.
    EXPECT_FALSE(cache.reloadAll());
    EXPECT_EQ(t->pixelSize(), Size(2, 2));
    std::filesystem::remove_all(dir);
}

// On a phone the pictures and fonts come out of the APK: nothing of them is a file of its own.
TEST(TextureCache, PicturesAndFontPagesLoadAndReloadFromAZip) {
    std::string error;
    const auto members = assetzip::membersOfFolder(fixture(""), "assets/", error);
    ASSERT_TRUE(members) << error;
    const auto zipPath = std::filesystem::temp_directory_path() / "rf_texture_assets.zip";
    ASSERT_TRUE(assetzip::writeZip(zipPath.string(), *members, error)) << error;
    auto source = engine::openAssetSource(zipPath.string(), error);
    ASSERT_TRUE(source) << error;
    std::filesystem::remove(zipPath);  // the source holds the file open
    // Ownership of the source passes to the FileUtils singleton, and lookups go to the zip from
    // here on. With sheets as a search path, sheet.png resolves to sheets/sheet.png.
    FileUtils::getInstance().setAssetSource(std::move(source));
    FileUtils::getInstance().setSearchPaths({"sheets"});

    TextureCache cache;
    Texture* sheet = cache.addImage("sheet.png", &error);
    ASSERT_NE(sheet, nullptr) << error;
    EXPECT_EQ(sheet->pixelSize(), Size(64, 64));
    EXPECT_NE(sheet->name().find("sheets/sheet.png in zip"), std::string::npos) << sheet->name();
    EXPECT_TRUE(cache.reloadAll());
    EXPECT_FALSE(sheet->image().empty());

    RefPtr<BitmapFont> font = BitmapFont::load("fonts/test_font.fnt", &error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->pageCount(), 2u);

    // A plain TEST has no fixture to restore process-wide state, so it is undone by hand. The font
    // goes first, so that this test no longer holds it when the caches are emptied.
    font.reset();
    BitmapFont::purgeCache();
    TextureCache::shared().removeAll();
    FileUtils::getInstance().setSearchPaths({});
    FileUtils::getInstance().setAssetRoot("");
}

/*
 * Checks the way from a particle file to usable settings and a picture. The lower steps are tested
 * first: Base64 text to bytes, then inflating with an output limit, then decoding the embedded
 * image. After that come whole files in gravity and radial mode, and text with values out of
 * range. Bad single values are brought into range, while input that is no particle dictionary is
 * refused with false.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/io/internal/Base64.h"
#include "engine/render/ParticleConfig.h"
#include "engine/render/internal/EmbeddedImage.h"
#include "engine/render/internal/Inflate.h"

using namespace engine;

namespace {

std::string fixture(const std::string& name) { return std::string(RF_RENDER_FIXTURES) + "/particles/" + name; }

// The fixtures' picture: quadrants red (half alpha) / green over blue / white, 8 x 8.
void expectQuadrants(const Image& img) {
    // ASSERT leaves only this helper, so a wrong size skips the pixel reads while the calling test
    // goes on.
    ASSERT_EQ(img.width(), 8);
    ASSERT_EQ(img.height(), 8);
    EXPECT_EQ(img.pixel(0, 0), (Image::Rgba{255, 0, 0, 128}));  // straight alpha, not premultiplied
    EXPECT_EQ(img.pixel(7, 0), (Image::Rgba{0, 255, 0, 255}));
    EXPECT_EQ(img.pixel(0, 7), (Image::Rgba{0, 0, 255, 255}));
    EXPECT_EQ(img.pixel(7, 7), (Image::Rgba{255, 255, 255, 255}));
}

}  // namespace

TEST(Base64, DecodesWithLineBreaksAndOptionalPadding) {
    EXPECT_EQ(*decodeBase64("TWFu"), (std::vector<uint8_t>{'M', 'a', 'n'}));
    // Line breaks are skipped even inside a group of four, so this reads as TWE=.
    EXPECT_EQ(*decodeBase64("TW\nE=\r\n"), (std::vector<uint8_t>{'M', 'a'}));
    EXPECT_EQ(*decodeBase64("TQ"), (std::vector<uint8_t>{'M'}));
    EXPECT_EQ(*decodeBase64(""), std::vector<uint8_t>{});
    // In turn: one character holds only 6 bits, less than a byte; padding is incomplete; padding
    // outweighs the data; text follows the padding; a character is outside the alphabet; padding
    // comes first.
    for (const char* bad : {"T", "TQ=", "T===", "TQ==TQ==", "TW*u", "=TWF"}) EXPECT_FALSE(decodeBase64(bad)) << bad;
}

TEST(Inflate, RefusesTruncatedAndOversizedStreams) {
    // A zlib stream of 10000 zero bytes.
    std::vector<uint8_t> packed = *decodeBase64("eNrtwQENAAAAwqD3T20ON6AAAAAAAAAAAADg3wAnEAAB");
    ASSERT_TRUE(isGzipOrZlib(packed));
    auto whole = inflateGzipOrZlib(packed, 1 << 20);
    ASSERT_TRUE(whole);
    EXPECT_EQ(std::string(whole->begin(), whole->end()), std::string(10000, 0));
    // The limit is below the 10000 bytes of output, and the call then gives no result instead of
    // the first 5000.
    EXPECT_FALSE(inflateGzipOrZlib(packed, 5000)) << "output limit";
    // A zlib stream ends in a four-byte checksum, so this cuts that and two bytes of packed data.
    packed.resize(packed.size() - 6);
    EXPECT_FALSE(inflateGzipOrZlib(packed, 1 << 20)) << "truncated";
}

TEST(EmbeddedImage, DecodesGzippedTiffAndPlainPng) {
    // Both files hold the same picture, so one check serves for either packing.
    for (const char* name : {"gravity_tiff.plist", "plain_png.plist"}) {
        SCOPED_TRACE(name);
        ParticleConfig c;
        ASSERT_TRUE(ParticleConfig::load(fixture(name), c));
        Image img;
        std::string error;
        ASSERT_TRUE(decodeEmbeddedImage(c.textureImageData, img, &error)) << error;
        expectQuadrants(img);
    }
}

TEST(EmbeddedImage, RejectsWhatIsNoImage) {
    Image img;
    std::string error;
    EXPECT_FALSE(decodeEmbeddedImage("not base64 at all!", img, &error));
    // Valid Base64, so this gets past the first step and fails only when the bytes match no known
    // format.
    EXPECT_FALSE(decodeEmbeddedImage("aGVsbG8gd29ybGQ=", img, &error));  // "hello world"
    EXPECT_NE(error.find("neither"), std::string::npos);
    // A TIFF header that promises a picture and then ends.
    EXPECT_FALSE(decodeEmbeddedImage("SUkqAAgAAAABAAABAwABAAAAAAEAAA==", img, &error));
    // After the failures above the image is still empty; even the TIFF that starts well leaves
    // nothing behind.
    EXPECT_TRUE(img.empty());
}

TEST(ParticleConfig, ReadsGravityFileWithIntegersAndReals) {
    ParticleConfig c;
    std::string error;
    ASSERT_TRUE(ParticleConfig::load(fixture("gravity_tiff.plist"), c, &error)) << error;
    EXPECT_EQ(c.maxParticles, 50);  // <integer>
    EXPECT_EQ(c.mode, EmitterMode::Gravity);
    EXPECT_EQ(c.duration, ParticleConfig::kForever);
    EXPECT_FLOAT_EQ(c.lifespan, 0.5f);
    // 50 particles over a lifespan of 0.5 s.
    EXPECT_FLOAT_EQ(c.emissionRate(), 100.f);
    EXPECT_FLOAT_EQ(c.angleVariance, 10.f);  // <integer> where a real is usual
    EXPECT_EQ(c.blend, BlendFunc::additive());
    EXPECT_EQ(c.gravity, Vec2(0.f, -200.f));
    EXPECT_FLOAT_EQ(c.speed, 100.f);
    EXPECT_EQ(c.sourcePosition, Vec2(160.f, 240.f));
    EXPECT_EQ(c.startColor, (Color4F{1.f, 0.5f, 0.25f, 1.f}));
    EXPECT_EQ(c.finishColor, (Color4F{0.f, 0.f, 1.f, 0.f}));
    EXPECT_FLOAT_EQ(c.startSizeVariance, 4.f);
    EXPECT_FLOAT_EQ(c.finishSize, -1.f);
    EXPECT_FLOAT_EQ(c.rotationEnd, 90.f);
    EXPECT_EQ(c.positionType, ParticlePositionType::Free);
    EXPECT_EQ(c.configName, "fixture");
    // load also notes the folder that the file came from.
    EXPECT_NE(c.directory.find("particles/"), std::string::npos);
}

TEST(ParticleConfig, ReadsRadialFileWithSpacedTextureName) {
    ParticleConfig c;
    ASSERT_TRUE(ParticleConfig::load(fixture("radial_named.plist"), c));
    EXPECT_EQ(c.mode, EmitterMode::Radial);
    // The space in the name must survive the reading.
    EXPECT_EQ(c.textureFileName, "spark dot.png");
    EXPECT_TRUE(c.textureImageData.empty());
    EXPECT_FLOAT_EQ(c.maxRadius, 100.f);
    EXPECT_FLOAT_EQ(c.minRadius, 0.f);
    EXPECT_FLOAT_EQ(c.rotatePerSecond, 90.f);
    EXPECT_FLOAT_EQ(c.duration, 1.5f);
    EXPECT_FLOAT_EQ(c.emissionRate(), 10.f);  // 20 particles over an <integer> lifespan of 2
    EXPECT_EQ(c.blend, BlendFunc::premultiplied());
    EXPECT_EQ(c.positionType, ParticlePositionType::Relative);
}

TEST(ParticleConfig, BringsHostileValuesIntoRange) {
    ParticleConfig c;
    // The file still parses: each bad value is replaced on its own and does not spoil the rest.
    ASSERT_TRUE(ParticleConfig::parse(R"(<plist><dict>
        <key>maxParticles</key><integer>99999999999</integer>
        <key>particleLifespan</key><real>-3</real>
        <key>duration</key><real>-7</real>
        <key>speed</key><real>nan</real>
        <key>blendFuncSource</key><integer>12345</integer>
        <key>emitterType</key><integer>7</integer>
      </dict></plist>)",
                                      c));
    // The number in the text does not fit in 32 bits, so it has to be limited before it is
    // narrowed to an int.
    EXPECT_EQ(c.maxParticles, ParticleConfig::kMaxParticlesLimit);
    EXPECT_EQ(c.lifespan, 0.f);
    // Follows from the lifespan of 0: the rate is maxParticles over lifespan and must not become
    // infinite.
    EXPECT_EQ(c.emissionRate(), 0.f);
    // Any negative duration is not kept as it is; -7 becomes the one value that means endless.
    EXPECT_EQ(c.duration, ParticleConfig::kForever);
    EXPECT_EQ(c.speed, 0.f);
    // An unknown blend factor falls back to the one of alphaBlend, as an unknown emitter type
    // falls back to gravity.
    EXPECT_EQ(c.blend.src, BlendFunc::alphaBlend().src);
    EXPECT_EQ(c.mode, EmitterMode::Gravity);

    std::string error;
    // The refused inputs are an array at the root, a dictionary without any particle key, text
    // that breaks off, and a missing file, whose name must be in the error.
    EXPECT_FALSE(ParticleConfig::parse("<plist><array/></plist>", c, &error));
    EXPECT_FALSE(ParticleConfig::parse("<plist><dict><key>a</key><integer>1</integer></dict></plist>", c, &error));
    EXPECT_FALSE(ParticleConfig::parse("<plist><dict>", c, &error));
    EXPECT_FALSE(ParticleConfig::load(fixture("missing.plist"), c, &error));
    EXPECT_NE(error.find("missing.plist"), std::string::npos);
}

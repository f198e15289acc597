#pragma once
// A texture: an image on the GPU with its size in pixels and in points (pixels / content scale).
// A texture can be made with no GL context at all: it keeps what it needs to upload itself (the decoded
// pixels, or for a file only where it came from once uploaded) and goes to the GPU the first time a GL
// backend draws it. After the GL context is lost, Texture::contextLost() (TextureCache::reloadAll does it)
// makes every texture upload itself again on its next draw.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Renderer.h"
#include "engine/io/AssetSource.h"
#include "engine/render/Image.h"

namespace engine {

enum class TextureFilter : uint8_t { Linear, Nearest };
enum class TextureWrap : uint8_t { ClampToEdge, Repeat };

struct TextureParams {
    TextureFilter minFilter = TextureFilter::Linear;
    TextureFilter magFilter = TextureFilter::Linear;
    TextureWrap wrapS = TextureWrap::ClampToEdge;
    TextureWrap wrapT = TextureWrap::ClampToEdge;
    constexpr bool operator==(const TextureParams&) const = default;

    static constexpr TextureParams linearClamp() { return {}; }
    static constexpr TextureParams linearRepeat() {
        return {TextureFilter::Linear, TextureFilter::Linear, TextureWrap::Repeat, TextureWrap::Repeat};
    }
};

class Texture : public Ref {
public:
    // Each returns an autoreleased texture, or null (with a reason in *error) when the source is unusable.
    // The name is what the texture cache files it under; for a file it is the path given.
    static Texture* createFromFile(const std::string& path, float contentScale = 1.f, std::string* error = nullptr);
    // A PNG found by the file utilities (in a folder, a zip, the APK); named by file.describe().
    static Texture* createFromAsset(const AssetFile& file, float contentScale = 1.f, std::string* error = nullptr);
    static Texture* createFromPng(std::span<const uint8_t> png, const std::string& name, float contentScale = 1.f,
                                  std::string* error = nullptr);
    // rgba: width * height * 4 bytes, rows top to bottom.
    static Texture* createFromPixels(int width, int height, std::vector<uint8_t> rgba, const std::string& name,
                                     float contentScale = 1.f, std::string* error = nullptr);
    static Texture* createFromImage(Image image, const std::string& name, float contentScale = 1.f,
                                    std::string* error = nullptr);

    // Process-wide, off unless a host asks: file-backed textures then read only their size (checking the
    // file whole, Image::checkPng) and decode their pixels on the first upload. For a host that never
    // uploads (a null renderer), which otherwise spends a quarter of a short run decoding sheets.
    static void setPixelsOnDemand(bool onDemand);
    static bool pixelsOnDemand();

    const std::string& name() const { return name_; }
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    Size pixelSize() const { return {float(width_), float(height_)}; }
    Size contentSize() const { return pixelSize() / contentScale_; }  // points
    float contentScale() const { return contentScale_; }
    bool isPowerOfTwo() const;
    // Images are read with straight alpha and go to the GPU premultiplied (see Renderer.h), so every
    // picture of a texture blends with BlendFunc::premultiplied(). A sheet packed premultiplied says so
    // in its metadata: its pixels are then uploaded as they are.
    bool sourceIsPremultiplied() const { return sourcePremultiplied_; }
    void setSourcePremultiplied(bool premultiplied);
    static constexpr BlendFunc defaultBlend() { return BlendFunc::premultiplied(); }

    const TextureParams& params() const { return params_; }
    // Repeat wrap needs power-of-two sides in GLES 2.0: asked of any other texture it is refused (false)
    // and the parameters stay as they were.
    bool setParams(const TextureParams& params);

    // Reads the source again (the file, or the kept pixels) so that the next draw uploads it afresh.
    bool reload(std::string* error = nullptr);

    // GL side, for the GL backend: the texture object in the current context, uploaded (and its
    // parameters applied) first if needed. Needs a current GL context.
    uint32_t bindableHandle();
    // True while this texture has a live GL object in the current context.
    bool isUploaded() const;

    // The GL context went away with every texture object in it: nothing is deleted, every texture
    // uploads again on its next draw. Also bumps contextGeneration() so that backends re-create programs.
    static void contextLost();
    static uint32_t contextGeneration();

    // Kept pixels as read, straight alpha (empty once a file-backed texture went to the GPU, and for one
    // read with pixels on demand until then). For tests and screenshots of sheets.
    const Image& image() const { return image_; }

private:
    Texture() = default;
    ~Texture() override;
    bool initFromImage(Image image, const std::string& name, float contentScale, std::string* error);
    void upload();
    static Texture* createSizedFromAsset(const AssetFile& file, float contentScale, std::string* error);

    std::string name_;
    // Where a file-backed texture reads its picture again; absent when made from bytes or pixels, and
    // then image_ is kept for re-uploads.
    std::optional<AssetFile> source_;
    Image image_;
    int width_ = 0;
    int height_ = 0;
    float contentScale_ = 1.f;
    TextureParams params_;
    bool paramsDirty_ = true;
    bool sourcePremultiplied_ = false;
    uint32_t glName_ = 0;
    uint32_t uploadedGeneration_ = 0;
};

}  // namespace engine

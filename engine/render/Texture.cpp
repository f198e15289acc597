/*
 * Builds textures from PNG files, PNG bytes or raw pixels without needing GL, and gives them a GL
 * object when bindableHandle() is first called for them. File-backed textures drop their pixels
 * after an upload and read the file again for the next one; the others keep theirs. Whether a GL
 * object is still valid is decided by comparing the generation stored at upload with a
 * process-wide counter, which contextLost() advances. Wrap, filter and alpha settings are only
 * recorded here and take effect at the next upload or bind.
 */
#include "engine/render/Texture.h"

#include <GLES2/gl2.h>

namespace engine {

namespace {

// Starts at 1 so that a texture never uploaded (generation 0) is never taken for a live one.
uint32_t gContextGeneration = 1;
bool gPixelsOnDemand = false;

// Shared by first loads and reloads. A read error is passed on as it came, while a decode error
// gets the file's description in front, since the decoder sees only bytes.
bool readPng(const AssetFile& file, Image& out, std::string* error) {
    std::string why;
    const auto bytes = file.read(&why);
    if (!bytes) {
        if (error) *error = why;
        return false;
    }
    if (!Image::decodePng(*bytes, out, &why)) {
        if (error) *error = file.describe() + ": " + why;
        return false;
    }
    return true;
}

// A power of two has a single bit set, so clearing its lowest set bit leaves zero: 64 & 63 is 0,
// but 96 & 95 is 64. Zero and negative values are excluded first.
bool powerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

GLint glFilter(TextureFilter f) { return f == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST; }
GLint glWrap(TextureWrap w) { return w == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE; }

// Adding 127 before dividing by 255 rounds to nearest instead of down: colour 3 at alpha 128 gives
// (384 + 127) / 255 = 2, where plain division would give 1. Opaque pixels are skipped because they
// would not change.
void premultiply(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        if (a == 255) continue;
        for (size_t c = 0; c < 3; ++c) rgba[i + c] = uint8_t((unsigned(rgba[i + c]) * a + 127) / 255);
    }
}

}  // namespace

Texture* Texture::createFromFile(const std::string& path, float contentScale, std::string* error) {
    return createFromAsset(AssetFile::onDisk(path), contentScale, error);
}

Texture* Texture::createFromAsset(const AssetFile& file, float contentScale, std::string* error) {
    if (gPixelsOnDemand) return createSizedFromAsset(file, contentScale, error);
    Image image;
    if (!readPng(file, image, error)) return nullptr;
    auto* texture = new Texture();
    if (!finishCreation(texture, texture->initFromImage(std::move(image), file.describe(), contentScale, error)))
        return nullptr;
    // Marks the texture as file-backed. upload() and reload() test this to decide whether the
    // pixels may be dropped and read again.
    texture->source_ = file;
    return texture;
}

// The on-demand variant records size and source but leaves image_ empty, which is what makes
// upload() fetch the pixels later. Sizes must be right already here, since reload() refuses a
// picture of different dimensions.
Texture* Texture::createSizedFromAsset(const AssetFile& file, float contentScale, std::string* error) {
    std::string why;
    const auto bytes = file.read(&why);
    int width = 0, height = 0;
    if (bytes && !Image::checkPng(*bytes, width, height, &why)) why = file.describe() + ": " + why;
    if (!bytes || width == 0) {
        if (error) *error = why;
        return nullptr;
    }
    if (!(contentScale > 0.f)) {
        if (error) *error = file.describe() + ": content scale must be positive";
        return nullptr;
    }
    auto* texture = new Texture();
    texture->name_ = file.describe();
    texture->width_ = width;
    texture->height_ = height;
    texture->contentScale_ = contentScale;
    texture->source_ = file;  // upload() reads the pixels from here
    return static_cast<Texture*>(texture->autorelease());
}

void Texture::setPixelsOnDemand(bool onDemand) { gPixelsOnDemand = onDemand; }

bool Texture::pixelsOnDemand() { return gPixelsOnDemand; }

// Decodes at once even with pixels on demand, because the texture keeps no source from which the
// bytes could be read later.
Texture* Texture::createFromPng(std::span<const uint8_t> png, const std::string& name, float contentScale,
                                std::string* error) {
    Image image;
    if (!Image::decodePng(png, image, error)) return nullptr;
    return createFromImage(std::move(image), name, contentScale, error);
}

Texture* Texture::createFromPixels(int width, int height, std::vector<uint8_t> rgba, const std::string& name,
                                   float contentScale, std::string* error) {
    // The sign checks come first, so that the casts to size_t never see a negative side. A 2x2
    // picture needs exactly 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        if (error)
            *error = name + ": pixel buffer does not match " + std::to_string(width) + "x" + std::to_string(height) +
                     " RGBA8";
        return nullptr;
    }
    return createFromImage(Image(width, height, std::move(rgba)), name, contentScale, error);
}

Texture* Texture::createFromImage(Image image, const std::string& name, float contentScale, std::string* error) {
    auto* texture = new Texture();
    return finishCreation(texture, texture->initFromImage(std::move(image), name, contentScale, error));
}

bool Texture::initFromImage(Image image, const std::string& name, float contentScale, std::string* error) {
    if (image.empty()) {
        if (error) *error = name + ": empty image";
        return false;
    }
    // Written as a negation so that NaN is refused along with zero and negative scales;
    // contentSize() divides by this value.
    if (!(contentScale > 0.f)) {
        if (error) *error = name + ": content scale must be positive";
        return false;
    }
    name_ = name;
    width_ = image.width();
    height_ = image.height();
    contentScale_ = contentScale;
    image_ = std::move(image);
    return true;
}

Texture::~Texture() {
    // Only a texture object of the live context is ours to delete; a lost context took its objects along.
    if (isUploaded()) {
        GLuint handle = glName_;
        glDeleteTextures(1, &handle);
    }
}

// Before the first upload, storing the flag is enough, since upload() reads it then.
void Texture::setSourcePremultiplied(bool premultiplied) {
    if (premultiplied == sourcePremultiplied_) return;
    sourcePremultiplied_ = premultiplied;
    // Pixels already on the GPU were uploaded under the other assumption.
    if (isUploaded()) reload();
}

bool Texture::isPowerOfTwo() const { return powerOfTwo(width_) && powerOfTwo(height_); }

// One repeating axis is enough to require power-of-two sides on both. No GL call is made here: the
// dirty flag leaves that to bindableHandle(), so parameters can be set without a context.
bool Texture::setParams(const TextureParams& params) {
    bool repeat = params.wrapS == TextureWrap::Repeat || params.wrapT == TextureWrap::Repeat;
    if (repeat && !isPowerOfTwo()) return false;
    if (!(params == params_)) {
        params_ = params;
        paramsDirty_ = true;
    }
    return true;
}

// The new picture is read and checked before the old GL object is deleted, so a failed reload
// leaves the texture as it was. Without a source there is nothing to read, and only the GL object
// is dropped. Needs the current context if the texture is uploaded.
bool Texture::reload(std::string* error) {
    if (source_) {
        Image fresh;
        if (!readPng(*source_, fresh, error)) return false;
        if (fresh.width() != width_ || fresh.height() != height_) {
            // Frames and sizes computed from the old picture would no longer fit it.
            if (error) *error = name_ + ": size changed on reload";
            return false;
        }
        image_ = std::move(fresh);
    }
    if (isUploaded()) {
        GLuint handle = glName_;
        glDeleteTextures(1, &handle);
    }
    uploadedGeneration_ = 0;
    glName_ = 0;
    return true;
}

// A texture uploaded in generation 1 stops counting as uploaded once contextLost() moves the
// counter to 2, although glName_ still holds the old number.
bool Texture::isUploaded() const { return glName_ != 0 && uploadedGeneration_ == gContextGeneration; }

uint32_t Texture::bindableHandle() {
    if (!isUploaded()) upload();
    if (glName_ == 0) return 0;
    glBindTexture(GL_TEXTURE_2D, glName_);
    // Parameters belong to the bound texture object, so this must follow the bind. Clearing the
    // flag spares later draws the four calls.
    if (paramsDirty_) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilter(params_.minFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter(params_.magFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, glWrap(params_.wrapS));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, glWrap(params_.wrapT));
        paramsDirty_ = false;
    }
    return glName_;
}

void Texture::upload() {
    // Pixels are missing here either because an earlier upload released them or because they were
    // never decoded; reload() fills image_ in both cases.
    if (image_.empty() && source_) {
        std::string ignored;
        if (!reload(&ignored)) return;
    }
    if (image_.empty()) return;
    GLuint handle = 0;
    glGenTextures(1, &handle);
    if (handle == 0) return;
    glBindTexture(GL_TEXTURE_2D, handle);
    // Rows are tightly packed, so GL must expect no padding, whatever alignment was set before.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A file is read again for the next upload, so its pixels may be premultiplied in place; bytes and
    // pixels handed to us are kept straight for re-uploads and image().
    std::vector<uint8_t> scratch;
    std::vector<uint8_t>* pixels = &image_.pixels();
    if (!sourcePremultiplied_) {
        if (!source_) {
            scratch = image_.pixels();
            pixels = &scratch;
        }
        premultiply(*pixels);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels->data());
    glName_ = handle;
    uploadedGeneration_ = gContextGeneration;
    // A new GL object starts with GL's default parameters, whose minification filter expects
    // mipmaps. Only level 0 is uploaded, so our own parameters must be applied before drawing.
    paramsDirty_ = true;
    // A file can be read again after a context loss; bytes and pixels handed to us cannot.
    if (source_) image_ = Image();
}

// Invalidates every texture at once without visiting them or calling GL.
void Texture::contextLost() { ++gContextGeneration; }

uint32_t Texture::contextGeneration() { return gContextGeneration; }

}  // namespace engine

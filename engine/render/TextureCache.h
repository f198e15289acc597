#pragma once
// Textures by name. addImage() loads a file once and hands out the same texture afterwards; textures made
// elsewhere (decoded from a particle file, generated) can be filed under a name with add().
// reloadAll() is what the host calls after the GL context was recreated: every texture uploads again
// from its source and the backends re-create their programs; names, sizes and parameters stay.

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
public:
    // Finds a file by the name the game writes ("game_sheet.png"); nullopt when there is none.
    using FileFinder = std::function<std::optional<AssetFile>(const std::string& fileName)>;

    TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    static TextureCache& shared();

    // Content scale factor (pixels per point) given to textures loaded from now on. Until one is set
    // it is the director's.
    void setContentScale(float scale) { contentScale_ = scale; }
    float contentScale() const;
    // The default finder searches the file utilities' search paths over their asset source.
    void setFileFinder(FileFinder finder) { finder_ = std::move(finder); }

    // The texture of that file, loaded on first use; null (with *error) when it cannot be read.
    Texture* addImage(const std::string& fileName, std::string* error = nullptr);
    // Files the texture under the name (retained); replaces any texture of that name.
    void add(const std::string& name, Texture* texture);
    Texture* get(const std::string& name) const;
    bool remove(const std::string& name);
    void remove(const Texture* texture);
    // Drops textures nobody else holds.
    void removeUnused();
    void removeAll();
    size_t size() const { return textures_.size(); }

    // After a new GL context: every texture re-reads its source; the next draw uploads it.
    // Returns false when a source could not be read again (that texture keeps its old pixels, if any).
    bool reloadAll();

private:
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    FileFinder finder_;
    float contentScale_ = 0.f;  // 0: follow the director
};

}  // namespace engine

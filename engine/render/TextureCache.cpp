/*
 * Keeps one retained texture per name and loads files through a replaceable finder when a name is
 * first asked for. Failed loads are noted and not stored, so a later request tries again. Eviction
 * relies on reference counts, and recovery from a lost context runs through Texture's generation
 * counter.
 */
#include "engine/render/TextureCache.h"

#include <vector>

#include "engine/core/Director.h"
#include "engine/io/AssetFailures.h"
#include "engine/io/FileUtils.h"

namespace engine {

TextureCache::TextureCache() : finder_([](const std::string& name) { return FileUtils::getInstance().find(name); }) {}

TextureCache::~TextureCache() = default;

// A scale set here wins, then the director's, then 1, so the result is always positive.
float TextureCache::contentScale() const {
    if (contentScale_ > 0.f) return contentScale_;
    float director = Director::getInstance().contentScaleFactor();
    return director > 0.f ? director : 1.f;
}

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(const std::string& fileName, std::string* error) {
    if (Texture* known = get(fileName)) return known;
    // An empty finder is treated like one that finds nothing.
    const std::optional<AssetFile> file = finder_ ? finder_(fileName) : std::nullopt;
    if (!file) {
        if (error) *error = "file not found: " + fileName;
        noteAssetFailure(fileName, "not found");
        return nullptr;
    }
    std::string why;
    Texture* texture = Texture::createFromAsset(*file, contentScale(), &why);
    if (!texture) {
        noteAssetFailure(fileName, why);
        if (error) *error = why;
        return nullptr;
    }
    textures_[fileName] = texture;
    return texture;
}

void TextureCache::add(const std::string& name, Texture* texture) {
    if (!texture) return;
    textures_[name] = texture;
}

Texture* TextureCache::get(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

bool TextureCache::remove(const std::string& name) { return textures_.erase(name) > 0; }

// Drops every name the texture is filed under, not just the first.
void TextureCache::remove(const Texture* texture) {
    std::erase_if(textures_, [texture](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::removeUnused() {
    // A texture still waiting in the autorelease pool counts as unused: nobody retained it.
    std::erase_if(textures_, [](const auto& entry) {
        // A count of 2 means unused if one reference is the cache's and the other the pool's;
        // outside the pool, the second belongs to a real holder and the texture stays.
        const Texture* t = entry.second.get();
        uint32_t pooled = AutoreleasePool::current().contains(t) ? 1 : 0;
        return t->referenceCount() <= 1 + pooled;
    });
}

void TextureCache::removeAll() { textures_.clear(); }

bool TextureCache::reloadAll() {
    // Must come before the reloads: they would otherwise delete old handle numbers in the new
    // context, where those may name other objects.
    Texture::contextLost();
    bool allRead = true;
    for (auto& [name, texture] : textures_) {
        std::string ignored;
        if (!texture->reload(&ignored)) allRead = false;
    }
    return allRead;
}

}  // namespace engine

#pragma once
// Sprite frames by name, loaded from sheet plists as TexturePacker writes them (formats 0 to 3: rotated
// and trimmed frames, offsets, source sizes, aliases). Frames are remembered per plist so that a sheet's
// frames can be dropped together.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/io/PropertyList.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"

namespace engine {

class SpriteFrameCache {
public:
    explicit SpriteFrameCache(TextureCache& textures = TextureCache::shared());
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    static SpriteFrameCache& shared();

    // Loads the plist (through the file utilities) and its texture: the metadata's textureFileName next to
    // the plist, or when it names none, the plist's own name with ".png". A plist loaded before is not
    // read again. False (with *error) when the plist or its texture cannot be read or it holds no frames.
    bool addSpriteFramesWithFile(const std::string& plistName, std::string* error = nullptr);
    // The same with a texture file chosen by the caller.
    bool addSpriteFramesWithFile(const std::string& plistName, const std::string& textureName,
                                 std::string* error = nullptr);
    // Frames of an already-read sheet dictionary onto a texture, filed under `source` for removal.
    // Returns how many frames were added; malformed entries are skipped.
    size_t addSpriteFrames(const PlistDict& sheet, Texture* texture, const std::string& source,
                           std::string* error = nullptr);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // Looks aliases up too; null when unknown.
    SpriteFrame* getSpriteFrame(std::string_view name) const;
    bool hasSpriteFrame(std::string_view name) const { return getSpriteFrame(name) != nullptr; }

    void removeSpriteFramesFromFile(const std::string& plistName);
    void removeSpriteFrame(const std::string& name);
    void removeAll();
    size_t size() const { return frames_.size(); }
    bool isSheetLoaded(const std::string& plistName) const { return bySource_.count(plistName) != 0; }

    // The texture file a sheet names, resolved next to the plist ("sheets/a.plist" + "a.png" ->
    // "sheets/a.png"); the plist's own name with ".png" when the metadata names none.
    static std::string textureFileFor(const std::string& plistName, const PlistDict& sheet);

private:
    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string source;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void put(const std::string& name, SpriteFrame* frame, const std::string& source);

    TextureCache& textures_;
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> frames_;
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> aliases_;  // alias -> frame name
    std::unordered_map<std::string, std::vector<std::string>> bySource_;           // plist -> names and aliases
};

}  // namespace engine

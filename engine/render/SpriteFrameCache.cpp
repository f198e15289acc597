/*
 * Loads sprite sheets from property lists and finds their frames by name. A sheet's texture is
 * located first, then each entry is read by its format number, checked against the texture and
 * stored under its name. Three maps work together: the frames, the aliases that point to frame
 * names, and the names each source brought in. The last lets a whole sheet be removed without
 * taking frames that another sheet has since stored under the same name.
 */
#include "engine/render/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>

#include "engine/render/internal/SheetGeometry.h"

namespace engine {

namespace {

// All values are in pixels, and the rectangle's size is that of the upright picture even when
// rotated is set.
struct FrameGeometry {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size original;
};

// A mesh larger than this is not a sprite; 16-bit indices cap it anyway.
constexpr size_t kMaxMeshVertices = 4096;

// None is an ordinary rectangle frame, while Bad is worth reporting to the caller.
enum class MeshRead { None, Ok, Bad };

// Format 3's polygon keys: "triangles" (indices), "vertices" (x y pairs in pixels of the untrimmed
// picture, y down) and "verticesUV" (x y pairs in pixels of the texture, where the packer put them, so
// rotation needs no further care). All three or none.
MeshRead readMesh(const PlistDict& d, const FrameGeometry& g, const Texture& t, SpriteMesh& out) {
    if (!d.contains("triangles") && !d.contains("vertices") && !d.contains("verticesUV")) return MeshRead::None;
    auto triangles = sheet::numbers(d.getString("triangles"));
    auto vertices = sheet::numbers(d.getString("vertices"));
    auto uvs = sheet::numbers(d.getString("verticesUV"));
    if (!triangles || !vertices || !uvs || vertices->size() % 2 != 0 || vertices->size() != uvs->size() ||
        vertices->empty() || vertices->size() / 2 > kMaxMeshVertices || triangles->empty() ||
        triangles->size() % 3 != 0)
        return MeshRead::Bad;
    // From here on a Bad result may leave out partly filled, so it may be used only after Ok.
    const size_t count = vertices->size() / 2;
    // A pixel of slack, as for rectangles.
    constexpr float slack = 1.f;
    const float tw = float(t.pixelsWide()), th = float(t.pixelsHigh());
    for (size_t i = 0; i < count; ++i) {
        float x = (*vertices)[2 * i], y = (*vertices)[2 * i + 1], u = (*uvs)[2 * i], v = (*uvs)[2 * i + 1];
        if (x < -slack || y < -slack || x > g.original.width + slack || y > g.original.height + slack || u < -slack ||
            v < -slack || u > tw + slack || v > th + slack)
            return MeshRead::Bad;
        // The sheet measures y downwards but SpriteMesh upwards: in a picture 40 high, y = 10
        // becomes 30.
        out.positions.push_back({x, g.original.height - y});
        // Clamping takes back the slack allowed above: u = 256.5 in a texture 256 wide becomes 1,
        // not a coordinate past the edge.
        out.texCoords.push_back({std::clamp(u, 0.f, tw) / tw, std::clamp(v, 0.f, th) / th});
    }
    for (float index : *triangles) {
        // The indices were read as floats, so fractions are refused here. The range test must come
        // before the cast, and count is at most kMaxMeshVertices, which fits 16 bits.
        if (index < 0.f || index >= float(count) || index != std::floor(index)) return MeshRead::Bad;
        out.indices.push_back(uint16_t(index));
    }
    return MeshRead::Ok;
}

std::optional<FrameGeometry> readFrame(const PlistDict& d, int64_t format) {
    FrameGeometry g;
    // Format 0 keeps separate numeric keys and has no rotation. Its original size may be negative
    // or zero; SpriteFrame::create settles that.
    if (format == 0) {
        g.rect = Rect(d.getFloat("x"), d.getFloat("y"), d.getFloat("width"), d.getFloat("height"));
        g.offset = Vec2(d.getFloat("offsetX"), d.getFloat("offsetY"));
        g.original = Size(d.getFloat("originalWidth"), d.getFloat("originalHeight"));
        return g;
    }
    if (format == 1 || format == 2) {
        // Only the rectangle is required. An unreadable offset counts as zero, and an unreadable
        // source size means the frame was not trimmed.
        auto rect = sheet::rect(d.getString("frame"));
        if (!rect) return std::nullopt;
        g.rect = *rect;
        g.rotated = d.getBool("rotated");
        g.offset = sheet::point(d.getString("offset", "{0,0}")).value_or(Vec2{});
        g.original = sheet::size(d.getString("sourceSize")).value_or(rect->size);
        return g;
    }
    if (format == 3) {
        auto rect = sheet::rect(d.getString("textureRect"));
        if (!rect) return std::nullopt;
        g.rect = *rect;
        // spriteSize, when readable, overrides the size in textureRect. It is applied before the
        // original size falls back to the rectangle, and before insideTexture judges the result.
        if (auto spriteSize = sheet::size(d.getString("spriteSize"))) g.rect.size = *spriteSize;
        g.rotated = d.getBool("textureRotated");
        g.offset = sheet::point(d.getString("spriteOffset", "{0,0}")).value_or(Vec2{});
        g.original = sheet::size(d.getString("spriteSourceSize")).value_or(g.rect.size);
        return g;
    }
    return std::nullopt;
}

bool insideTexture(const FrameGeometry& g, const Texture& t) {
    // A pixel of slack for packers that write fractional rectangles.
    constexpr float slack = 1.f;
    // A rotated frame takes up its height across the sheet: a 30 by 50 frame at x = 200 reaches
    // 250, not 230.
    float w = g.rotated ? g.rect.size.height : g.rect.size.width;
    float h = g.rotated ? g.rect.size.width : g.rect.size.height;
    // Written as conditions that must hold, so a NaN fails the comparison and the frame is
    // refused.
    return g.rect.origin.x >= -slack && g.rect.origin.y >= -slack &&
           g.rect.origin.x + w <= float(t.pixelsWide()) + slack && g.rect.origin.y + h <= float(t.pixelsHigh()) + slack;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    // The slash is kept so that a file name can be appended directly: "ui/hero.plist" gives "ui/",
    // and a bare name gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache::SpriteFrameCache(TextureCache& textures) : textures_(textures) {}

SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache cache;
    return cache;
}

// The sheet's own texture names are tried in turn, and the sheet's file name with a .png ending is
// the last resort. A relative name is taken from the sheet's folder; one with a leading slash is
// used as it stands.
std::string SpriteFrameCache::textureFileFor(const std::string& plistName, const PlistDict& sheetDict) {
    const PlistDict& meta = sheetDict.getDict("metadata");
    std::string file = meta.getString("textureFileName");
    if (file.empty()) file = meta.getString("realTextureFileName");
    if (file.empty()) {
        std::string base = plistName;
        size_t dot = base.find_last_of('.');
        // The dot counts as an extension only if no slash follows it, so "ui/v1.2/hero" becomes
        // "ui/v1.2/hero.png" and keeps its folder name whole.
        if (dot != std::string::npos && base.find('/', dot) == std::string::npos) base.erase(dot);
        return base + ".png";
    }
    if (file.front() == '/') return file;
    return directoryOf(plistName) + file;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName, std::string* error) {
    return addSpriteFramesWithFile(plistName, std::string(), error);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName, const std::string& textureName,
                                               std::string* error) {
    // A loaded sheet is not read again, even if a different texture is named this time.
    if (isSheetLoaded(plistName)) return true;
    PropertyList plist = PropertyList::fromFile(plistName);
    if (!plist.ok()) {
        if (error) *error = plistName + ": " + plist.error();
        return false;
    }
    const PlistDict& sheetDict = plist.dict();
    std::string textureFile = textureName.empty() ? textureFileFor(plistName, sheetDict) : textureName;
    std::string why;
    Texture* texture = textures_.addImage(textureFile, &why);
    // The second try is made only for a name worked out here; a texture the caller named is not
    // replaced by another.
    if (!texture && textureName.empty()) {
        // Sheets copied flat next to their texture still name the packer's folder layout.
        size_t slash = textureFile.find_last_of('/');
        if (slash != std::string::npos) texture = textures_.addImage(textureFile.substr(slash + 1), &why);
    }
    if (!texture) {
        if (error) *error = plistName + ": texture " + textureFile + ": " + why;
        return false;
    }
    // One usable frame is enough for success, so error may carry a message even when this returns
    // true.
    return addSpriteFrames(sheetDict, texture, plistName, error) > 0;
}

size_t SpriteFrameCache::addSpriteFrames(const PlistDict& sheetDict, Texture* texture, const std::string& source,
                                         std::string* error) {
    if (!texture) return 0;
    int64_t format = sheetDict.getDict("metadata").getInt("format", 0);
    if (format < 0 || format > 3) {
        if (error) *error = source + ": unknown sheet format " + std::to_string(format);
        return 0;
    }
    // The flag belongs to the texture, so it affects everything that shows it. A sheet without the
    // key leaves the texture's setting alone.
    if (sheetDict.getDict("metadata").getBool("premultiplyAlpha")) texture->setSourcePremultiplied(true);
    const PlistDict& frames = sheetDict.getDict("frames");
    size_t added = 0;
    std::string firstProblem;
    // A bad entry is skipped and the rest still load; only the first problem is kept for the
    // caller.
    for (const auto& [name, value] : frames) {
        const PlistDict& entry = value.asDict();
        auto geometry = readFrame(entry, format);
        if (!geometry || !insideTexture(*geometry, *texture)) {
            if (firstProblem.empty())
                firstProblem = source + ": frame " + name + " is malformed or outside its texture";
            continue;
        }
        SpriteFrame* frame = SpriteFrame::create(texture, geometry->rect, geometry->rotated, geometry->offset,
                                                 geometry->original);
        if (!frame) {
            if (firstProblem.empty()) firstProblem = source + ": frame " + name + " has an impossible size";
            continue;
        }
        if (format == 3) {
            // A broken mesh still leaves a usable rectangle frame.
            SpriteMesh mesh;
            // The original size comes from the created frame, not from geometry, because create
            // has made it positive and filled in a missing one. readMesh needs that final height
            // to check and turn over the y values.
            MeshRead read = readMesh(
                entry,
                FrameGeometry{geometry->rect, geometry->rotated, geometry->offset, frame->originalSizeInPixels()},
                *texture, mesh);
            if ((read == MeshRead::Bad || (read == MeshRead::Ok && !frame->setMesh(std::move(mesh)))) &&
                firstProblem.empty())
                firstProblem = source + ": frame " + name +
                               " has a polygon mesh that does not fit; drawn as its rectangle";
        }
        put(name, frame, source);
        ++added;
        if (format == 3) {
            for (const PlistValue& alias : entry.getArray("aliases")) {
                std::string aliasName = alias.asString();
                // An alias equal to the frame's own name would add nothing, as getSpriteFrame
                // looks among the frames first.
                if (aliasName.empty() || aliasName == name) continue;
                // The alias stores a name, not a frame, so it follows whatever frame later takes
                // that name.
                aliases_[aliasName] = name;
                bySource_[source].push_back(aliasName);
            }
        }
    }
    if (error) {
        if (added == 0 && firstProblem.empty()) *error = source + ": no frames";
        else if (!firstProblem.empty()) *error = firstProblem;
    }
    return added;
}

// The newest frame wins a name and records its source. Dropping an alias of the same name keeps it
// from showing through once this frame is removed. The name may be listed more than once under a
// source, which removal tolerates.
void SpriteFrameCache::put(const std::string& name, SpriteFrame* frame, const std::string& source) {
    frames_[name] = Entry{frame, source};
    aliases_.erase(name);
    bySource_[source].push_back(name);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    // Frames added by hand share the empty source name.
    if (frame) put(name, frame, std::string());
}

// Real frames come before aliases, and an alias is followed one step only. The cache keeps its own
// hold on the frame, so a caller that needs it beyond removal must hold it too.
SpriteFrame* SpriteFrameCache::getSpriteFrame(std::string_view name) const {
    auto it = frames_.find(name);
    if (it != frames_.end()) return it->second.frame.get();
    auto alias = aliases_.find(name);
    if (alias == aliases_.end()) return nullptr;
    it = frames_.find(alias->second);
    // The target may have been removed while its alias stayed; that counts as unknown.
    return it == frames_.end() ? nullptr : it->second.frame.get();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistName) {
    auto it = bySource_.find(plistName);
    if (it == bySource_.end()) return;
    for (const std::string& name : it->second) {
        auto frame = frames_.find(name);
        // A later sheet may have taken the name over; its frame stays.
        if (frame != frames_.end() && frame->second.source == plistName) frames_.erase(frame);
        // An alias goes only once its target is gone. This works in one pass because
        // addSpriteFrames lists a frame's name before its aliases, so the target has been dealt
        // with by now.
        auto alias = aliases_.find(name);
        if (alias != aliases_.end() && frames_.find(alias->second) == frames_.end()) aliases_.erase(alias);
    }
    bySource_.erase(it);
}

// The name stays in its source's list; removeSpriteFramesFromFile looks names up again and passes
// over those that are gone.
void SpriteFrameCache::removeSpriteFrame(const std::string& name) {
    frames_.erase(name);
    aliases_.erase(name);
}

// Sprites still showing one of these frames keep it through their own RefPtr.
void SpriteFrameCache::removeAll() {
    frames_.clear();
    aliases_.clear();
    bySource_.clear();
}

}  // namespace engine

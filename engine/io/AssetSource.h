#pragma once
// Where the packaged files come from: a folder on disk, a zip file laid out like an APK (the tree under
// "assets/"), or on a phone the APK itself through Android's asset manager. FileUtils looks names up over
// whichever source the host installs; the source only ever sees entry names FileUtils has already
// normalised ("small/game_sheet.png": relative, no "." or ".." parts, no empty parts), and a source
// treats any other name as absent, so no look-up can leave the asset tree.
//
// Every member is safe to call from several threads at once (the streaming worker reads while the
// main thread does).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifdef __ANDROID__
struct AAssetManager;
#endif

namespace engine {

class AssetSource {
public:
    virtual ~AssetSource() = default;

    virtual bool contains(std::string_view entry) const = 0;
    // The whole entry, or nullopt with the reason in *error: "not found: NAME" for an absent entry,
    // otherwise what went wrong reading it (a damaged zip member, an I/O error).
    virtual std::optional<std::vector<uint8_t>> read(std::string_view entry, std::string* error = nullptr) const = 0;
    // For logs and error messages: "folder /x/assets", "zip /x/assets.zip".
    virtual std::string describe() const = 0;
    // A path on disk for code that can only open files by path; empty where entries are not files of
    // their own (inside a zip or an APK).
    virtual std::string filesystemPath(std::string_view /*entry*/) const { return {}; }
};

// Opens location as a folder source when it is a folder, as a zip (or APK) when it is a file. Null,
// with a message naming the location in error, when it is neither, or is a zip that is corrupt,
// truncated or holds no "assets/" folder.
std::unique_ptr<AssetSource> openAssetSource(const std::string& location, std::string& error);

#ifdef __ANDROID__
// The APK's assets through the asset manager. The caller keeps the Java AssetManager it came from
// alive (a global reference) for as long as the source is in use.
std::unique_ptr<AssetSource> openAndroidAssetSource(AAssetManager* manager, std::string& error);
#endif

// One file found by name: reading it again later reads the same entry of the same source, however the
// search paths or the installed source change meanwhile (textures re-read after a lost GL context).
class AssetFile {
public:
    AssetFile(std::shared_ptr<const AssetSource> source, std::string entry);
    // A file on disk by its own path, outside any source (absolute names and search paths).
    static AssetFile onDisk(std::string path);

    std::optional<std::vector<uint8_t>> read(std::string* error = nullptr) const;
    // See AssetSource::filesystemPath.
    std::string filesystemPath() const;
    // The path on disk where there is one, else "ENTRY in SOURCE".
    std::string describe() const;

private:
    std::shared_ptr<const AssetSource> source_;  // null: entry_ is a path on disk
    std::string entry_;
};

}  // namespace engine

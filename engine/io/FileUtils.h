#pragma once
// Finding and reading asset files. A name is looked up in each search path in order, then at the top of
// the asset source; relative search paths lie inside the source (a folder, a zip, the APK), absolute
// ones are folders on disk and stand as they are. Names are relative and must stay inside the folder
// they are looked up in: a name whose ".." components would climb out of it is never resolved, over
// any source. One process-wide instance (getInstance) serves the engine and the game; tests may make
// their own. All members are safe to call from several threads.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/AssetSource.h"

namespace engine {

class FileUtils {
public:
    static FileUtils& getInstance();

    FileUtils();

    // The asset source is a folder on disk; an empty root is the current directory (the default).
    void setAssetRoot(std::string root);
    // The folder given to setAssetRoot; empty while a source of another kind is installed.
    std::string assetRoot() const;
    // Any source (see openAssetSource); null puts back the current directory.
    void setAssetSource(std::shared_ptr<const AssetSource> source);
    std::shared_ptr<const AssetSource> assetSource() const;

    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(std::string path, bool inFront = false);
    std::vector<std::string> searchPaths() const;
    // Changes whenever the asset source, root or search paths do: what a caller resolved under one value
    // it may keep while the value stays, instead of looking the name up again (a look-up on disk is a
    // file system call per search path).
    uint64_t lookupGeneration() const { return lookupGeneration_.load(std::memory_order_acquire); }

    // The first candidate that exists as a file (a folder is not one); an absolute name stands for
    // itself. Nullopt when nothing exists or the name is refused (empty, or climbing out with "..").
    std::optional<AssetFile> find(std::string_view name) const;
    bool isFileExist(std::string_view name) const { return find(name).has_value(); }
    // The path on disk of what find() finds, for code that can only open files by path. Empty when
    // nothing is found, and also for a file inside a zip or an APK: read those with getDataFromFile.
    std::string fullPathForFilename(std::string_view name) const;

    // The whole file, or nullopt when it cannot be found or read (*error says which). An empty file is
    // an empty value, not nullopt.
    std::optional<std::vector<uint8_t>> getDataFromFile(std::string_view name, std::string* error = nullptr) const;
    std::optional<std::string> getStringFromFile(std::string_view name) const;

    // The application's name, which names its default writable folder. The game gives it; it must be a
    // single folder name (no '/', not "." or ".."), else it is refused and false returned.
    bool setApplicationName(std::string name);
    std::string applicationName() const;

    // The folder where the host keeps writable files (the key/value store, screenshots), ending in
    // '/'. Defaults to defaultWritablePathFor(applicationName()), and is empty while there is neither a
    // folder set nor a name; the host may choose another. createWritablePath makes it if missing.
    void setWritablePath(std::string path);
    std::string getWritablePath() const;
    bool createWritablePath() const;
    // $XDG_DATA_HOME/NAME/, else ~/.local/share/NAME/, else NAME/ in the temporary folder.
    static std::string defaultWritablePathFor(std::string_view applicationName);

    // "a/./b/../c" -> "a/c"; nullopt when ".." climbs above the start or the name is empty or absolute.
    static std::optional<std::string> normalizeRelative(std::string_view name);

private:
    mutable std::shared_mutex mutex_;
    std::atomic<uint64_t> lookupGeneration_{0};  // raised under mutex_, read without it
    std::shared_ptr<const AssetSource> source_;
    std::string root_;
    std::vector<std::string> searchPaths_;
    std::string applicationName_;
    std::string writablePath_;
};

}  // namespace engine

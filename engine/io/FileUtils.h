#pragma once
// Finding and reading asset files. A name is looked up in each search path in order, then in the asset
// root; relative search paths lie under the root, absolute ones stand as they are. Names are relative
// and must stay inside the folder they are looked up in: a name whose ".." components would climb out
// of it is never resolved. One process-wide instance (getInstance) serves the engine and the game;
// tests may make their own. All members are safe to call from several threads.

#include <cstdint>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& getInstance();

    FileUtils() = default;

    // An empty root is the current directory.
    void setAssetRoot(std::string root);
    std::string assetRoot() const;

    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(std::string path, bool inFront = false);
    std::vector<std::string> searchPaths() const;

    // The first candidate that is an existing regular file; an absolute name stands for itself. Empty
    // when nothing exists or the name is refused (empty, or climbing out with "..").
    std::string fullPathForFilename(std::string_view name) const;
    bool isFileExist(std::string_view name) const { return !fullPathForFilename(name).empty(); }

    // The whole file, or nullopt when it cannot be found or read. An empty file is an empty value,
    // not nullopt.
    std::optional<std::vector<uint8_t>> getDataFromFile(std::string_view name) const;
    std::optional<std::string> getStringFromFile(std::string_view name) const;

    // The folder where the host keeps writable files (the key/value store, screenshots), ending in
    // '/'. Defaults to $XDG_DATA_HOME/ridgefall/ (or ~/.local/share/ridgefall/, or the temporary
    // folder); the host may choose another. createWritablePath makes it if missing.
    void setWritablePath(std::string path);
    std::string getWritablePath() const;
    bool createWritablePath() const;

    // "a/./b/../c" -> "a/c"; nullopt when ".." climbs above the start or the name is empty or absolute.
    static std::optional<std::string> normalizeRelative(std::string_view name);

private:
    mutable std::shared_mutex mutex_;
    std::string root_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

}  // namespace engine

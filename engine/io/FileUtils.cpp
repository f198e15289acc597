/*
 * Turns asset names into AssetFile handles and reads them, and works out where the application may
 * write. A relative name is normalised once, then tried under each search path and last at the top
 * of the source. Setters change the shared state under an exclusive lock and look-ups take a
 * shared one; the mutex is not recursive, so members that call one another do so without holding
 * it.
 */
#include "engine/io/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/io/internal/FolderAssetSource.h"

namespace engine {
namespace {

std::string join(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string out(folder);
    if (out.back() != '/') out += '/';
    out += name;
    return out;
}

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool isFolderName(std::string_view name) {
    // A NUL is refused as well, because the name becomes part of a C path, which would end there.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace

FileUtils::FileUtils() : source_(std::make_shared<FolderAssetSource>(std::string())) {}

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setAssetRoot(std::string root) {
    // Made before the lock is taken and before root is moved from, so the swap under the lock is
    // short.
    auto source = std::make_shared<FolderAssetSource>(root);
    std::unique_lock lock(mutex_);
    root_ = std::move(root);
    source_ = std::move(source);
    // Raised after the change and before the lock is released: a caller that sees the new number
    // and then calls find waits for the finished change. Callers that cache should read the number
    // before find, so that a change falling in between leaves them with an old number and a fresh
    // look-up.
    lookupGeneration_.fetch_add(1, std::memory_order_release);
}

void FileUtils::setAssetSource(std::shared_ptr<const AssetSource> source) {
    if (!source) {
        // Called before any lock is taken, since setAssetRoot locks the same mutex.
        setAssetRoot({});
        return;
    }
    auto* folder = dynamic_cast<const FolderAssetSource*>(source.get());
    std::unique_lock lock(mutex_);
    root_ = folder ? folder->root() : std::string();
    source_ = std::move(source);
    lookupGeneration_.fetch_add(1, std::memory_order_release);
}

std::shared_ptr<const AssetSource> FileUtils::assetSource() const {
    std::shared_lock lock(mutex_);
    return source_;
}

std::string FileUtils::assetRoot() const {
    std::shared_lock lock(mutex_);
    return root_;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    std::unique_lock lock(mutex_);
    searchPaths_ = std::move(paths);
    lookupGeneration_.fetch_add(1, std::memory_order_release);
}

void FileUtils::addSearchPath(std::string path, bool inFront) {
    std::unique_lock lock(mutex_);
    if (inFront) searchPaths_.insert(searchPaths_.begin(), std::move(path));
    else searchPaths_.push_back(std::move(path));
    lookupGeneration_.fetch_add(1, std::memory_order_release);
}

std::vector<std::string> FileUtils::searchPaths() const {
    std::shared_lock lock(mutex_);
    return searchPaths_;
}

// Works as a stack of parts: ".." pops one, empty parts and "." are dropped. "a//b/" gives "a/b";
// "a/../../b" pushes a, pops it, then meets ".." with nothing left and is refused. "a/.." is
// refused too, as no part remains to name a file.
std::optional<std::string> FileUtils::normalizeRelative(std::string_view name) {
    if (name.empty() || name.front() == '/') return std::nullopt;
    std::vector<std::string_view> parts;
    while (!name.empty()) {
        const size_t slash = name.find('/');
        const std::string_view part = name.substr(0, slash);
        name = slash == std::string_view::npos ? std::string_view() : name.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (parts.empty()) return std::nullopt;
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    if (parts.empty()) return std::nullopt;
    std::string out;
    for (std::string_view part : parts) {
        if (!out.empty()) out += '/';
        out += part;
    }
    return out;
}

std::optional<AssetFile> FileUtils::find(std::string_view name) const {
    if (name.empty()) return std::nullopt;
    // An absolute name skips the search paths and the normalisation, so any ".." in it is left to
    // the file system.
    if (name.front() == '/') {
        std::string path(name);
        if (!FolderAssetSource::isRegularFile(path)) return std::nullopt;
        return AssetFile::onDisk(std::move(path));
    }
    const std::optional<std::string> relative = normalizeRelative(name);
    if (!relative) return std::nullopt;

    std::shared_lock lock(mutex_);
    for (const std::string& searchPath : searchPaths_) {
        if (!searchPath.empty() && searchPath.front() == '/') {
            std::string candidate = join(searchPath, *relative);
            if (FolderAssetSource::isRegularFile(candidate)) return AssetFile::onDisk(std::move(candidate));
            continue;
        }
        std::string entry = *relative;
        // These spellings of the top are caught first because normalizeRelative has no result for
        // them and the path would be skipped. Otherwise search path "hd/" and name "a/../b.png"
        // become "hd" and "b.png", giving the entry "hd/b.png".
        if (!searchPath.empty() && searchPath != "." && searchPath != "./") {
            // A relative search path that climbs out of the source is as refused as such a name.
            const std::optional<std::string> under = normalizeRelative(searchPath);
            if (!under) continue;
            entry = join(*under, *relative);
        }
        if (source_->contains(entry)) return AssetFile(source_, std::move(entry));
    }
    if (source_->contains(*relative)) return AssetFile(source_, *relative);
    return std::nullopt;
}

std::string FileUtils::fullPathForFilename(std::string_view name) const {
    const std::optional<AssetFile> file = find(name);
    return file ? file->filesystemPath() : std::string();
}

std::optional<std::vector<uint8_t>> FileUtils::getDataFromFile(std::string_view name, std::string* error) const {
    const std::optional<AssetFile> file = find(name);
    if (!file) {
        if (error) *error = "not found: " + std::string(name);
        return std::nullopt;
    }
    // Runs after find has released the lock; the AssetFile shares ownership of its source, so a
    // source replaced meanwhile still serves this read.
    return file->read(error);
}

std::optional<std::string> FileUtils::getStringFromFile(std::string_view name) const {
    auto bytes = getDataFromFile(name);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool FileUtils::setApplicationName(std::string name) {
    if (!isFolderName(name)) return false;
    std::unique_lock lock(mutex_);
    applicationName_ = std::move(name);
    return true;
}

std::string FileUtils::applicationName() const {
    std::shared_lock lock(mutex_);
    return applicationName_;
}

// A variable that is unset, empty or relative falls through to the next choice. With only
// HOME=/home/u, the name "demo" gives "/home/u/.local/share/demo/".
std::string FileUtils::defaultWritablePathFor(std::string_view applicationName) {
    const std::string folder = withSlash(std::string(applicationName));
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return join(xdg, folder);
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return join(join(home, ".local/share"), folder);
    std::error_code ec;
    const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    return join(ec ? "/tmp" : tmp.string(), folder);
}

void FileUtils::setWritablePath(std::string path) {
    std::unique_lock lock(mutex_);
    writablePath_ = withSlash(std::move(path));
}

std::string FileUtils::getWritablePath() const {
    std::shared_lock lock(mutex_);
    if (!writablePath_.empty()) return writablePath_;
    return applicationName_.empty() ? std::string() : defaultWritablePathFor(applicationName_);
}

bool FileUtils::createWritablePath() const {
    // The result rests on is_directory, not on what create_directories returns, because that is
    // false when the folder already exists.
    const std::string path = getWritablePath();
    if (path.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return !ec && std::filesystem::is_directory(path, ec);
}

}  // namespace engine

#include "engine/io/FileUtils.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

namespace engine {
namespace {

std::string join(std::string_view folder, std::string_view name) {
    if (folder.empty())
        return std::string(name);
    std::string out(folder);
    if (out.back() != '/')
        out += '/';
    out += name;
    return out;
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

std::string defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return join(xdg, "ridgefall/");
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return join(home, ".local/share/ridgefall/");
    std::error_code ec;
    const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    return join(ec ? "/tmp" : tmp.string(), "ridgefall/");
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setAssetRoot(std::string root) {
    std::unique_lock lock(mutex_);
    root_ = std::move(root);
}

std::string FileUtils::assetRoot() const {
    std::shared_lock lock(mutex_);
    return root_;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    std::unique_lock lock(mutex_);
    searchPaths_ = std::move(paths);
}

void FileUtils::addSearchPath(std::string path, bool inFront) {
    std::unique_lock lock(mutex_);
    if (inFront)
        searchPaths_.insert(searchPaths_.begin(), std::move(path));
    else
        searchPaths_.push_back(std::move(path));
}

std::vector<std::string> FileUtils::searchPaths() const {
    std::shared_lock lock(mutex_);
    return searchPaths_;
}

std::optional<std::string> FileUtils::normalizeRelative(std::string_view name) {
    if (name.empty() || name.front() == '/')
        return std::nullopt;
    std::vector<std::string_view> parts;
    while (!name.empty()) {
        const size_t slash = name.find('/');
        const std::string_view part = name.substr(0, slash);
        name = slash == std::string_view::npos ? std::string_view() : name.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (parts.empty())
                return std::nullopt;
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    if (parts.empty())
        return std::nullopt;
    std::string out;
    for (std::string_view part : parts) {
        if (!out.empty())
            out += '/';
        out += part;
    }
    return out;
}

std::string FileUtils::fullPathForFilename(std::string_view name) const {
    if (name.empty())
        return {};
    if (name.front() == '/') {
        std::string path(name);
        return isRegularFile(path) ? path : std::string();
    }
    const std::optional<std::string> relative = normalizeRelative(name);
    if (!relative)
        return {};

    std::shared_lock lock(mutex_);
    for (const std::string& searchPath : searchPaths_) {
        std::string folder;
        if (!searchPath.empty() && searchPath.front() == '/') {
            folder = searchPath;
        } else if (searchPath.empty() || searchPath == "." || searchPath == "./") {
            folder = root_;
        } else {
            // A relative search path that climbs out of the root is as refused as such a name.
            const std::optional<std::string> under = normalizeRelative(searchPath);
            if (!under)
                continue;
            folder = join(root_, *under);
        }
        std::string candidate = join(folder, *relative);
        if (isRegularFile(candidate))
            return candidate;
    }
    std::string candidate = join(root_, *relative);
    return isRegularFile(candidate) ? candidate : std::string();
}

std::optional<std::vector<uint8_t>> FileUtils::getDataFromFile(std::string_view name) const {
    const std::string path = fullPathForFilename(name);
    if (path.empty())
        return std::nullopt;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec)
        bytes.reserve(static_cast<size_t>(size));
    uint8_t chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    if (std::ferror(file.get()))
        return std::nullopt;
    return bytes;
}

std::optional<std::string> FileUtils::getStringFromFile(std::string_view name) const {
    auto bytes = getDataFromFile(name);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

void FileUtils::setWritablePath(std::string path) {
    std::unique_lock lock(mutex_);
    writablePath_ = withSlash(std::move(path));
}

std::string FileUtils::getWritablePath() const {
    std::shared_lock lock(mutex_);
    return writablePath_.empty() ? defaultWritablePath() : writablePath_;
}

bool FileUtils::createWritablePath() const {
    std::error_code ec;
    const std::string path = getWritablePath();
    std::filesystem::create_directories(path, ec);
    return !ec && std::filesystem::is_directory(path, ec);
}

}  // namespace engine

/*
 * Serves entries as files below a root folder, and offers its file test and reader as static
 * functions for paths outside any source. Entry names pass through pathOf first, where an empty
 * result means the name is refused, so contains and read treat it as absent.
 */
#include "engine/io/internal/FolderAssetSource.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/io/FileUtils.h"

namespace engine {

// Only a name already in normal form is accepted: "a//b.png" is refused, not tidied to "a/b.png".
// An empty root leaves the path relative to the current directory; adding a slash there would make
// it absolute.
std::string FolderAssetSource::pathOf(std::string_view entry) const {
    const std::optional<std::string> normal = FileUtils::normalizeRelative(entry);
    if (!normal || *normal != entry) return {};
    if (root_.empty()) return *normal;
    std::string path = root_;
    if (path.back() != '/') path += '/';
    path += *normal;
    return path;
}

bool FolderAssetSource::contains(std::string_view entry) const {
    const std::string path = pathOf(entry);
    return !path.empty() && isRegularFile(path);
}

std::optional<std::vector<uint8_t>> FolderAssetSource::read(std::string_view entry, std::string* error) const {
    const std::string path = pathOf(entry);
    if (path.empty() || !isRegularFile(path)) {
        if (error) *error = "not found: " + std::string(entry);
        return std::nullopt;
    }
    return readFile(path, error);
}

std::string FolderAssetSource::filesystemPath(std::string_view entry) const { return pathOf(entry); }

bool FolderAssetSource::isRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::optional<std::vector<uint8_t>> FolderAssetSource::readFile(const std::string& path, std::string* error) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec) bytes.resize(static_cast<size_t>(size));
    // Read straight into the buffer; a file that grew or shrank meanwhile is read to its real end.
    size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file.get());
    bytes.resize(got);
    uint8_t chunk[16384];
    // Reading exactly the expected size does not set the end-of-file flag, so one more read is
    // needed. For 10 expected bytes it returns 0 and ends the loop, or appends 2 if the file grew
    // to 12. When the size is unknown, the whole file comes through here.
    while (!std::ferror(file.get()) && !std::feof(file.get())) {
        const size_t more = std::fread(chunk, 1, sizeof chunk, file.get());
        bytes.insert(bytes.end(), chunk, chunk + more);
        if (more == 0) break;
    }
    if (std::ferror(file.get())) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    return bytes;
}

}  // namespace engine

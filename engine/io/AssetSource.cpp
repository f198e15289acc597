/*
 * Picks the source for a location by what the file system finds there, and gives AssetFile its two
 * forms: an entry in a shared source, or, with a null source, a path on disk. The shared pointer
 * keeps the source alive as long as the AssetFile.
 */
#include "engine/io/AssetSource.h"

#include <filesystem>
#include <system_error>

#include "engine/io/internal/FolderAssetSource.h"
#include "engine/io/internal/ZipAssetSource.h"

namespace engine {

std::unique_ptr<AssetSource> openAssetSource(const std::string& location, std::string& error) {
    if (location.empty()) {
        error = "no asset location given";
        return nullptr;
    }
    std::error_code ec;
    // With ec given, a missing path does not throw: its status is neither folder nor regular file,
    // so control falls through to the message.
    const auto status = std::filesystem::status(location, ec);
    if (std::filesystem::is_directory(status)) return std::make_unique<FolderAssetSource>(location);
    if (std::filesystem::is_regular_file(status)) return ZipAssetSource::open(location, error);
    error = "no such folder or zip file: " + location;
    return nullptr;
}

AssetFile::AssetFile(std::shared_ptr<const AssetSource> source, std::string entry)
    : source_(std::move(source)), entry_(std::move(entry)) {}

AssetFile AssetFile::onDisk(std::string path) { return AssetFile(nullptr, std::move(path)); }

std::optional<std::vector<uint8_t>> AssetFile::read(std::string* error) const {
    return source_ ? source_->read(entry_, error) : FolderAssetSource::readFile(entry_, error);
}

std::string AssetFile::filesystemPath() const { return source_ ? source_->filesystemPath(entry_) : entry_; }

std::string AssetFile::describe() const {
    std::string path = filesystemPath();
    return path.empty() ? entry_ + " in " + source_->describe() : path;
}

}  // namespace engine

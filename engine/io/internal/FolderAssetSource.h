#pragma once
// Engine-internal, no guarantee: only the engine's own sources and its tests include this, and it may
// change or go at any time. Game and host code use the room's public headers.
#ifndef RF_ENGINE_INTERNALS
#error "engine-internal header: include the room's public headers instead"
#endif
// The asset tree as a folder on disk; an empty root is the current directory.

#include <string>

#include "engine/io/AssetSource.h"

namespace engine {

class FolderAssetSource final : public AssetSource {
public:
    explicit FolderAssetSource(std::string root) : root_(std::move(root)) {}

    bool contains(std::string_view entry) const override;
    std::optional<std::vector<uint8_t>> read(std::string_view entry, std::string* error = nullptr) const override;
    std::string describe() const override { return "folder " + (root_.empty() ? std::string(".") : root_); }
    std::string filesystemPath(std::string_view entry) const override;

    const std::string& root() const { return root_; }

    // Whether path names an existing regular file (a folder is not one), and its whole content.
    static bool isRegularFile(const std::string& path);
    static std::optional<std::vector<uint8_t>> readFile(const std::string& path, std::string* error = nullptr);

private:
    // root_/entry, or empty for a name that is not a normalised entry.
    std::string pathOf(std::string_view entry) const;

    std::string root_;
};

}  // namespace engine

#pragma once
// Engine-internal, no guarantee: only the engine's own sources and its tests include this, and it may
// change or go at any time. Game and host code use the room's public headers.
#ifndef RF_ENGINE_INTERNALS
#error "engine-internal header: include the room's public headers instead"
#endif
// The asset tree inside a zip file laid out like an APK: entry "assets/small/x.png" is the asset
// "small/x.png". Read through libzip.
//
// The archive is checked and indexed once, at open: a file that is not a zip, is cut short, fails
// libzip's consistency checks or holds nothing under "assets/" is refused there. Entries whose names
// are not plain normalised paths under "assets/" ("assets/../x", "assets//x", absolute names) are left
// out of the index, so no name reaches them. A damaged member (bad CRC, bad deflate stream) fails when
// it is read, with the reason.
//
// A libzip archive handle is not safe for concurrent use, so readers borrow handles from a small pool:
// each thread that reads at the same time as another gets a handle of its own, all over one open file
// read with positioned reads (no shared file offset). The file is opened once, so replacing it on disk
// while the game runs does not mix two archives.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/io/AssetSource.h"

typedef struct zip zip_t;

namespace engine {

class ZipAssetSource final : public AssetSource {
public:
    // An entry claiming to be larger than this is refused rather than allocated: no asset comes near it,
    // and a tampered size or a deflate bomb must not take the phone's memory.
    static constexpr uint64_t kMaxEntryBytes = 64ull << 20;

    static std::unique_ptr<ZipAssetSource> open(const std::string& path, std::string& error);
    // The archive held in memory; name is what describe() and errors call it.
    static std::unique_ptr<ZipAssetSource> openBytes(std::vector<uint8_t> bytes, std::string name, std::string& error);
    ~ZipAssetSource() override;

    bool contains(std::string_view entry) const override;
    std::optional<std::vector<uint8_t>> read(std::string_view entry, std::string* error = nullptr) const override;
    std::string describe() const override { return "zip " + name_; }

    size_t entryCount() const { return index_.size(); }
    // The reachable entries ("small/x.png"), sorted.
    std::vector<std::string> entryNames() const;

    // Where the archive's bytes come from; shared by every handle of the pool.
    class Backing;

private:
    struct Entry {
        uint64_t index;
        uint64_t size;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    ZipAssetSource(std::shared_ptr<const Backing> backing, std::string name);
    static std::unique_ptr<ZipAssetSource> openBacking(std::shared_ptr<const Backing> backing, std::string name,
                                                       std::string& error);
    // A handle over the backing, or null with the reason.
    zip_t* openHandle(bool checkConsistency, std::string& error) const;
    bool buildIndex(zip_t* archive, std::string& error);
    zip_t* borrow(std::string& error) const;
    void giveBack(zip_t* archive) const;

    std::shared_ptr<const Backing> backing_;
    std::string name_;
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> index_;  // fixed after open
    mutable std::mutex poolMutex_;
    mutable std::vector<zip_t*> idle_;
};

}  // namespace engine

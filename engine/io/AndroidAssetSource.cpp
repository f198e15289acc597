// Built only for Android: the APK's assets through the NDK's asset manager, which is safe to use from
// several threads (each read opens an asset object of its own).
#include <android/asset_manager.h>

#include "engine/io/AssetSource.h"
#include "engine/io/FileUtils.h"

namespace engine {
namespace {

class AndroidAssetSource final : public AssetSource {
public:
    explicit AndroidAssetSource(AAssetManager* manager) : manager_(manager) {}

    bool contains(std::string_view entry) const override {
        AAsset* asset = openEntry(entry, AASSET_MODE_UNKNOWN);
        if (!asset) return false;
        AAsset_close(asset);
        return true;
    }

    std::optional<std::vector<uint8_t>> read(std::string_view entry, std::string* error) const override {
        AAsset* asset = openEntry(entry, AASSET_MODE_BUFFER);
        if (!asset) {
            if (error) *error = "not found: " + std::string(entry);
            return std::nullopt;
        }
        const off64_t length = AAsset_getLength64(asset);
        std::vector<uint8_t> bytes;
        bool ok = length >= 0;
        if (ok) {
            bytes.resize(size_t(length));
            size_t got = 0;
            while (ok && got < bytes.size()) {
                const int n = AAsset_read(asset, bytes.data() + got, bytes.size() - got);
                if (n <= 0) ok = false;
                else got += size_t(n);
            }
        }
        AAsset_close(asset);
        if (!ok) {
            if (error) *error = "cannot read " + std::string(entry) + " from the APK's assets";
            return std::nullopt;
        }
        return bytes;
    }

    std::string describe() const override { return "the APK's assets"; }

private:
    // The asset manager reads names as given, so only normalised entries reach it.
    AAsset* openEntry(std::string_view entry, int mode) const {
        const std::optional<std::string> normal = FileUtils::normalizeRelative(entry);
        if (!normal || *normal != entry || entry.find('\0') != std::string_view::npos) return nullptr;
        return AAssetManager_open(manager_, normal->c_str(), mode);
    }

    AAssetManager* manager_;
};

}  // namespace

std::unique_ptr<AssetSource> openAndroidAssetSource(AAssetManager* manager, std::string& error) {
    if (!manager) {
        error = "no asset manager given";
        return nullptr;
    }
    return std::make_unique<AndroidAssetSource>(manager);
}

}  // namespace engine

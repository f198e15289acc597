// A tampered APK is outside input: any bytes must open as a zip source or be refused with a message,
// and every entry of one that opens must read or fail cleanly, never crash, hang or run out of memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/io/internal/ZipAssetSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::shared_ptr<const engine::ZipAssetSource> zip = engine::ZipAssetSource::openBytes(
        std::vector<uint8_t>(data, data + size), "fuzz.apk", error);
    if (!zip) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    size_t total = 0;
    for (const std::string& name : zip->entryNames()) {
        if (!zip->contains(name)) __builtin_trap();
        std::string why;
        if (const auto bytes = zip->read(name, &why)) total += bytes->size();
        else if (why.empty()) __builtin_trap();
    }
    engine::FileUtils files;
    files.setAssetSource(zip);
    files.setSearchPaths({"small", "../x"});
    for (const char* name : {"a", "../a", "small/../../a", "assets/a", "/a"}) total += files.isFileExist(name);
    // Keeps the reads from being optimised away.
    asm volatile("" : : "r"(total) : "memory");
    return 0;
}

// assetzip OUTPUT.zip FOLDER: packs the built asset folder into a zip laid out like an APK's assets
// (every file under "assets/"), byte for byte the same for the same folder.
#include <cstdio>
#include <string>

#include "tools/assetzip/ZipWriter.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: assetzip OUTPUT.zip FOLDER\n");
        return 2;
    }
    std::string error;
    const auto members = assetzip::membersOfFolder(argv[2], "assets/", error);
    if (!members) {
        std::fprintf(stderr, "assetzip: %s\n", error.c_str());
        return 1;
    }
    if (members->empty()) {
        std::fprintf(stderr, "assetzip: %s holds no files\n", argv[2]);
        return 1;
    }
    if (!assetzip::writeZip(argv[1], *members, error)) {
        std::fprintf(stderr, "assetzip: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

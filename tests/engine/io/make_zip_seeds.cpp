// Writes a few small zips laid out like an APK into the folder given, as seeds for the zip source's
// fuzz target: stored and deflated members, folders, an empty member, names outside the tree.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/assetzip/ZipWriter.h"

namespace {

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_zip_seeds DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::string text = "<plist><dict><key>a</key><string>bbbbbbbbbbbbbbbb</string></dict></plist>";
    const std::vector<std::pair<std::string, std::vector<assetzip::Member>>> seeds = {
        {"stored_and_deflated.apk",
         {{"assets/small/a.png", bytesOf("\x89PNG pixels"), false}, {"assets/texts.plist", bytesOf(text), true}}},
        {"folders.apk",
         {{"AndroidManifest.xml", bytesOf("<manifest/>"), true},
          {"assets/", {}, false},
          {"assets/medium/", {}, false},
          {"assets/medium/b.fnt", bytesOf("info face=x size=1"), true},
          {"assets/empty.bin", {}, true}}},
        {"odd_names.apk",
         {{"assets/../up.txt", bytesOf("up"), true},
          {"assets//twice.txt", bytesOf("twice"), false},
          {"assets/ok.json", bytesOf("{\"ok\": true}"), true}}},
    };
    for (const auto& [name, members] : seeds) {
        std::string error;
        if (!assetzip::writeZip(dir + "/" + name, members, error)) {
            std::fprintf(stderr, "make_zip_seeds: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

#pragma once
// Writes zip files that are the same bytes for the same members: members in the order given, each with
// one fixed time stamp and one set of attributes, nothing taken from the clock or the file system.
// Pictures and sounds are already compressed and are stored as they are, as an APK stores them; the
// rest is deflated.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace assetzip {

struct Member {
    std::string name;  // as written into the archive, e.g. "assets/small/game_sheet.png"
    std::vector<uint8_t> bytes;
    bool compress = true;
};

// Replaces path. False with a message when the archive cannot be written.
bool writeZip(const std::string& path, const std::vector<Member>& members, std::string& error);

// Every regular file under root, sorted by its relative path, named prefix + that path. Nullopt with a
// message when the folder or a file in it cannot be read.
std::optional<std::vector<Member>> membersOfFolder(const std::string& root, const std::string& prefix,
                                                   std::string& error);

// Whether a file of that name is better stored than deflated.
bool alreadyCompressed(const std::string& name);

}  // namespace assetzip

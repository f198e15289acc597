/*
 * Reads a folder into a list of in-memory members and writes such a list out as a zip through
 * libzip. membersOfFolder loads the files in a fixed order and lets the extension decide whether
 * each one is deflated or stored. writeZip then sets the time, mode and compression of each entry
 * itself, so that they don't depend on the machine or the moment. Both report failure through
 * their return value, with the reason in the error string.
 */
#include "tools/assetzip/ZipWriter.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace assetzip {
namespace {

namespace fs = std::filesystem;

// 2000-01-01 00:00 in MS-DOS form; a DOS time has no time zone, so it reads the same everywhere.
constexpr zip_uint16_t kDosDate = ((2000 - 1980) << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kDosTime = 0;
// Octal Unix mode: a regular file, rw-r--r--. Zip keeps it in the high 16 bits of the external
// attributes, hence the shift by 16 in writeZip.
constexpr zip_uint32_t kRegularFileMode = 0100644;

std::string archiveError(zip_t* archive) { return zip_error_strerror(zip_get_error(archive)); }

}  // namespace

// Only the last extension counts, and case matters: "a.b.ogg" is stored, "a.PNG" is deflated.
bool alreadyCompressed(const std::string& name) {
    const std::string ext = fs::path(name).extension().string();
    return ext == ".png" || ext == ".ogg" || ext == ".jpg" || ext == ".zip";
}

bool writeZip(const std::string& path, const std::vector<Member>& members, std::string& error) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        zip_error_t why;
        zip_error_init_with_code(&why, code);
        error = "cannot create " + path + ": " + zip_error_strerror(&why);
        zip_error_fini(&why);
        return false;
    }
    // The message is built before zip_discard, which frees the archive that the error text is read
    // from.
    auto fail = [&](const std::string& what) {
        error = path + ": " + what + ": " + archiveError(archive);
        zip_discard(archive);
        return false;
    };
    for (const Member& member : members) {
        // The members outlive zip_close, which is when libzip reads them.
        zip_source_t* source = zip_source_buffer(archive, member.bytes.data(), member.bytes.size(), 0);
        if (!source) return fail("cannot add " + member.name);
        const zip_int64_t index = zip_file_add(archive, member.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        // A successful zip_file_add takes over the source; only after a failed one is it still
        // ours to free.
        if (index < 0) {
            zip_source_free(source);
            return fail("cannot add " + member.name);
        }
        const auto i = zip_uint64_t(index);
        if (zip_set_file_compression(archive, i, member.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 9) != 0 ||
            zip_file_set_dostime(archive, i, kDosTime, kDosDate, 0) != 0 ||
            zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX, kRegularFileMode << 16) != 0)
            return fail("cannot describe " + member.name);
    }
    // A failed zip_close leaves the archive open, so fail can still read its error and discard it.
    if (zip_close(archive) != 0) return fail("cannot write");
    return true;
}

std::optional<std::vector<Member>> membersOfFolder(const std::string& root, const std::string& prefix,
                                                   std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        error = "no such folder: " + root;
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file(ec)) names.push_back(fs::relative(it->path(), root, ec).generic_string());
    }
    if (ec) {
        error = "cannot list " + root + ": " + ec.message();
        return std::nullopt;
    }
    // Directory iteration has no specified order; without the sort the same folder could give
    // different zips.
    std::sort(names.begin(), names.end());
    std::vector<Member> members;
    members.reserve(names.size());
    for (const std::string& name : names) {
        std::ifstream in(fs::path(root) / name, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that did not open has failbit set and ends up here. An empty file stays good and
        // becomes a member of zero bytes.
        if (!in.good() && !in.eof()) {
            error = "cannot read " + (fs::path(root) / name).string();
            return std::nullopt;
        }
        members.push_back({prefix + name, std::move(bytes), !alreadyCompressed(name)});
    }
    return members;
}

}  // namespace assetzip

/*
 * Serves the files under assets/ in a zip archive, held on disk or in memory, as whole byte
 * buffers. Opening wraps the bytes in a Backing, checks the archive through a first libzip handle
 * and builds an index from asset path to member number and size, which is only read after that. A
 * read looks the path up there, borrows a handle from the pool or opens another over the same
 * Backing, inflates the member and returns the handle if nothing went wrong. Libzip reaches the
 * bytes through a callback whose Cursor holds each handle's own position. One mutex guards the
 * pool, another the opening of archives.
 */
#include "engine/io/internal/ZipAssetSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/io/FileUtils.h"

namespace engine {

// Handles on different threads share one Backing and call it at the same time without a lock, so
// readAt must keep no position or other changing state.
class ZipAssetSource::Backing {
public:
    virtual ~Backing() = default;
    virtual uint64_t size() const = 0;
    // Like pread: the bytes read (0 at the end), or -1 with errno set.
    virtual int64_t readAt(uint64_t offset, void* out, uint64_t length) const = 0;
};

namespace {

constexpr std::string_view kAssetsFolder = "assets/";
// Every real asset is far smaller: its whole size is reserved at once. Beyond, the buffer grows by reads.
constexpr uint64_t kTrustedReserveBytes = 16u << 20;
// Bounds how far the output buffer is extended ahead of the data that has really arrived.
constexpr uint64_t kReadChunkBytes = 1u << 20;

// Owns the descriptor and closes it once the last Cursor or source holding the Backing is gone.
// The size is taken once, at open.
class FileBacking final : public ZipAssetSource::Backing {
public:
    static std::shared_ptr<FileBacking> open(const std::string& path, std::string& error) {
        // O_CLOEXEC keeps the descriptor from leaking into a program started by exec.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            error = "cannot open " + path + ": " + std::strerror(errno);
            return nullptr;
        }
        struct stat info {};
        // Opening a directory read-only can succeed, so the file type has to be checked
        // separately.
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            error = path + " is not a file";
            return nullptr;
        }
        return std::make_shared<FileBacking>(fd, uint64_t(info.st_size));
    }

    FileBacking(int fd, uint64_t size) : fd_(fd), size_(size) {}
    ~FileBacking() override { ::close(fd_); }
    // A copy would close the same descriptor a second time.
    FileBacking(const FileBacking&) = delete;
    FileBacking& operator=(const FileBacking&) = delete;

    uint64_t size() const override { return size_; }
    int64_t readAt(uint64_t offset, void* out, uint64_t length) const override {
        for (;;) {
            // The offset is passed with each call, so concurrent readers cannot disturb one
            // another. A call interrupted by a signal is repeated; a short count is returned as it
            // is.
            const ssize_t got = ::pread(fd_, out, size_t(length), off_t(offset));
            if (got >= 0 || errno != EINTR) return got;
        }
    }

private:
    int fd_;
    uint64_t size_;
};

class MemoryBacking final : public ZipAssetSource::Backing {
public:
    explicit MemoryBacking(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    uint64_t size() const override { return bytes_.size(); }
    int64_t readAt(uint64_t offset, void* out, uint64_t length) const override {
        // Also protects the subtraction below, which would wrap around for an offset past the end.
        // With 100 bytes held, offset 90 and length 64 give 10 bytes, and offset 100 gives 0.
        if (offset >= bytes_.size()) return 0;
        const uint64_t n = std::min<uint64_t>(length, bytes_.size() - offset);
        std::memcpy(out, bytes_.data() + offset, size_t(n));
        return int64_t(n);
    }

private:
    std::vector<uint8_t> bytes_;
};

// One archive handle's view of the shared backing: its own read position, its own error.
struct Cursor {
    explicit Cursor(std::shared_ptr<const ZipAssetSource::Backing> b) : backing(std::move(b)) {
        zip_error_init(&error);
    }
    ~Cursor() { zip_error_fini(&error); }
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    std::shared_ptr<const ZipAssetSource::Backing> backing;
    uint64_t position = 0;
    zip_error_t error;
};

// Libzip's only way to the bytes. A failing command returns -1 and leaves its reason in the
// cursor's error, which libzip then fetches with ZIP_SOURCE_ERROR.
zip_int64_t cursorCallback(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* cursor = static_cast<Cursor*>(userdata);
    switch (command) {
        case ZIP_SOURCE_OPEN: cursor->position = 0; return 0;
        case ZIP_SOURCE_READ: {
            const int64_t got = cursor->backing->readAt(cursor->position, data, length);
            if (got < 0) {
                zip_error_set(&cursor->error, ZIP_ER_READ, errno);
                return -1;
            }
            // Advances by what was really read, so that after a short read the next one continues
            // without a gap.
            cursor->position += uint64_t(got);
            return got;
        }
        // The Backing stays open, because other handles may be reading from it and this one may be
        // opened again.
        case ZIP_SOURCE_CLOSE: return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &cursor->error);
            if (!st) return -1;
            zip_stat_init(st);
            st->size = cursor->backing->size();
            st->valid |= ZIP_STAT_SIZE;
            return sizeof *st;
        }
        case ZIP_SOURCE_ERROR: return zip_error_to_data(&cursor->error, data, length);
        // Libzip sends this when the source's last reference goes, which makes the source the
        // cursor's owner from its creation on.
        case ZIP_SOURCE_FREE: delete cursor; return 0;
        case ZIP_SOURCE_SEEK: {
            // Turns an offset relative to the start, the current position or the end into an
            // absolute one, and fails if it lies outside the archive.
            const zip_int64_t to = zip_source_seek_compute_offset(cursor->position, cursor->backing->size(), data,
                                                                  length, &cursor->error);
            if (to < 0) return -1;
            cursor->position = uint64_t(to);
            return 0;
        }
        case ZIP_SOURCE_TELL: return zip_int64_t(cursor->position);
        // Seeking is essential: a zip's directory stands at the end of the file, and members are
        // reached by offset.
        case ZIP_SOURCE_SUPPORTS: return ZIP_SOURCE_SUPPORTS_SEEKABLE;
        default: zip_error_set(&cursor->error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

// libzip turns every member's DOS time into a time_t as it opens an archive, through mktime, which
// sets up the time zone in shared C library state. glibc locks that internally, but where no tool can
// see; opening one archive at a time keeps the question from arising and costs nothing (a handle is
// opened once per thread that reads at the same time as another).
std::mutex& openMutex() {
    static std::mutex mutex;
    return mutex;
}

// Only plain normalised paths under assets/ are assets; anything else in the archive is unreachable.
std::optional<std::string_view> assetEntryOf(std::string_view member) {
    // The match needs the slash and is case-sensitive: "assets/small/x.png" gives "small/x.png",
    // "assets/" gives an empty name, and "assets" gives nothing. The result points into the
    // member's name, so it lives no longer than that.
    if (member.substr(0, kAssetsFolder.size()) != kAssetsFolder) return std::nullopt;
    return member.substr(kAssetsFolder.size());
}

}  // namespace

ZipAssetSource::ZipAssetSource(std::shared_ptr<const Backing> backing, std::string name)
    : backing_(std::move(backing)), name_(std::move(name)) {}

// Only idle handles are released here, so no read may still be running when the source is
// destroyed.
ZipAssetSource::~ZipAssetSource() {
    for (zip_t* archive : idle_) zip_discard(archive);
}

std::unique_ptr<ZipAssetSource> ZipAssetSource::open(const std::string& path, std::string& error) {
    std::string why;
    auto backing = FileBacking::open(path, why);
    if (!backing) {
        error = "cannot open zip " + path + ": " + why;
        return nullptr;
    }
    return openBacking(std::move(backing), path, error);
}

std::unique_ptr<ZipAssetSource> ZipAssetSource::openBytes(std::vector<uint8_t> bytes, std::string name,
                                                          std::string& error) {
    return openBacking(std::make_shared<MemoryBacking>(std::move(bytes)), std::move(name), error);
}

std::unique_ptr<ZipAssetSource> ZipAssetSource::openBacking(std::shared_ptr<const Backing> backing, std::string name,
                                                            std::string& error) {
    std::unique_ptr<ZipAssetSource> source(new ZipAssetSource(std::move(backing), std::move(name)));
    std::string why;
    zip_t* first = source->openHandle(/*checkConsistency=*/true, why);
    if (!first) {
        error = "cannot open zip " + source->name_ + ": " + why + " (not a zip file, or damaged or cut short)";
        return nullptr;
    }
    // Pooled before indexing, so that the destructor also releases the handle when buildIndex
    // fails.
    source->idle_.push_back(first);
    if (!source->buildIndex(first, why)) {
        error = "zip " + source->name_ + ": " + why;
        return nullptr;
    }
    return source;
}

// Cleanup depends on how far this gets: before a source exists the cursor is deleted directly,
// after that freeing the source does it, and once the archive is open it owns both until
// zip_discard.
zip_t* ZipAssetSource::openHandle(bool checkConsistency, std::string& error) const {
    zip_error_t why;
    zip_error_init(&why);
    auto* cursor = new Cursor(backing_);
    zip_source_t* source = zip_source_function_create(&cursorCallback, cursor, &why);
    if (!source) {
        delete cursor;
        error = zip_error_strerror(&why);
        zip_error_fini(&why);
        return nullptr;
    }
    zip_t* archive = nullptr;
    {
        // The lock is shared by all ZipAssetSource objects, so opening handles on different
        // archives is serialised too.
        std::lock_guard lock(openMutex());
        archive = zip_open_from_source(source, ZIP_RDONLY | (checkConsistency ? ZIP_CHECKCONS : 0), &why);
    }
    if (!archive) {
        error = zip_error_strerror(&why);
        zip_source_free(source);  // frees the cursor too
    }
    zip_error_fini(&why);
    return archive;
}

bool ZipAssetSource::buildIndex(zip_t* archive, std::string& error) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    bool sawAssets = false;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0) continue;
        if (!(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE) || !st.name) continue;
        const std::optional<std::string_view> entry = assetEntryOf(st.name);
        if (!entry) continue;
        // Set before the name is examined, so an archive holding just the folder entry "assets/"
        // opens with an empty index.
        sawAssets = true;
        if (entry->empty() || entry->back() == '/') continue;  // a folder's own entry
        const std::optional<std::string> normal = FileUtils::normalizeRelative(*entry);
        // A name that normalising would change is skipped, not stored under its corrected form, so
        // each key is exactly the member's own path.
        if (!normal || *normal != *entry) continue;
        // The member number is valid for later handles as well, since they all read the same
        // bytes.
        index_.try_emplace(*normal, Entry{zip_uint64_t(i), st.size});  // the first of duplicates wins
    }
    if (!sawAssets) {
        error = "no assets/ folder in the archive";
        return false;
    }
    return true;
}

// An idle handle is preferred, so the pool grows only when reads overlap. The lock is released
// before a new handle is opened, letting other readers take or return theirs meanwhile.
zip_t* ZipAssetSource::borrow(std::string& error) const {
    {
        std::lock_guard lock(poolMutex_);
        if (!idle_.empty()) {
            zip_t* archive = idle_.back();
            idle_.pop_back();
            return archive;
        }
    }
    // Several threads read at once: this one gets a handle of its own (checked at open already).
    return openHandle(/*checkConsistency=*/false, error);
}

// Call this only after the member's zip_file_t is closed, since another thread may take the handle
// at once.
void ZipAssetSource::giveBack(zip_t* archive) const {
    std::lock_guard lock(poolMutex_);
    idle_.push_back(archive);
}

// Needs no lock, because the index no longer changes once the source has been handed out.
bool ZipAssetSource::contains(std::string_view entry) const { return index_.find(entry) != index_.end(); }

std::vector<std::string> ZipAssetSource::entryNames() const {
    std::vector<std::string> names;
    names.reserve(index_.size());
    for (const auto& [name, entry] : index_) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::vector<uint8_t>> ZipAssetSource::read(std::string_view entry, std::string* error) const {
    auto fail = [&](std::string why) -> std::optional<std::vector<uint8_t>> {
        if (error) *error = std::string(entry) + " in zip " + name_ + ": " + why;
        return std::nullopt;
    };
    const auto it = index_.find(entry);
    if (it == index_.end()) {
        if (error) *error = "not found: " + std::string(entry);
        return std::nullopt;
    }
    const Entry found = it->second;
    // Checked before a handle is borrowed or memory reserved. A size of exactly kMaxEntryBytes
    // still passes.
    if (found.size > kMaxEntryBytes) return fail("entry too large (" + std::to_string(found.size) + " bytes)");

    std::string why;
    zip_t* archive = borrow(why);
    if (!archive) return fail(why);
    zip_file_t* file = zip_fopen_index(archive, found.index, 0);
    if (!file) {
        // The text belongs to the archive, so it is copied before the archive is discarded.
        std::string reason = zip_strerror(archive);
        zip_discard(archive);
        return fail(reason);
    }
    // Grown as the data comes rather than sized by the claim alone, so that a member claiming much and
    // holding little costs only what it holds.
    std::vector<uint8_t> bytes;
    bytes.reserve(size_t(std::min<uint64_t>(found.size, kTrustedReserveBytes)));
    std::string damage;
    // Each round extends the buffer by up to one chunk, reads into the new part and cuts off what
    // was not filled. A member of 2,500,000 bytes asks for 1,048,576 twice and then 402,848, if
    // every read is full. An empty member skips the loop but still goes through the check below,
    // and yields an empty buffer, not a failure.
    while (bytes.size() < found.size) {
        const size_t had = bytes.size();
        bytes.resize(had + size_t(std::min<uint64_t>(found.size - had, kReadChunkBytes)));
        const zip_int64_t n = zip_fread(file, bytes.data() + had, bytes.size() - had);
        if (n < 0) {
            damage = zip_file_strerror(file);
            break;
        }
        bytes.resize(had + size_t(n));
        if (n == 0) {
            damage = "shorter than its stated size";
            break;
        }
    }
    if (damage.empty()) {
        // Reading on to the end is what makes libzip compare the CRC.
        uint8_t extra[64];
        const zip_int64_t n = zip_fread(file, extra, sizeof extra);
        if (n < 0) damage = zip_file_strerror(file);
        else if (n > 0) damage = "longer than its stated size";
    }
    // Closed before the archive is either discarded or lent again; the damage text has already
    // been copied out of it.
    zip_fclose(file);
    if (!damage.empty()) {
        // A handle that met damage is not trusted again.
        zip_discard(archive);
        return fail(damage);
    }
    giveBack(archive);
    return bytes;
}

}  // namespace engine

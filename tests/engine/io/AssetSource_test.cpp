/*
 * Checks that assets are found and read alike whether they lie in a folder or in a zip, and that
 * bad archives and names leading out of the tree are refused. The BothSources cases write one tree
 * in both forms and look names up through FileUtils, which tries its search paths over the
 * installed source. The ZipAssetSource cases build small archives, change chosen bytes and look at
 * whether opening or reading fails, and with what message. The last case reads from several
 * threads while another one swaps the source and the search paths.
 */
#include "engine/io/AssetSource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/io/internal/ZipAssetSource.h"
#include "tests/engine/io/TempFolder.h"
#include "tools/assetzip/ZipWriter.h"

namespace fs = std::filesystem;
using assetzip::Member;

namespace {

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }
std::string textOf(const std::vector<uint8_t>& b) { return {b.begin(), b.end()}; }

// Makes the folders on the way and writes in binary mode, so the bytes land unchanged. The stream
// is a temporary that closes at the end of the statement, so the file is complete on return.
void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A file that can't be opened gives an empty vector, not an error.
std::vector<uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The writer works on a path, so the archive takes a detour through a temporary folder. Failure is
// reported with ADD_FAILURE because the ASSERT macros can't be used in a function that returns a
// value.
std::vector<uint8_t> zipBytes(const std::vector<Member>& members) {
    TempFolder temp;
    const std::string path = (temp.path() / "z.zip").string();
    std::string error;
    if (!assetzip::writeZip(path, members, error)) ADD_FAILURE() << error;
    return readFile(path);
}

// Where a member's data starts: after its local header (30 bytes, the name and the extra field).
size_t dataOffsetOf(const std::vector<uint8_t>& zip, const std::string& name) {
    // Scans for the local header signature and leaves room for the fixed 30 bytes, so the length
    // fields read below stay within the archive.
    for (size_t i = 0; i + 30 < zip.size(); ++i) {
        if (zip[i] == 'P' && zip[i + 1] == 'K' && zip[i + 2] == 3 && zip[i + 3] == 4) {
            // Both lengths are two-byte little-endian fields, the name's at byte 26 and the extra
            // field's at byte 28.
            const size_t nameLength = zip[i + 26] | (zip[i + 27] << 8);
            const size_t extraLength = zip[i + 28] | (zip[i + 29] << 8);
            if (std::string(zip.begin() + long(i) + 30, zip.begin() + long(i + 30 + nameLength)) == name)
                return i + 30 + nameLength + extraLength;
        }
    }
    // The test is marked as failed, but the caller carries on with offset 0.
    ADD_FAILURE() << "no member " << name;
    return 0;
}

// The same small tree as a folder and as a zip laid out like an APK, with a file beside the tree that
// no name may reach.
class BothSources : public testing::Test {
protected:
    void SetUp() override {
        // Each text tells where it came from, so a wrong lookup shows in the content. both.png
        // exists in two search folders to test their order, and medium/folder.png is a folder with
        // a file's name.
        const std::map<std::string, std::string> tree = {
            {"medium/both.png", "medium"},     {"small/both.png", "small"}, {"small/only_small.png", "only small"},
            {"root_only.txt", "root"},         {"fonts/main.fnt", "font"},  {"empty.bin", ""},
            {"medium/folder.png/inside", "x"},
        };
        std::vector<Member> members;
        for (const auto& [name, text] : tree) {
            writeFile(temp.path() / "assets" / name, bytesOf(text));
            members.push_back({"assets/" + name, bytesOf(text), name.find(".png") == std::string::npos});
        }
        writeFile(temp.path() / "outside.txt", bytesOf("secret"));
        // Sits beside assets/ in the zip just as it does on disk, so one list of names can probe
        // both.
        members.push_back({"outside.txt", bytesOf("secret"), true});
        zipPath = (temp.path() / "assets.zip").string();
        std::string error;
        // Stops a test before its body when there is no archive to work with.
        ASSERT_TRUE(assetzip::writeZip(zipPath, members, error)) << error;
    }

    // A file utility over the source at location, searching medium then small.
    std::unique_ptr<engine::FileUtils> over(const std::string& location) {
        std::string error;
        auto source = engine::openAssetSource(location, error);
        // Only records the failure, since a function with a return value can't use ASSERT; the
        // message says why the location wouldn't open.
        EXPECT_TRUE(source) << error;
        auto files = std::make_unique<engine::FileUtils>();
        files->setAssetSource(std::move(source));
        files->setSearchPaths({"medium", "small"});
        return files;
    }
    // The folder comes first and the zip second; one test picks the folder by index 0.
    std::vector<std::string> locations() const { return {(temp.path() / "assets").string(), zipPath}; }

    TempFolder temp;
    std::string zipPath;
};

TEST_F(BothSources, NamesResolveTheSameOverAFolderAndAZip) {
    struct Case {
        const char* name;
        std::optional<std::string> content;  // nullopt: not found
    };
    // Names are tried under medium, then small, then at the root itself, which is how
    // root_only.txt and small/both.png are found. Dots may wander within the tree, as in
    // ./fonts/../root_only.txt, but a path that leaves it is not found.
    const Case cases[] = {
        {"both.png", "medium"},
        {"only_small.png", "only small"},
        {"root_only.txt", "root"},
        {"fonts/main.fnt", "font"},
        {"./fonts/../root_only.txt", "root"},
        {"small/both.png", "small"},
        {"empty.bin", ""},
        {"missing.png", std::nullopt},
        {"", std::nullopt},
        {"folder.png", std::nullopt},  // a folder is not a file
        {"fonts", std::nullopt},
        {"../outside.txt", std::nullopt},
        {"fonts/../../outside.txt", std::nullopt},
        {"medium/../../outside.txt", std::nullopt},
        {"outside.txt", std::nullopt},  // in the zip, but not under assets/
    };
    for (const std::string& location : locations()) {
        auto files = over(location);
        for (const Case& c : cases) {
            SCOPED_TRACE(location + " : " + c.name);
            std::string error;
            const auto bytes = files->getDataFromFile(c.name, &error);
            // The existence check and the read must agree for each name.
            EXPECT_EQ(files->isFileExist(c.name), c.content.has_value());
            // Tests the optional, not the text: empty.bin exists with no bytes, which differs from
            // not being found.
            if (c.content) {
                ASSERT_TRUE(bytes) << error;
                EXPECT_EQ(textOf(*bytes), *c.content);
            } else {
                EXPECT_FALSE(bytes);
                EXPECT_NE(error.find("not found"), std::string::npos) << error;
            }
        }
        // Search paths that climb out are refused, as such names are.
        files->setSearchPaths({"../assets/medium", "small"});
        // The first path would lead back to a real folder holding both.png, yet it is skipped for
        // climbing out on the way, so small answers.
        EXPECT_EQ(files->getStringFromFile("both.png"), "small");
    }
}

TEST_F(BothSources, OnlyAFolderGivesPathsAndAbsoluteSearchPathsStayOnDisk) {
    auto folder = over(locations()[0]);
    auto zip = over(zipPath);
    EXPECT_EQ(folder->fullPathForFilename("both.png"), (temp.path() / "assets/medium/both.png").string());
    // A member of an archive has no path of its own on disk, so the answer is empty even though
    // the file can be read.
    EXPECT_EQ(zip->fullPathForFilename("both.png"), "");
    EXPECT_EQ(zip->assetRoot(), "");
    EXPECT_NE(zip->find("both.png")->describe().find("assets.zip"), std::string::npos);

    writeFile(temp.path() / "elsewhere/both.png", bytesOf("elsewhere"));
    // An absolute search path is looked up on disk even while the zip is installed, and here it
    // goes before the others.
    zip->addSearchPath((temp.path() / "elsewhere").string(), /*inFront=*/true);
    EXPECT_EQ(zip->getStringFromFile("both.png"), "elsewhere");
    // This name isn't in the added folder, so the search moves on to the paths inside the zip.
    EXPECT_EQ(zip->getStringFromFile("only_small.png"), "only small");
}

TEST_F(BothSources, AFoundFileKeepsReadingItsOwnSource) {
    auto files = over(zipPath);
    const std::optional<engine::AssetFile> found = files->find("both.png");
    ASSERT_TRUE(found);
    // Swaps the installed source for a folder that doesn't exist. The handle found earlier must
    // not notice.
    files->setAssetRoot((temp.path() / "nowhere").string());
    files->setSearchPaths({});
    // Shows that the swap took effect, so the read below can't be served by the current source.
    EXPECT_FALSE(files->isFileExist("both.png"));
    const auto again = found->read();
    ASSERT_TRUE(again);
    EXPECT_EQ(textOf(*again), "medium");
}

TEST_F(BothSources, APackedFolderReadsBackByteForByte) {
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(7);
    // Random bytes barely compress, and 300000 of them make this member far larger than the small
    // texts beside it.
    std::vector<uint8_t> noise(300000);
    for (auto& b : noise) b = uint8_t(random());
    writeFile(temp.path() / "assets/medium/noise.png", noise);
    std::string error;
    const auto members = assetzip::membersOfFolder((temp.path() / "assets").string(), "assets/", error);
    ASSERT_TRUE(members) << error;
    ASSERT_EQ(members->front().name, "assets/empty.bin");  // sorted
    const std::string packed = (temp.path() / "packed.zip").string();
    ASSERT_TRUE(assetzip::writeZip(packed, *members, error)) << error;
    const auto first = readFile(packed);
    ASSERT_TRUE(assetzip::writeZip(packed, *members, error)) << error;
    // Writing the same members twice must give identical archives, down to the last byte.
    EXPECT_EQ(readFile(packed), first);

    auto source = engine::ZipAssetSource::open(packed, error);
    ASSERT_TRUE(source) << error;
    EXPECT_EQ(source->entryCount(), members->size());
    for (const Member& m : *members) {
        // Drops the seven characters of "assets/", because the source takes names relative to that
        // folder.
        const auto bytes = source->read(m.name.substr(7), &error);
        ASSERT_TRUE(bytes) << error;
        EXPECT_EQ(*bytes, m.bytes) << m.name;
    }
}

TEST(ZipAssetSource, UnusableArchivesAreRefusedAtOpen) {
    const std::vector<uint8_t> good = zipBytes(
        {{"assets/a.txt", bytesOf("hello hello hello"), true}, {"assets/b.png", bytesOf("pixels"), false}});
    // Keeps the first n bytes, as an unfinished copy would.
    auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + long(n)); };
    // Overwrites bytes in place, so the offsets after them stay right and the patched field is the
    // one thing wrong. The patch must fit within the archive.
    auto patched = [&](size_t at, std::string_view with) {
        std::vector<uint8_t> out = good;
        std::copy(with.begin(), with.end(), out.begin() + long(at));
        return out;
    };
    std::vector<uint8_t> noise(600);
    std::mt19937 random(3);
    for (auto& b : noise) b = uint8_t(random());
    // The archive ends with a 22-byte record that holds the central directory's offset at byte 16,
    // six bytes from the end. Two of the four bytes are enough while the archive is under 64 KiB.
    const size_t centralDirectory = size_t(good[good.size() - 6] | (good[good.size() - 5] << 8));

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* mentions;
    };
    // The first local header starts at 0 and its name at 30, so the patch there makes it differ
    // from the central directory's copy. "assetsx/b" shows that a matching prefix is not enough
    // without the slash. An empty file is reported as lacking the folder, not as a broken zip.
    const Case cases[] = {
        {"random bytes", noise, "cannot open zip"},
        {"an empty file", {}, "no assets/ folder"},
        {"cut in half", cut(good.size() / 2), "cannot open zip"},
        {"last byte missing", cut(good.size() - 1), "cannot open zip"},
        {"end record missing", cut(good.size() - 22), "cannot open zip"},
        {"central directory damaged", patched(centralDirectory, "XXXX"), "cannot open zip"},
        {"a local header that disagrees", patched(30, "zzzzzz"), "cannot open zip"},
        {"no assets folder", zipBytes({{"res/a.txt", bytesOf("a"), true}, {"assetsx/b", bytesOf("b"), true}}),
         "no assets/ folder"},
    };
    TempFolder temp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = temp.path() / "bad.apk";
        writeFile(path, c.bytes);
        std::string error;
        // Each case goes through both ways in, by path here and from memory below, and both must
        // give the same kind of message.
        EXPECT_FALSE(engine::openAssetSource(path.string(), error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_NE(error.find("bad.apk"), std::string::npos) << error;
        // Without this the next check could pass on the message left by the first attempt.
        error.clear();
        EXPECT_FALSE(engine::ZipAssetSource::openBytes(c.bytes, "bytes", error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(engine::openAssetSource("", error));
    EXPECT_NE(error.find("no asset location"), std::string::npos);
    EXPECT_FALSE(engine::openAssetSource((temp.path() / "absent.zip").string(), error));
    EXPECT_NE(error.find("absent.zip"), std::string::npos);
}

TEST(ZipAssetSource, ADamagedMemberFailsWhenReadAndTheOthersStillRead) {
    const std::string text(4000, 'a');
    std::vector<uint8_t> zip = zipBytes({{"assets/deflated.txt", bytesOf(text), true},
                                         {"assets/stored.png", bytesOf("stored pixels"), false},
                                         {"assets/fine.txt", bytesOf("fine"), true}});
    // XOR with a nonzero value is certain to change the byte. This one lies inside the compressed
    // data, past the header, so the archive's structure stays intact.
    zip[dataOffsetOf(zip, "assets/deflated.txt") + 2] ^= 0x55;
    // Changes a byte of the content itself. The length stays right, so it takes the checksum to
    // notice.
    zip[dataOffsetOf(zip, "assets/stored.png") + 3] ^= 0x55;
    std::string error;
    auto source = engine::ZipAssetSource::openBytes(zip, "damaged.zip", error);
    // Opening succeeds, because damage within a member's data concerns that member alone.
    ASSERT_TRUE(source) << error;
    for (const char* name : {"deflated.txt", "stored.png"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(source->contains(name));
        error.clear();
        EXPECT_FALSE(source->read(name, &error));
        // The failure must not look like a missing file: the member is there, and the message
        // names it.
        EXPECT_EQ(error.find("not found"), std::string::npos) << error;
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
    EXPECT_EQ(source->read("fine.txt"), bytesOf("fine"));
}

TEST(ZipAssetSource, MembersOutsideTheTreeOrOddlyNamedAreUnreachable) {
    std::string error;
    auto source = engine::ZipAssetSource::openBytes(zipBytes({
                                                        {"assets/../secret.txt", bytesOf("secret"), true},
                                                        {"assets//double.txt", bytesOf("double"), true},
                                                        {"assets/./dot.txt", bytesOf("dot"), true},
                                                        {"/assets/absolute.txt", bytesOf("absolute"), true},
                                                        {"assets/folder/", {}, false},
                                                        {"assets/ok.txt", bytesOf("ok"), true},
                                                    }),
                                                    "odd.zip", error);
    // Odd names don't spoil the archive; they merely can't be reached, while ok.txt can.
    ASSERT_TRUE(source) << error;
    engine::FileUtils files;
    files.setAssetSource(std::move(source));
    // Tries each member both as it is stored and in the shorter form a cleaned-up path would take,
    // so neither spelling gets through.
    for (const char* name :
         {"secret.txt", "../secret.txt", "double.txt", "/double.txt", "dot.txt", "absolute.txt", "folder", "folder/"})
        EXPECT_FALSE(files.isFileExist(name)) << name;
    EXPECT_EQ(files.getStringFromFile("ok.txt"), "ok");
    // Asks the source directly, without the name handling in FileUtils, so the source has to
    // refuse these names by itself.
    EXPECT_FALSE(files.assetSource()->contains("../secret.txt"));
    EXPECT_FALSE(files.assetSource()->contains("./dot.txt"));

    // Two members of one name leave it open which is meant: such an archive is refused. (They cannot
    // be written; the second's name is made equal to the first's afterwards.)
    std::vector<uint8_t> twice = zipBytes(
        {{"assets/ok.txt", bytesOf("first"), true}, {"assets/oK.txt", bytesOf("second"), true}});
    // The name is 13 characters long with the K at index 8. The scan goes over the whole archive,
    // so the local header and the central directory are changed alike and still agree with each
    // other.
    for (size_t i = 0; i + 13 <= twice.size(); ++i)
        if (std::string_view(reinterpret_cast<const char*>(&twice[i]), 13) == "assets/oK.txt") twice[i + 8] = 'k';
    EXPECT_FALSE(engine::ZipAssetSource::openBytes(twice, "twice.zip", error));
    EXPECT_NE(error.find("twice.zip"), std::string::npos);
}

TEST(ZipAssetSource, ClaimsOfHugeMembersAreNotBelieved) {
    const std::string big(1 << 16, 'z');
    std::vector<uint8_t> zip = zipBytes({{"assets/big.txt", bytesOf(big), true}});
    // Two gigabytes, claimed alike by the local header and the central directory's record.
    const size_t central = size_t(zip[zip.size() - 6] | (zip[zip.size() - 5] << 8));
    // The unpacked size is at byte 22 of a local header, the first of which starts the file, and
    // at byte 24 of a central directory record. Both get ff ff ff 7f, little-endian for
    // 0x7fffffff, or 2147483647 bytes.
    for (size_t at : {size_t(22), central + 24}) {
        zip[at] = zip[at + 1] = zip[at + 2] = 0xff;
        zip[at + 3] = 0x7f;
    }
    std::string error;
    auto source = engine::ZipAssetSource::openBytes(zip, "bomb.zip", error);
    // The claim alone doesn't stop the archive from opening; the refusal comes when the member is
    // read.
    ASSERT_TRUE(source) << error;
    EXPECT_FALSE(source->read("big.txt", &error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
}

// The streaming worker reads while the main thread does; the installed source may even change meanwhile.
TEST(ZipAssetSource, ConcurrentReadersEachGetWholeEntries) {
    std::mt19937 random(11);
    std::vector<Member> members;
    for (int i = 0; i < 24; ++i) {
        // Sizes run from 1000 to 116000 bytes, so reads take different lengths of time and overlap
        // in changing ways.
        std::vector<uint8_t> bytes(size_t(1000 + 5000 * i));
        for (auto& b : bytes) b = uint8_t(random() % (i % 2 ? 256 : 4));  // some compress, some do not
        members.push_back({"assets/f" + std::to_string(i) + ".bin", std::move(bytes), i % 3 != 0});
    }
    TempFolder temp;
    const std::string path = (temp.path() / "many.zip").string();
    std::string error;
    ASSERT_TRUE(assetzip::writeZip(path, members, error)) << error;
    // Shared, because the test, the file utility and reads under way may hold the source at the
    // same time.
    std::shared_ptr<const engine::AssetSource> zip = engine::openAssetSource(path, error);
    ASSERT_TRUE(zip) << error;
    engine::FileUtils files;
    files.setAssetSource(zip);

    // Readers count mismatches here, and the main thread checks the total once they are done.
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 6; ++t) {
        // t is captured by value because the loop moves on while the thread runs. The rest is by
        // reference, which holds since the threads are joined before those locals go away.
        readers.emplace_back([&, t] {
            for (int round = 0; round < 60; ++round) {
                // Each reader starts at a different member and steps through them; 60 rounds over
                // 24 members take each reader through the whole list at least twice.
                const Member& m = members[size_t(t * 7 + round) % members.size()];
                const auto bytes = files.getDataFromFile(m.name.substr(7));
                // Compares whole contents, so a short read or bytes mixed in from another entry
                // count as wrong, just as a failed lookup does.
                if (!bytes || *bytes != m.bytes) ++wrong;
            }
        });
    }
    std::thread swapper([&] {
        for (int i = 0; i < 50; ++i) {
            // Installs the same archive again, so the right answer never changes while the source
            // is being replaced under the readers.
            files.setAssetSource(zip);
            // No member lies under "none", so lookups made meanwhile must still find their file at
            // the root.
            files.setSearchPaths({i % 2 ? "none" : ""});
        }
    });
    // The threads must have finished before the counter is read and before the locals they use are
    // destroyed.
    for (auto& r : readers) r.join();
    swapper.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace

// Zip packaging: the empty archive byte for byte, files added at the root,
// one file alone, and items copied between folders and archives.
#include "TempFolder.h"

#include "CuixPackaging.h"
#include "ZipArchive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>

namespace {

using namespace sorvan::plugin;
namespace fs = std::filesystem;

// Packs, replaces and copies files in a temporary folder and reads each resulting archive back as
// an ordered list of name and content pairs, so one comparison covers names, contents, order and
// repeats. Some tests go through functions that take paths, others through ZipWithEntries, which
// works on archive bytes in memory. Archives that a writer would not produce are made by patching
// names in the bytes of a good one.
class CuixPackaging : public ::testing::Test {
protected:
    std::u16string path(const std::string& name) const { return (folder / name).u16string(); }
    // Creates the parent folders, so names such as in/one.txt work, and replaces an existing file.
    // The stream is a temporary that closes at the end of the statement, so the bytes are written
    // before the next call reads them.
    void write(const std::string& name, const std::string& bytes) const {
        fs::create_directories((folder / name).parent_path());
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    // Name and content of every entry of an archive in the folder.
    std::vector<std::pair<std::string, std::string>> entries(const std::string& name) const {
        std::vector<std::pair<std::string, std::string>> out;
        const auto read = ReadZipEntries(readBytes(folder / name));
        // An ASSERT cannot stand in a function that returns a value. An unreadable archive is
        // therefore reported here and goes on as an empty list.
        EXPECT_TRUE(read) << name;
        for (const ZipEntry& entry : read.value_or(std::vector<ZipEntry>{})) {
            out.emplace_back(entry.name, entry.bytes);
        }
        return out;
    }
    using Entries = std::vector<std::pair<std::string, std::string>>;

    TempFolder folder;
};

TEST_F(CuixPackaging, EmptyZipIsTheEndRecordAlone) {
    // Longer than the 22 bytes of an empty archive, so a file that was not cut short would show
    // its old tail.
    write("a.zip", "something longer than twenty-two bytes");
    CreateEmptyZip(path("a.zip"));
    // 4 bytes of signature and 18 zero bytes make the 22 bytes of the end record: no entries, no
    // directory and no comment.
    EXPECT_EQ(readBytes(folder / "a.zip"), std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    EXPECT_EQ(entries("a.zip"), Entries{});
    // The parent folder is missing: the call must neither create it nor fail loudly.
    CreateEmptyZip(path("missing/a.zip"));
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

TEST_F(CuixPackaging, FilesAddedAtTheRootReplaceTheirNamesakes) {
    write("in/one.txt", "1");
    write("in/two.txt", "2");
    // p.zip does not exist yet and is created by the call. The missing none.txt is skipped without
    // stopping two.txt, and the folder in/ is not part of the entry names.
    AddFilesToZip({path("in/one.txt"), path("in/none.txt"), path("in/two.txt")}, path("p.zip"));
    EXPECT_EQ(entries("p.zip"), (Entries{{"one.txt", "1"}, {"two.txt", "2"}}));
    write("other/one.txt", "new");
    // The namesake is matched by file name alone, though it comes from another folder, and the new
    // content keeps the first place.
    AddFilesToZip({path("other/one.txt")}, path("p.zip"));
    EXPECT_EQ(entries("p.zip"), (Entries{{"one.txt", "new"}, {"two.txt", "2"}}));

    write("bad.zip", "no archive");
    AddFilesToZip({path("in/one.txt")}, path("bad.zip"));
    EXPECT_EQ(readBytes(folder / "bad.zip"), "no archive") << "left as it was";

    // Unlike AddFilesToZip this starts the archive afresh, so one.txt is gone.
    ZipSingleFile(path("in/two.txt"), path("p.zip"));
    EXPECT_EQ(entries("p.zip"), (Entries{{"two.txt", "2"}}));
}

// Bytes as a button image holds them: the PNG signature, then bytes that do
// not compress, `size` in all.
std::string imageBytes(std::size_t size, unsigned seed) {
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    // The sequence of mt19937 is laid down by the standard, so a seed gives the same bytes on
    // every run and platform.
    std::mt19937 random(seed);
    while (bytes.size() < size) {
        bytes += char(random() & 0xFF);
    }
    // Matters only for sizes below 8, where it cuts the signature; otherwise the loop stops at
    // exactly size bytes.
    bytes.resize(size);
    return bytes;
}

TEST_F(CuixPackaging, TemplateImagesOfEverySizeStayBesideTheParts) {
    Entries images;
    std::vector<ZipEntry> imageEntries;
    // The last size is 2 * 1,048,576 = 2,097,152 bytes; it and 300,000 lie beyond what 16 bits can
    // count. The size is also the seed, so no two images share their random bytes.
    for (const std::size_t size : {50u, 51u, 4096u, 300'000u, 2u << 20}) {
        images.emplace_back("SRN_" + std::to_string(size) + "_light.png", imageBytes(size, size));
        imageEntries.push_back({images.back().first, images.back().second});
    }
    const std::optional<std::string> made = ZipWithEntries(EmptyZipBytes(), imageEntries);
    ASSERT_TRUE(made);
    const std::string data = std::string(SORVAN_PLUGIN_TEST_DATA) + "/cuix/";
    const Entries zip64Images = {{"SRN_1_light.png", readBytes(data + "SRN_1_light.png")},
                                 {"SRN_16_light.png", readBytes(data + "SRN_16_light.png")}};
    Entries replacedImages = images;
    // Index 2 is the image of 4096 bytes. It shrinks to 9, and the larger images behind it must
    // still read back whole.
    replacedImages[2].second = "new image";
    // The expected list leaves out the common parts, which the loop appends for every case.
    const struct {
        const char* name;
        std::string archive;
        std::vector<ZipEntry> added;
        Entries expected;
    } cases[] = {
        {"images of 50 B to 2 MiB", *made, {}, images},
        {"an image in the middle replaced",
         *made,
         {{images[2].first, "new image"}},
         replacedImages},
        {"a ZIP64 archive", readBytes(data + "zip64-template.cuix"), {}, zip64Images},
    };
    const std::vector<ZipEntry> parts = {{"WorkspaceRoot.cui", std::string(300, 'w')},
                                         {"[Content_Types].xml", "<Types/>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ZipEntry> added = c.added;
        // The replacement image goes in ahead of the parts, in the same call.
        added.insert(added.end(), parts.begin(), parts.end());
        const std::optional<std::string> package = ZipWithEntries(c.archive, added);
        ASSERT_TRUE(package);
        Entries expected = c.expected;
        for (const ZipEntry& entry : parts) {
            expected.emplace_back(entry.name, entry.bytes);
        }
        write("package.cuix", *package);
        EXPECT_EQ(entries("package.cuix"), expected);
    }
}

// A template that holds a part twice, or in another case, gives a package
// with each part name once: the new part where the first of them stood.
TEST_F(CuixPackaging, PartsStandOnceWhateverTheTemplateRepeats) {
    // Made with names of their own, then renamed in place: no writer makes
    // such an archive.
    const std::optional<std::string> made =
        ZipWithEntries(EmptyZipBytes(), {{"MenuGroup.cui", "old 1"},
                                         {"MenuGroup.cuj", "old 2"},
                                         {"MenuGroup.cuk", "old 3"},
                                         {"Images.txt", "kept"},
                                         {"Images.txu", "stale"}});
    ASSERT_TRUE(made);
    std::string repeated = *made;
    // Old and new names have equal length, 13 or 10 characters, because the archive stores name
    // lengths and offsets that a longer name would upset.
    for (const auto& [from, to] :
         {std::pair{"MenuGroup.cuj", "MenuGroup.cui"}, std::pair{"MenuGroup.cuk", "menugroup.CUI"},
          std::pair{"Images.txu", "images.TXT"}}) {
        // A name stands twice in an archive, in the entry's own header and in the directory at the
        // end. The search is case-sensitive and no new name contains the old one, so the loop
        // ends.
        for (auto at = repeated.find(from); at != std::string::npos; at = repeated.find(from)) {
            repeated.replace(at, std::strlen(from), to);
        }
    }
    write("template.cuix", repeated);
    // Makes sure the patched archive really holds the repeats and that the reader does not merge
    // them.
    ASSERT_EQ(entries("template.cuix").size(), 5u);
    // The two additions differ only in case and count as one part: the later one gives both
    // spelling and content. Images.txt is not added, yet its repeat goes too and the first one
    // stays.
    const std::optional<std::string> package =
        ZipWithEntries(repeated, {{"MENUGROUP.CUI", "first"}, {"MenuGroup.cui", "new"}});
    ASSERT_TRUE(package);
    write("package.cuix", *package);
    EXPECT_EQ(entries("package.cuix"), (Entries{{"MenuGroup.cui", "new"}, {"Images.txt", "kept"}}));
}

TEST_F(CuixPackaging, ItemsCopiedBetweenFoldersAndArchives) {
    write("src/a.txt", "a");
    write("src/sub/b.txt", "not an item");
    CreateEmptyZip(path("target.zip"));
    // From a folder only the files directly in it are items; src/sub is not entered.
    CopyPackageItems(path("src"), path("target.zip"));
    EXPECT_EQ(entries("target.zip"), (Entries{{"a.txt", "a"}}));

    // An archive's entries go into a folder, none outside it.
    AddFilesToZip({path("src/a.txt")}, path("evil.zip"));
    std::string evil = readBytes(folder / "evil.zip");
    // Both positions are found before the loop body runs: the first is in the entry's header, the
    // last in the directory. The new name has the same 5 characters in length, so nothing moves.
    for (const std::string::size_type at : {evil.find("a.txt"), evil.rfind("a.txt")}) {
        evil.replace(at, 5, "../x1");
    }
    write("evil.zip", evil);
    // The reader hands the name on unchanged, so it is the copying that has to keep the entry out.
    ASSERT_EQ(entries("evil.zip"), (Entries{{"../x1", "a"}}));
    fs::create_directories(folder / "out");
    CopyPackageItems(path("target.zip"), path("out"));
    CopyPackageItems(path("evil.zip"), path("out"));
    EXPECT_EQ(readBytes(folder / "out/a.txt"), "a");
    // From out, the name ../x1 would land here, one folder up.
    EXPECT_FALSE(fs::exists(folder / "x1"));
    EXPECT_FALSE(fs::exists(folder / "out/../x1"));

    CopyPackageItems(path("none"), path("out"));
    // A target archive that does not exist is not created, whereas AddFilesToZip makes one.
    CopyPackageItems(path("src"), path("none.zip"));
    EXPECT_FALSE(fs::exists(folder / "none.zip"));
}

} // namespace

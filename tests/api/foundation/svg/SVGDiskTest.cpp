/*
 * Exercises the two-level image cache: a stored drawing is held in memory while its bytes are
 * written to a file named by its key, and later reads come from that file and are then remembered.
 * Writes finish in the background, so tests call waitForPendingWrites before they look at files or
 * at what memory still holds. Each test works in a temporary folder of its own.
 */
#include "foundation/svg/SVGDisk.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quantelo {
namespace {

namespace fs = std::filesystem;

const char* kDiskLogo = R"(<svg viewBox="0 0 24 24"><circle cx="12" cy="12" r="10"/></svg>)";

TEST(SVGDiskTest, CacheKeysAreTheSha256OfTheAddressText) {
    // SHA-256 of the empty text and of "abc".
    EXPECT_EQ(SVGDisk::cacheKey(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(SVGDisk::cacheKey("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(SVGDisk::cacheKey("https://x.test/A.svg"), SVGDisk::cacheKey("https://x.test/A.svg"));
    // The hash covers the text as it stands, so addresses that differ only in case get separate
    // entries.
    EXPECT_NE(SVGDisk::cacheKey("https://x.test/A.svg"), SVGDisk::cacheKey("https://x.test/a.svg"));
}

TEST(SVGDiskTest, AStoredImageIsServedFromMemoryThenFromItsFile) {
    auto folder = test::makeTempDir("svgdisk");
    SVGDisk disk((folder / "cache").string());
    EXPECT_TRUE(fs::is_directory(folder / "cache"));
    std::string key = *SVGDisk::cacheKey("http://127.0.0.1/logo.svg");
    SVGNodePtr node = svgNodeFromData(kDiskLogo);

    // Readable at once, from memory or (if the write was quick) from the file.
    disk.store(kDiskLogo, node, "other");
    SVGNodePtr atOnce = disk.node("other");
    ASSERT_NE(atOnce, nullptr);
    EXPECT_EQ(atOnce->source(), kDiskLogo);

    disk.store(kDiskLogo, node, key);
    SVGDisk::waitForPendingWrites();

    EXPECT_EQ(disk.memoryNode(key), nullptr); // written: memory entry dropped
    std::ifstream file(disk.path(key));
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, kDiskLogo);

    // Memory no longer has the entry, so this read has to parse the file and yields a new node.
    SVGNodePtr reread = disk.node(key);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->source(), kDiskLogo);
    EXPECT_EQ(disk.memoryNode(key), reread); // kept in memory from now on
    EXPECT_EQ(disk.node(key), reread);
}

TEST(SVGDiskTest, FilesWithoutAnExtentOrUnparsableReadAsNothing) {
    auto folder = test::makeTempDir("svgdisk");
    SVGDisk disk(folder.string());
    // This one parses but has neither a viewBox nor a size, whereas the next is not SVG at all.
    // Both read as null.
    std::ofstream(disk.path("flat")) << "<svg/>";
    std::ofstream(disk.path("junk")) << "<html>";
    EXPECT_EQ(disk.node("flat"), nullptr);
    EXPECT_EQ(disk.memoryNode("flat"), nullptr);
    EXPECT_EQ(disk.node("junk"), nullptr);
    EXPECT_EQ(disk.node("missing"), nullptr);
    EXPECT_EQ(disk.nodeForURL("http://127.0.0.1/missing.svg"), nullptr);
}

TEST(SVGDiskTest, AFailedWriteKeepsTheDrawingInMemory) {
    auto folder = test::makeTempDir("svgdisk");
    SVGDisk disk((folder / "cache").string());
    fs::remove_all(folder / "cache");
    // A plain file at the folder's path makes the write below it fail whatever the user's
    // permissions are.
    std::ofstream(folder / "cache") << "a file where the folder should be";
    SVGNodePtr node = svgNodeFromData(kDiskLogo);
    disk.storeForURL(kDiskLogo, node, "http://127.0.0.1/a.svg");
    SVGDisk::waitForPendingWrites();
    // The same pointer comes back, so the answer is the stored node and not a reparsed one.
    EXPECT_EQ(disk.nodeForURL("http://127.0.0.1/a.svg"), node);
}

TEST(SVGDiskTest, CleanUpDeletesFilesButKeepsMemory) {
    auto folder = test::makeTempDir("svgdisk");
    SVGDisk disk(folder.string());
    disk.cleanUp(); // empty folder: nothing happens
    SVGDisk missing((folder / "gone").string());
    // The constructor creates its folder, so it has to be removed again to test cleaning up a
    // missing one.
    fs::remove_all(folder / "gone");
    missing.cleanUp();

    SVGNodePtr node = svgNodeFromData(kDiskLogo);
    disk.store(kDiskLogo, node, "one");
    SVGDisk::waitForPendingWrites();
    // Reading the file puts the node back into memory, which is what lets "one" outlive the
    // clean-up. "two" is written straight to disk and never read before it, so it is lost.
    SVGNodePtr fromFile = disk.node("one");
    ASSERT_NE(fromFile, nullptr);
    std::ofstream(disk.path("two")) << kDiskLogo;

    disk.cleanUp();
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(disk.node("one"), fromFile);
    EXPECT_EQ(disk.node("two"), nullptr);
}

} // namespace
} // namespace quantelo

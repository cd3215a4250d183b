/*
 * Checks FileManager's file operations and the application's folder names against real files in a
 * temporary folder. The fixture points the data folder and the bundle at empty folders of its own
 * through scoped guards, and some tests put another guard on top to change the data folder for a
 * while. A refusal is recognised by its message on the captured standard output, and the files
 * left on disk show what was really done.
 */
#include "platform/FileManager.h"
#include "platform/AppFolders.h"
#include "platform/BundleResources.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace quantelo {
namespace {

namespace fs = std::filesystem;

// Makes missing parent folders first, so a test can name a nested file directly. The temporary
// stream closes at the end of its statement, so the text is written out when the call returns.
void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A data folder and an empty bundle of their own for each test.
class FileManagerTest : public ::testing::Test {
protected:
    // The order of the members counts: data and bundle are built from root, and the guards from
    // them. The guards are destroyed after TearDown, in reverse order.
    fs::path root = test::makeTempDir("file-manager");
    fs::path data = root / "data";
    fs::path bundle = root / "bundle";
    ScopedDataFolder dataGuard{data.string()};
    ScopedBundleResourceFolder bundleGuard{bundle};

    void SetUp() override {
        fs::create_directories(data);
        fs::create_directories(bundle);
    }
    void TearDown() override { fs::remove_all(root); }
};

TEST_F(FileManagerTest, FoldersHangUnderTheDataFolderAndAreEmptyWithoutIt) {
    EXPECT_EQ(generalPropertiesFolder(), data.string() + "/GeneralProperties/");
    EXPECT_EQ(userPropertiesFolder(), data.string() + "/UserProperties/");
    EXPECT_EQ(workspaceFolder(), data.string() + "/Workspace/");
    EXPECT_EQ(logsFolder(), data.string() + "/Logs/");
    // Stands over the fixture's guard to the end of the test: without a data folder the name is
    // empty, not /GeneralProperties/ at the root of the disk.
    ScopedDataFolder none{""};
    EXPECT_EQ(generalPropertiesFolder(), "");
}

TEST_F(FileManagerTest, CreateDirectoryMakesOneLevelOnly) {
    testing::internal::CaptureStdout();
    // The parent a is missing, so neither a nor a/b is made and a message is printed; rfind from 0
    // below tests how that message begins.
    FileManager::createDirectory((data / "a" / "b").string());
    const std::string missingParent = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(fs::exists(data / "a"));
    EXPECT_EQ(missingParent.rfind("Cannot copy file", 0), 0u) << missingParent;

    writeText(data / "file", "x");
    testing::internal::CaptureStdout();
    FileManager::createDirectory((data / "file").string());
    FileManager::createDirectory((data / "a").string());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(fs::is_regular_file(data / "file"));
    EXPECT_TRUE(fs::is_directory(data / "a"));
}

TEST_F(FileManagerTest, JsonExistsLooksInTheFactoryFolderThenTheBundle) {
    // An empty file is not valid JSON, but jsonExists asks only whether the file is there.
    writeText(data / "GeneralProperties" / "Empty.json", "");
    writeText(bundle / "FromBundle.json", "{}");
    EXPECT_TRUE(FileManager::jsonExists("Empty"));
    EXPECT_TRUE(FileManager::jsonExists("FromBundle"));
    EXPECT_FALSE(FileManager::jsonExists("Nowhere"));
}

TEST_F(FileManagerTest, RemoveFilesEmptiesTheFolderAndKeepsIt) {
    writeText(data / "Workspace" / "Chart(1).json", "{}");
    writeText(data / "Workspace" / "nested" / "deep" / "file.json", "{}");
    FileManager::removeFiles((data / "Workspace").string());
    EXPECT_TRUE(fs::is_directory(data / "Workspace"));
    EXPECT_TRUE(fs::is_empty(data / "Workspace"));

    testing::internal::CaptureStdout();
    // Missing paths inside the data folder are passed over without a message, unlike the refused
    // ones in the next test.
    FileManager::removeFiles((data / "missing").string());
    FileManager::removeFile((data / "missing.json").string());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(FileManagerTest, RemovalOutsideTheDataFolderIsRefused) {
    const fs::path victim = root / "victim";
    writeText(victim / "keep.txt", "x");
    writeText(data / "inside.json", "{}");
    fs::create_directory_symlink(victim, data / "link");

    struct Case {
        const char* what;
        std::string path;
        bool many; // removeFiles instead of removeFile
        std::string dataFolder;
    };
    // Climbing out with .. gives a path that begins with the data folder's own text, and the link
    // case one that lies in it by name. Both lead to victim, so comparing the texts of the paths
    // would not be enough.
    const Case cases[] = {
        {"a path outside", (victim / "keep.txt").string(), false, data.string()},
        {"a folder outside", victim.string(), true, data.string()},
        {"climbing out with ..", (data / ".." / "victim").string(), false, data.string()},
        {"emptying a folder above", (data / "..").string(), true, data.string()},
        {"through a link inside", (data / "link" / "keep.txt").string(), false, data.string()},
        {"the data folder itself", data.string(), false, data.string()},
        {"an empty data folder", (data / "inside.json").string(), false, ""},
        {"an empty data folder, emptying", data.string(), true, ""},
    };
    for (const Case& c : cases) {
        ScopedDataFolder folder{c.dataFolder};
        testing::internal::CaptureStdout();
        if (c.many) {
            FileManager::removeFiles(c.path);
        } else {
            FileManager::removeFile(c.path);
        }
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.rfind("Cannot remove file", 0), 0u) << c.what << ": " << out;
        EXPECT_TRUE(fs::exists(victim / "keep.txt")) << c.what;
        EXPECT_TRUE(fs::exists(data / "inside.json")) << c.what;
    }
    // The link itself lies inside: removing it leaves what it points at.
    FileManager::removeFile((data / "link").string());
    // symlink_status looks at the link itself; exists on the plain path would follow it to victim.
    EXPECT_FALSE(fs::exists(fs::symlink_status(data / "link")));
    EXPECT_TRUE(fs::exists(victim / "keep.txt"));
}

} // namespace
} // namespace quantelo

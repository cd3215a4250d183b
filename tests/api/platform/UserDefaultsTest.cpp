#include "platform/UserDefaults.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

namespace fs = std::filesystem;

class UserDefaultsTest : public ::testing::Test {
protected:
    fs::path folder = test::makeTempDir("defaults");
    std::string path = (folder / "Quantelo" / "defaults.json").string();
};

TEST_F(UserDefaultsTest, ValuesSurviveANewStore) {
    {
        UserDefaults defaults(path);
        EXPECT_TRUE(defaults.setBool(true, "flag"));
        EXPECT_TRUE(defaults.setString("text", "name"));
        EXPECT_TRUE(defaults.setInteger(-42, "count"));
        EXPECT_TRUE(defaults.setData(std::string("\x00\xFF\x10", 3), "blob"));
        EXPECT_TRUE(defaults.setData("", "empty"));
    }
    UserDefaults reread(path);
    EXPECT_TRUE(reread.boolForKey("flag"));
    EXPECT_EQ(reread.stringForKey("name"), "text");
    EXPECT_EQ(reread.integerForKey("count"), -42);
    EXPECT_EQ(reread.dataForKey("blob"), std::string("\x00\xFF\x10", 3));
    EXPECT_EQ(reread.dataForKey("empty"), std::string());
}

TEST_F(UserDefaultsTest, MissingKeysAndOtherTypesReadAsNothing) {
    UserDefaults defaults(path);
    defaults.setString("yes", "text");
    EXPECT_FALSE(defaults.boolForKey("missing"));
    EXPECT_FALSE(defaults.boolForKey("text"));
    EXPECT_EQ(defaults.integerForKey("text"), std::nullopt);
    EXPECT_EQ(defaults.dataForKey("text"), std::nullopt);
    EXPECT_EQ(defaults.stringForKey("missing"), std::nullopt);

    EXPECT_TRUE(defaults.removeObject("text"));
    EXPECT_FALSE(defaults.hasKey("text"));
    EXPECT_FALSE(UserDefaults(path).hasKey("text"));
}

TEST_F(UserDefaultsTest, TwoThreadsWritingLoseNothingAndLeaveNoTemporaryFiles) {
    {
        UserDefaults defaults(path);
        auto writer = [&defaults](const std::string& prefix) {
            for (int i = 0; i < 50; ++i) {
                defaults.setInteger(i, prefix + std::to_string(i));
            }
        };
        std::thread a(writer, "a");
        std::thread b(writer, "b");
        a.join();
        b.join();
    }
    UserDefaults reread(path);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(reread.integerForKey("a" + std::to_string(i)), i);
        EXPECT_EQ(reread.integerForKey("b" + std::to_string(i)), i);
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"defaults.json"});
}

TEST_F(UserDefaultsTest, ADamagedFileIsKeptAsideNotOverwritten) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "{ not json";
    UserDefaults defaults(path);
    EXPECT_FALSE(defaults.hasKey("anything"));
    defaults.setBool(true, "fresh");
    std::ifstream damaged(path + ".damaged");
    std::string text((std::istreambuf_iterator<char>(damaged)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "{ not json");
    EXPECT_TRUE(UserDefaults(path).boolForKey("fresh"));
}

TEST_F(UserDefaultsTest, AnUnwritableFolderKeepsTheValueForThisRun) {
    fs::path blocker = folder / "blocker";
    std::ofstream(blocker) << "a file where the folder should be";
    UserDefaults defaults((blocker / "defaults.json").string());
    EXPECT_FALSE(defaults.setBool(true, "flag"));
    EXPECT_TRUE(defaults.boolForKey("flag"));
}

} // namespace
} // namespace quantelo

// The stored data's inner version decides at launch whether the data folder is
// kept or emptied; only the data folder is ever touched.

#include "shell/InnerIDManager.h"

#include "ShellTestSupport.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <optional>

namespace quantelo {
namespace {

namespace fs = std::filesystem;

const std::string kWrittenUserInfo = "{\n    \"innerVersion\": 5\n}";

TEST(InnerIDManagerTest, AnOldMissingOrUnusableVersionEmptiesTheDataFolder) {
    struct Case {
        const char* name;
        std::optional<std::string> userInfo; // nothing: no file
        int version;
        bool wiped;
    };
    const Case cases[] = {
        {"no file", std::nullopt, -1, true},
        {"version 4", R"({"innerVersion": 4})", 4, true},
        {"version 5", R"({"innerVersion": 5})", 5, false},
        {"version 6", R"({"innerVersion": 6, "other": 1})", 6, false},
        {"empty object", "{}", -1, true},
        {"no innerVersion", R"({"other": 7})", -1, true},
        {"a text value", R"({"innerVersion": "5"})", -1, true},
        {"a fraction", R"({"innerVersion": 5.5})", -1, true},
        {"another value not an integer", R"({"innerVersion": 5, "flag": true})", -1, true},
        {"not JSON", R"({"innerVersion": )", -1, true},
        {"an array", "[5]", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ShellSandbox sandbox;
        const fs::path userInfo = sandbox.data() / "UserInfo.json";
        test::writeText(sandbox.data() / "Workspace" / "panel.json", "{}");
        test::writeText(sandbox.data() / "TimeZones.json", "[]");
        if (c.userInfo) {
            test::writeText(userInfo, *c.userInfo);
        }
        // Beside the data folder, never touched.
        test::writeText(sandbox.root() / "support" / "Other" / "keep.json", "{}");

        const int version = InnerIDManager::innerVersion();
        EXPECT_EQ(version, c.version);
        InnerIDManager::resetOutdatedData(version);

        EXPECT_EQ(fs::exists(sandbox.data() / "Workspace"), !c.wiped);
        EXPECT_EQ(fs::exists(sandbox.data() / "TimeZones.json"), !c.wiped);
        EXPECT_TRUE(fs::exists(sandbox.root() / "support" / "Other" / "keep.json"));
        EXPECT_EQ(test::readText(userInfo), c.wiped ? kWrittenUserInfo : *c.userInfo);
        EXPECT_EQ(InnerIDManager::innerVersion(), c.wiped ? 5 : c.version);
    }
}

TEST(InnerIDManagerTest, AMissingDataFolderIsCreatedWithItsParents) {
    test::ShellSandbox sandbox;
    ASSERT_FALSE(fs::exists(sandbox.data().parent_path()));
    InnerIDManager::resetOutdatedData(InnerIDManager::innerVersion());
    EXPECT_EQ(test::readText(sandbox.data() / "UserInfo.json"), kWrittenUserInfo);
}

TEST(InnerIDManagerTest, WithoutADataFolderNothingIsRemovedOrWritten) {
    test::ShellSandbox sandbox;
    const fs::path here = test::makeTempDir("quantelo-no-data-folder");
    test::writeText(here / "keep.json", "{}");
    const fs::path previous = fs::current_path();
    fs::current_path(here);
    {
        ScopedDataFolder none("");
        EXPECT_EQ(InnerIDManager::innerVersion(), -1);
        InnerIDManager::resetOutdatedData(-1);
    }
    fs::current_path(previous);
    EXPECT_TRUE(fs::exists(here / "keep.json"));
    EXPECT_FALSE(fs::exists(here / "UserInfo.json"));
    fs::remove_all(here);
}

} // namespace
} // namespace quantelo

// The stored data's inner version decides at launch whether the data folder is
// kept or emptied; only the data folder is ever touched.

#include "shell/InnerIDManager.h"

#include "ShellTestSupport.h"
#include "platform/FileTroubles.h"
#include "support/FileModesBind.h"
#include "support/TestPaths.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace quantelo {
namespace {

namespace fs = std::filesystem;

const std::string kWrittenUserInfo = "{\n    \"innerVersion\": 5\n}";

// Only a version read from the file as older empties the data folder; a
// missing or damaged file is replaced (a damaged one kept aside) and the
// workspace and settings beside it stay.
TEST(InnerIDManagerTest, OnlyAnOlderVersionEmptiesTheDataFolder) {
    struct Case {
        const char* name;
        std::optional<std::string> userInfo; // nothing: no file
        int version;
        bool wiped;
        bool replaced; // a fresh file, the old one (if any) kept aside
    };
    const Case cases[] = {
        {"no file", std::nullopt, -1, false, true},
        {"version 4", R"({"innerVersion": 4})", 4, true, false},
        {"version 0", R"({"innerVersion": 0})", 0, true, false},
        {"version 5", R"({"innerVersion": 5})", 5, false, false},
        {"version 6", R"({"innerVersion": 6, "other": 1})", 6, false, false},
        {"a negative version", R"({"innerVersion": -3})", -1, false, true},
        {"empty object", "{}", -1, false, true},
        {"no innerVersion", R"({"other": 7})", -1, false, true},
        {"a text value", R"({"innerVersion": "5"})", -1, false, true},
        {"a fraction", R"({"innerVersion": 5.5})", -1, false, true},
        {"another value not an integer", R"({"innerVersion": 5, "flag": true})", -1, false, true},
        {"truncated", R"({"innerVersion": )", -1, false, true},
        {"an empty file", "", -1, false, true},
        {"an array", "[5]", -1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ShellSandbox sandbox;
        const fs::path userInfo = sandbox.data() / "UserInfo.json";
        test::writeText(sandbox.data() / "Workspace" / "panel.json", "{}");
        test::writeText(sandbox.data() / "GeneralProperties" / "Settings.json", "{}");
        test::writeText(sandbox.data() / "TimeZones.json", "[]");
        if (c.userInfo) {
            test::writeText(userInfo, *c.userInfo);
        }
        // Beside the data folder, never touched.
        test::writeText(sandbox.root() / "support" / "Other" / "keep.json", "{}");

        const int version = InnerIDManager::innerVersion();
        EXPECT_EQ(version, c.version);
        InnerIDManager::resetOutdatedData(version);

        EXPECT_EQ(fs::exists(sandbox.data() / "Workspace" / "panel.json"), !c.wiped);
        EXPECT_EQ(fs::exists(sandbox.data() / "GeneralProperties" / "Settings.json"), !c.wiped);
        EXPECT_EQ(fs::exists(sandbox.data() / "TimeZones.json"), !c.wiped);
        EXPECT_TRUE(fs::exists(sandbox.root() / "support" / "Other" / "keep.json"));
        const bool written = c.wiped || c.replaced;
        EXPECT_EQ(test::readText(userInfo), written ? kWrittenUserInfo : *c.userInfo);
        const fs::path keptAside = sandbox.data() / "UserInfo.json.bad";
        EXPECT_EQ(fs::exists(keptAside), c.replaced && c.userInfo.has_value());
        if (c.replaced && c.userInfo) {
            EXPECT_EQ(test::readText(keptAside), *c.userInfo);
        }
        EXPECT_EQ(InnerIDManager::innerVersion(), written ? 5 : c.version);
    }
}

// Something at the file's path that cannot be read at all (here a folder)
// is set aside and told, and a fresh file takes its place; the data beside
// it stays.
TEST(InnerIDManagerTest, AnUnreadableFileIsSetAsideAndTold) {
    test::ShellSandbox sandbox;
    const fs::path userInfo = sandbox.data() / "UserInfo.json";
    fs::create_directories(userInfo / "inside");
    test::writeText(sandbox.data() / "Workspace" / "panel.json", "{}");
    std::vector<std::pair<FileTrouble, std::string>> heard;
    setFileTroubleListener(
        [&heard](FileTrouble trouble, const std::string& path) { heard.emplace_back(trouble, path); });
    testing::internal::CaptureStderr();
    const int version = InnerIDManager::innerVersion();
    const std::string errors = testing::internal::GetCapturedStderr();
    setFileTroubleListener(nullptr);
    EXPECT_EQ(version, -1);
    EXPECT_EQ(heard,
              (std::vector<std::pair<FileTrouble, std::string>>{{FileTrouble::notRead, userInfo.string()}}));
    EXPECT_NE(errors.find("### Cannot read: " + userInfo.string()), std::string::npos) << errors;
    EXPECT_TRUE(fs::is_directory(sandbox.data() / "UserInfo.json.bad" / "inside"));
    InnerIDManager::resetOutdatedData(version);
    EXPECT_EQ(test::readText(userInfo), kWrittenUserInfo);
    EXPECT_TRUE(fs::exists(sandbox.data() / "Workspace" / "panel.json"));
    EXPECT_EQ(InnerIDManager::innerVersion(), 5);
}

// A file that can be neither read nor moved aside (mode 000 in a folder of
// mode 0555, read by a process without the power to pass over modes: a child
// that gives it up, as root or as a user) is told once, at the first read: the
// later reads of the run, and the launch's reset, neither tell it again nor
// replace it.
TEST(InnerIDManagerTest, AFileThatCannotBeReadNorMovedIsToldOnceAndKept) {
    test::ShellSandbox sandbox;
    const fs::path userInfo = sandbox.data() / "UserInfo.json";
    test::writeText(userInfo, R"({"innerVersion": 5})");
    ::chmod(userInfo.c_str(), 0);
    ::chmod(sandbox.data().c_str(), 0555);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const test::FileModesBind modesBind;
        if (!modesBind.bound()) {
            _exit(10);
        }
        if (std::FILE* probe = std::fopen(userInfo.c_str(), "r"); probe != nullptr) {
            _exit(11); // the mode is overridden: nothing to see
        }
        int told = 0;
        setFileTroubleListener([&told, &userInfo](FileTrouble trouble, const std::string& path) {
            told += trouble == FileTrouble::notRead && path == userInfo.string() ? 1 : 0;
        });
        bool unreadable = true;
        for (int read = 0; read < 3; ++read) {
            unreadable = unreadable && InnerIDManager::innerVersion() == InnerIDManager::kUnreadable;
        }
        InnerIDManager::resetOutdatedData(InnerIDManager::kUnreadable);
        unreadable = unreadable && InnerIDManager::innerVersion() == InnerIDManager::kUnreadable;
        setFileTroubleListener(nullptr);
        _exit(!unreadable ? 12 : told == 1 ? 0 : 20 + std::min(told, 9));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ::chmod(sandbox.data().c_str(), 0755);
    ::chmod(userInfo.c_str(), 0644);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "12: a read found a version; 2N: told N times";
    EXPECT_EQ(test::readText(userInfo), R"({"innerVersion": 5})") << "kept where it is, unchanged";
    EXPECT_FALSE(fs::exists(sandbox.data() / "UserInfo.json.bad"));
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

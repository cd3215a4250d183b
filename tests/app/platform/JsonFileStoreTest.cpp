#include "platform/JsonFileStore.h"
#include "platform/AppFolders.h"
#include "platform/BundleResources.h"

#include "support/TestPaths.h"

#include <QSaveFile>

#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace quantelo {
namespace {

namespace fs = std::filesystem;

using StoredUserInfo = std::map<std::string, std::int64_t>;

std::string readStoredText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeStoredText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

class JsonFileStoreTest : public ::testing::Test {
protected:
    fs::path root = test::makeTempDir("json-store");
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

TEST_F(JsonFileStoreTest, SavesPrettyPrintedIntoAFolderItCreates) {
    const std::string folder = generalPropertiesFolder(); // ends in "/"
    ASSERT_TRUE(saveJsonFile(StoredUserInfo{{"innerVersion", 5}}, folder, "UserInfo"));
    const std::string text = readStoredText(data / "GeneralProperties" / "UserInfo.json");
    EXPECT_EQ(text, "{\n    \"innerVersion\": 5\n}");
    EXPECT_EQ(loadJsonFile<StoredUserInfo>({}, data.string() + "/GeneralProperties", "UserInfo"),
              (StoredUserInfo{{"innerVersion", 5}}));
}

TEST_F(JsonFileStoreTest, AFailedSaveLeavesTheOldFileWhole) {
    ASSERT_TRUE(saveJsonFile(StoredUserInfo{{"innerVersion", 5}}, data.string(), "UserInfo"));
    const std::string before = readStoredText(data / "UserInfo.json");

    // A value that cannot be encoded (a text that is not UTF-8).
    testing::internal::CaptureStdout();
    EXPECT_FALSE(
        saveJsonFile(std::map<std::string, std::string>{{"name", "\xff\xfe"}}, data.string(), "UserInfo"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "### Save failed\n");
    EXPECT_EQ(readStoredText(data / "UserInfo.json"), before);

    // A process that dies between writing and renaming never commits its save file.
    {
        QSaveFile interrupted(QString::fromStdString((data / "UserInfo.json").string()));
        ASSERT_TRUE(interrupted.open(QIODevice::WriteOnly));
        interrupted.write("{\"innerVersion\": ");
    }
    EXPECT_EQ(readStoredText(data / "UserInfo.json"), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1);
}

// The store's own write fails part way (the process may write no file larger
// than 4 KiB): what was there stays byte for byte, and no save file is left.
TEST_F(JsonFileStoreTest, AWriteThatFailsBeforeItsCommitLeavesTheOldFileWhole) {
    const std::string before = "{\n    \"innerVersion\": 5\n}";
    ASSERT_TRUE(writeJsonFile(before, data.string(), "Settings"));

    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &previous), 0);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = writeJsonFile("[" + std::string(200'000, '1') + "]", data.string(), "Settings");
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_FALSE(written);
    EXPECT_EQ(readStoredText(data / "Settings.json"), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1);
}

// Save files that a killed process left beside a file go when the file is
// first read; nothing else does.
TEST_F(JsonFileStoreTest, TheFirstReadOfAFileRemovesItsLeftOverSaveFiles) {
    writeStoredText(data / "Settings.json", R"({"innerVersion": 5})");
    for (const char* name : {"Settings.json.a1B2c3", "Settings.json.ZZZZZZ", "Settings.json.bad",
                             "Settings.json.a1B2c", "Settings.json.a1B2c3d", "Other.json.a1B2c3"}) {
        writeStoredText(data / name, "{");
    }
    EXPECT_EQ(loadJsonFile<StoredUserInfo>({}, data.string(), "Settings"),
              (StoredUserInfo{{"innerVersion", 5}}));
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(data)) {
        left.insert(entry.path().filename().string());
    }
    EXPECT_EQ(left, (std::set<std::string>{"Settings.json", "Settings.json.bad", "Settings.json.a1B2c",
                                           "Settings.json.a1B2c3d", "Other.json.a1B2c3"}));
}

TEST_F(JsonFileStoreTest, AMissingFileFallsBackToTheBundleAndABrokenOneDoesNot) {
    writeStoredText(bundle / "UserInfo.json", R"({"innerVersion": 7})");
    JsonFileRead<StoredUserInfo> fromBundle = readJsonFile<StoredUserInfo>({}, data.string(), "UserInfo");
    EXPECT_EQ(fromBundle.value, (StoredUserInfo{{"innerVersion", 7}}));
    EXPECT_TRUE(fromBundle.fromBundle);
    EXPECT_FALSE(fs::exists(data / "UserInfo.json")) << "loading creates no file";

    // An explicit path still uses the name for the fallback.
    EXPECT_EQ(loadJsonFile<StoredUserInfo>((root / "elsewhere.json").string(), data.string(), "UserInfo"),
              (StoredUserInfo{{"innerVersion", 7}}));

    struct Case {
        const char* what;
        const char* text;
    };
    for (const Case& c : {Case{"broken JSON", "{\"innerVersion\": "}, Case{"another type", "[1, 2]"},
                          Case{"a value of another type", R"({"innerVersion": "5"})"}}) {
        writeStoredText(data / "UserInfo.json", c.text);
        testing::internal::CaptureStdout();
        JsonFileRead<StoredUserInfo> read = readJsonFile<StoredUserInfo>({}, data.string(), "UserInfo");
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(read.value) << c.what;
        EXPECT_EQ(read.state, JsonFileState::undecodable) << c.what;
        EXPECT_EQ(out, "value Dictionary<String, Int>\n### DECODE FAILED 🤬 " + data.string() +
                           "/UserInfo.json\n")
            << c.what;
    }

    fs::remove(bundle / "UserInfo.json");
    fs::remove(data / "UserInfo.json");
    testing::internal::CaptureStdout();
    EXPECT_EQ(readJsonFile<StoredUserInfo>({}, data.string(), "UserInfo").state, JsonFileState::missing);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// A value type whose decoding walks the whole tree (as the recursive decoders
// of the property and workspace files do).
struct WholeTree {
    static constexpr std::string_view jsonTypeText = "WholeTree";
    nlohmann::json tree;
};
void from_json(const nlohmann::json& in, WholeTree& out) { out.tree = in; }

// `levels` arrays (or objects under "a") around a number.
std::string nested(int levels, bool objects) {
    std::string text;
    for (int i = 0; i < levels; ++i) {
        text += objects ? R"({"a": )" : "[";
    }
    text += "1";
    text.append(static_cast<std::size_t>(levels), objects ? '}' : ']');
    return text;
}

TEST_F(JsonFileStoreTest, AFileNestingDeeperThanTheLimitIsUndecodable) {
    struct Case {
        const char* what;
        std::string text;
        bool loads;
    };
    const Case cases[] = {
        {"as deep as allowed", nested(kMaxJsonDepth, true), true},
        {"one level more", nested(kMaxJsonDepth + 1, false), false},
        {"20,000 levels of objects", nested(20'000, true), false},
        {"a value 100,000 arrays deep",
         R"({"keyValueProperties": {"k": )" + nested(100'000, false) + R"(}, "keyObjectProperties": {}})",
         false},
        {"brackets inside texts do not count", R"({"a": ")" + std::string(200, '[') + R"("})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeStoredText(data / "Settings.json", c.text);
        testing::internal::CaptureStdout();
        const JsonFileRead<WholeTree> read = readJsonFile<WholeTree>({}, data.string(), "Settings");
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(read.value.has_value(), c.loads);
        EXPECT_EQ(read.state, c.loads ? JsonFileState::loaded : JsonFileState::undecodable);
        EXPECT_EQ(out, c.loads
                           ? ""
                           : "value WholeTree\n### DECODE FAILED 🤬 " + data.string() + "/Settings.json\n");
    }
    EXPECT_TRUE(jsonNestsWithin(nlohmann::json(5), 0));
    EXPECT_FALSE(jsonNestsWithin(nlohmann::json::array(), 0));
    EXPECT_TRUE(jsonNestsWithin(nlohmann::json::parse("[[], {}]"), 2));
    EXPECT_FALSE(jsonNestsWithin(nlohmann::json::parse("[[], {\"a\": [1]}]"), 2));
}

// Released from the leaves up: any document, however deep, ends as null
// without running out of stack.
TEST(ReleaseJson, AnyDocumentEndsAsNull) {
    const std::string cases[] = {
        "5",
        "[]",
        R"({"windowEncoders": [{"tools": [{"type": "LineDataCacheTool", "tool": {"array": [[1, 2.5]],
            "id": "DataCacheTool_1", "properties": {"keyValueProperties": {}, "keyObjectProperties": {}}}}]},
            "text", null, true]})",
        nested(kMaxJsonDepth, true),
        nested(kMaxJsonDepth + 1, false),
        nested(100'000, false),
        nested(100'000, true),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        nlohmann::json document = nlohmann::json::parse(text);
        releaseJson(document);
        EXPECT_TRUE(document.is_null());
    }
}

TEST_F(JsonFileStoreTest, TypeTextsFollowTheirValueTypes) {
    EXPECT_EQ((JsonTypeText<std::map<std::string, std::map<std::string, std::set<std::int64_t>>>>::text()),
              "Dictionary<String, Dictionary<String, Set<Int>>>");
    EXPECT_EQ(JsonTypeText<std::vector<std::int32_t>>::text(), "Array<Int32>");
}

TEST(BundleResources, TheApplicationFindsItsStringTables) {
    EXPECT_NE(bundleResourcePath("en.lproj/Localizable", "strings"), "");
    EXPECT_EQ(bundleResourcePath("en.lproj/NoSuchTable", "strings"), "");
}

} // namespace
} // namespace quantelo

#include "platform/JsonFileStore.h"
#include "platform/AppFolders.h"
#include "platform/BundleResources.h"
#include "platform/FileTroubles.h"

#include "support/FileModesBind.h"
#include "support/FileSizeLimit.h"
#include "support/HeardFileTroubles.h"
#include "support/TestPaths.h"

#include <QSaveFile>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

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

    const test::FileSizeSignalAsTheTerminalSetsIt signal;
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = writeJsonFile("[" + std::string(200'000, '1') + "]", data.string(), "Settings");
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(written);
    EXPECT_EQ(readStoredText(data / "Settings.json"), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1);
}

// What the store's listener heard, while a test runs.
using HeardTroubles = test::HeardFileTroubles;

// A disk that takes no more than a few bytes refuses the save, whether the
// text stays in the file's buffer until the commit (where a refused flush
// used to be committed as a short file) or goes to the disk on the way: the
// old file stays byte for byte, the error log and the listener hear of it,
// and the next save, on a disk with room again, writes.
TEST_F(JsonFileStoreTest, ASaveTheDiskRefusesLeavesTheOldFileAndIsReported) {
    const std::string before = "{\n    \"innerVersion\": 5\n}";
    const std::string path = (data / "Settings.json").string();
    struct Case {
        const char* what;
        rlim_t limit;
        std::size_t size;
    };
    for (const Case& c :
         {Case{"no room at all, a small text", 0, 40}, Case{"a text held in the buffer", 100, 8'000},
          Case{"a text larger than the buffer", 100, 200'000},
          Case{"one byte over the room", 1'000, 1'001}}) {
        ASSERT_TRUE(writeJsonFile(before, data.string(), "Settings"));
        HeardTroubles troubles;
        const std::string text = "\"" + std::string(c.size - 2, 'a') + "\"";
        test::PipedStandardError errorLog;
        bool written = true;
        {
            const test::FileSizeSignalAsTheTerminalSetsIt signal;
            test::FileSizeLimit full(c.limit);
            written = writeJsonFile(text, data.string(), "Settings");
        }
        const std::string errors = errorLog.text();
        EXPECT_FALSE(written) << c.what;
        EXPECT_EQ(readStoredText(path), before) << c.what;
        EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1) << c.what;
        // The system's own reason for the refusal.
        EXPECT_EQ(errors.rfind("### Save failed: " + path + ": " + std::strerror(EFBIG) + "\n", 0), 0u)
            << c.what << ": " << errors;
        EXPECT_EQ(troubles.heard,
                  (std::vector<std::pair<FileTrouble, std::string>>{{FileTrouble::notSaved, path}}))
            << c.what;

        // Room again: the same save goes through.
        EXPECT_TRUE(writeJsonFile(text, data.string(), "Settings")) << c.what;
        EXPECT_EQ(readStoredText(path), text) << c.what;
    }
    // Just within the room: written.
    ASSERT_TRUE(writeJsonFile(before, data.string(), "Settings"));
    {
        const test::FileSizeSignalAsTheTerminalSetsIt signal;
        test::FileSizeLimit room(1'000);
        EXPECT_TRUE(writeJsonFile("\"" + std::string(998, 'a') + "\"", data.string(), "Settings"));
    }
    EXPECT_EQ(fs::file_size(path), 1'000u);
}

// Each refused file stays unsaved until it is written: once on the list
// however often it is refused, with its latest reason; off it when a save of
// it goes through, when its folder is written whole (not a sibling folder
// whose name begins alike), or when the quit's try writes again the text it
// kept; the list is the run's, emptied by the next.
TEST_F(JsonFileStoreTest, ARefusedFileStaysUnsavedUntilItIsWritten) {
    forgetUnsavedFiles();
    const test::FileSizeSignalAsTheTerminalSetsIt signal;
    const std::string settings = (data / "Settings.json").string();
    const std::string panel = (data / "Workspace" / "Panel.json").string();
    const std::string sibling = (data / "Workspace.new" / "Panel.json").string();
    const auto paths = [] {
        std::vector<std::string> named;
        for (const SaveFailure& file : unsavedFiles()) {
            named.push_back(file.path + ": " + file.reason);
        }
        return named;
    };
    const auto refuse = [](const std::string& folder, const std::string& name) {
        const test::FileSizeLimit full(0);
        EXPECT_FALSE(writeJsonFile("\"refused\"", folder, name));
    };
    const std::string tooLarge = std::strerror(EFBIG);
    refuse(data.string(), "Settings");
    refuse((data / "Workspace").string(), "Panel");
    refuse((data / "Workspace.new").string(), "Panel");
    refuse(data.string(), "Settings");
    EXPECT_EQ(paths(), (std::vector<std::string>{settings + ": " + tooLarge, panel + ": " + tooLarge,
                                                 sibling + ": " + tooLarge}));

    reportFolderSaved((data / "Workspace").string());
    EXPECT_EQ(paths(), (std::vector<std::string>{settings + ": " + tooLarge, sibling + ": " + tooLarge}));

    // Written again with room: the text refused last reaches the file.
    writeUnsavedFilesAgain();
    EXPECT_EQ(readStoredText(settings), "\"refused\"");
    EXPECT_TRUE(paths().empty());

    refuse(data.string(), "Settings");
    EXPECT_TRUE(writeJsonFile("\"later\"", data.string(), "Settings"));
    EXPECT_TRUE(paths().empty()) << "a later save went through";
    writeUnsavedFilesAgain();
    EXPECT_EQ(readStoredText(settings), "\"later\"") << "no older text written over it";

    refuse(data.string(), "Settings");
    forgetUnsavedFiles();
    EXPECT_TRUE(paths().empty());
}

namespace {
// What the program's fdatasync answers, while a test sets it: the call
// fails with the errno; 0 leaves the system's own answer.
std::atomic<int> forcedSyncError{0};
} // namespace
} // namespace
} // namespace quantelo

// The store's sync reaches this definition before the C library's: the
// file system's answers a test cannot make (a file that cannot be synced,
// a failing disk) are given here.
extern "C" int fdatasync(int file) {
    if (const int forced = quantelo::forcedSyncError.load()) {
        errno = forced;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fdatasync, file));
}

namespace quantelo {
namespace {

// The sync's answer decides the save: a file that cannot be synced (EINVAL,
// EROFS) or a file system without a sync of its own (ENOTSUP) has its text
// once written, and the save holds; a failing disk (EIO, ENOSPC) fails it,
// told with the reason, and the old file stays whole.
TEST_F(JsonFileStoreTest, TheSyncsAnswerDecidesTheSave) {
    const std::string before = "{\n    \"innerVersion\": 5\n}";
    const std::string path = (data / "Settings.json").string();
    struct Case {
        int error;
        bool saved;
    };
    for (const Case& c : {Case{EINVAL, true}, Case{EROFS, true}, Case{ENOTSUP, true}, Case{EIO, false},
                          Case{ENOSPC, false}}) {
        SCOPED_TRACE(std::strerror(c.error));
        ASSERT_TRUE(writeJsonFile(before, data.string(), "Settings"));
        HeardTroubles troubles;
        test::PipedStandardError errorLog;
        forcedSyncError = c.error;
        const bool written = writeJsonFile("\"after\"", data.string(), "Settings");
        forcedSyncError = 0;
        const std::string errors = errorLog.text();
        EXPECT_EQ(written, c.saved);
        EXPECT_EQ(readStoredText(path), c.saved ? std::string("\"after\"") : before);
        EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1)
            << "no save file left";
        if (c.saved) {
            EXPECT_TRUE(troubles.heard.empty());
        } else {
            EXPECT_EQ(errors.rfind("### Save failed: " + path + ": " + std::strerror(c.error) + "\n", 0), 0u)
                << errors;
            EXPECT_EQ(troubles.heard,
                      (std::vector<std::pair<FileTrouble, std::string>>{{FileTrouble::notSaved, path}}));
        }
    }
}

// Something at a store's path that cannot be read is not missing: it is
// moved aside, told by its name, and the bundle's default is used; when it
// cannot even be moved it stays where it is and no save of the run replaces it.
TEST_F(JsonFileStoreTest, AFileThatCannotBeReadIsKeptAsideAndNoSaveReplacesIt) {
    writeStoredText(bundle / "UserInfo.json", R"({"innerVersion": 7})");
    {
        // A folder in place of the file.
        fs::create_directories(data / "UserInfo.json" / "inside");
        HeardTroubles troubles;
        testing::internal::CaptureStderr();
        const JsonFileRead<StoredUserInfo> read = readJsonFile<StoredUserInfo>({}, data.string(), "UserInfo");
        const std::string errors = testing::internal::GetCapturedStderr();
        const std::string path = (data / "UserInfo.json").string();
        EXPECT_EQ(read.value, (StoredUserInfo{{"innerVersion", 7}}));
        EXPECT_TRUE(read.unreadable);
        EXPECT_TRUE(fs::is_directory(data / "UserInfo.json.bad" / "inside"));
        EXPECT_NE(errors.find("### Cannot read: " + path + ": "), std::string::npos) << errors;
        EXPECT_EQ(troubles.heard,
                  (std::vector<std::pair<FileTrouble, std::string>>{{FileTrouble::notRead, path}}));
        // Moved aside, the name is free for the next save.
        EXPECT_TRUE(saveJsonFile(StoredUserInfo{{"innerVersion", 8}}, data.string(), "UserInfo"));
        EXPECT_TRUE(fs::is_regular_file(data / "UserInfo.json"));
    }
    {
        // A link that leads round to itself: the link moves aside as it is,
        // and the error log says where, not that it stays.
        fs::create_symlink("Loop.json", data / "Loop.json");
        HeardTroubles troubles;
        testing::internal::CaptureStderr();
        const JsonFileRead<StoredUserInfo> read = readJsonFile<StoredUserInfo>({}, data.string(), "Loop");
        const std::string errors = testing::internal::GetCapturedStderr();
        const std::string path = (data / "Loop.json").string();
        EXPECT_TRUE(read.unreadable);
        EXPECT_FALSE(fs::exists(fs::symlink_status(data / "Loop.json")));
        ASSERT_TRUE(fs::is_symlink(data / "Loop.json.bad"));
        EXPECT_EQ(fs::read_symlink(data / "Loop.json.bad"), fs::path("Loop.json"));
        EXPECT_NE(errors.find("### Cannot read: " + path + ": "), std::string::npos) << errors;
        EXPECT_NE(errors.find("; it is kept as " + path + ".bad"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("stays where it is"), std::string::npos) << errors;
        EXPECT_EQ(troubles.heard,
                  (std::vector<std::pair<FileTrouble, std::string>>{{FileTrouble::notRead, path}}));
        // The name is free: the next save writes a file there.
        EXPECT_TRUE(saveJsonFile(StoredUserInfo{{"innerVersion", 8}}, data.string(), "Loop"));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / "Loop.json")));
    }

    // A file of mode 000, read by a process that cannot pass over file
    // modes: a child that gives up the power, as root or as a user. In a
    // folder its owner may write, the file moves aside; in one of mode 0555
    // it stays, and the save of that run is refused.
    for (const bool folderWritable : {true, false}) {
        const fs::path folder = root / (folderWritable ? "writable" : "closed");
        fs::create_directories(folder);
        writeStoredText(folder / "UserInfo.json", R"({"innerVersion": 5})");
        ::chmod((folder / "UserInfo.json").c_str(), 0);
        ::chmod(folder.c_str(), folderWritable ? 0755 : 0555);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const test::FileModesBind modesBind;
            if (!modesBind.bound()) {
                _exit(10);
            }
            std::FILE* probe = std::fopen((folder / "UserInfo.json").c_str(), "r");
            if (probe != nullptr) {
                _exit(11); // the mode is overridden: nothing would be shown
            }
            const JsonFileRead<StoredUserInfo> read =
                readJsonFile<StoredUserInfo>({}, folder.string(), "UserInfo");
            if (!read.unreadable || read.value != StoredUserInfo{{"innerVersion", 7}}) {
                _exit(12);
            }
            const bool saved = saveJsonFile(StoredUserInfo{{"innerVersion", 8}}, folder.string(), "UserInfo");
            if (saved != folderWritable) {
                _exit(13);
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ::chmod(folder.c_str(), 0755);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "folder writable: " << folderWritable;
        const fs::path kept = folderWritable ? folder / "UserInfo.json.bad" : folder / "UserInfo.json";
        ::chmod(kept.c_str(), 0644);
        EXPECT_EQ(readStoredText(kept), R"({"innerVersion": 5})") << "folder writable: " << folderWritable;
    }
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

// Each broken file or folder kept aside takes a name of its own, whether it
// is moved (the store starts anew) or copied (the store keeps what it read):
// no older copy is replaced. A copy is made once for what it holds: the same
// file or folder read again unchanged is not copied again.
TEST_F(JsonFileStoreTest, EveryFileKeptAsideKeepsItsOwnCopy) {
    struct Keeping {
        const char* name;
        bool folder;
        bool moves;
        std::function<std::string(const std::string&)> keep;
    };
    const std::vector<Keeping> keepings = {
        {"moved", false, true,
         [](const std::string& path) {
             return keepJsonFileAside(path) ? std::string("moved") : std::string();
         }},
        {"file copied", false, false, [](const std::string& path) { return copyJsonFileAside(path); }},
        {"folder copied", true, false, [](const std::string& path) { return copyFolderAside(path); }},
    };
    for (const Keeping& keeping : keepings) {
        SCOPED_TRACE(keeping.name);
        const fs::path place = data / keeping.name;
        const fs::path file = keeping.folder ? place / "Settings.json" : place;
        fs::create_directories(keeping.folder ? place : data);
        testing::internal::CaptureStdout();
        int copy = 0;
        for (const char* broken : {"{first", "{second", "{third"}) {
            ++copy;
            writeStoredText(file, broken);
            ASSERT_FALSE(keeping.keep(place.string()).empty());
            EXPECT_EQ(fs::exists(file), !keeping.moves);
            if (!keeping.moves) {
                // Unchanged since: the copy made is the answer, no new one.
                EXPECT_EQ(keeping.keep(place.string()), keptAsideName(place.string(), copy));
            }
        }
        const std::string console = testing::internal::GetCapturedStdout();
        EXPECT_NE(console.find(keptAsideName(place.string(), 3)), std::string::npos) << console;
        const auto kept = [&](int copy) {
            const fs::path name = keptAsideName(place.string(), copy);
            return readStoredText(keeping.folder ? name / "Settings.json" : name);
        };
        EXPECT_EQ(kept(1), "{first");
        EXPECT_EQ(kept(2), "{second");
        EXPECT_EQ(kept(3), "{third");
        EXPECT_FALSE(fs::exists(keptAsideName(place.string(), 4)));
        if (keeping.moves) {
            EXPECT_TRUE(keeping.keep(place.string()).empty()) << "nothing left to keep";
        }
    }
    EXPECT_EQ(keptAsideName("/a/Logs.xml", 1), "/a/Logs.xml.bad");
    EXPECT_EQ(keptAsideName("/a/Logs.xml", 12), "/a/Logs.xml.12.bad");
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

// A reading that takes the values at one place gives the store's document
// (what the taker answers in their places) and refuses what it refuses; the
// values are handed over in text order, each once, whole.
TEST(ParseJsonTextTaking, GivesTheStoresDocumentWithTheTakenValuesReplaced) {
    const std::array<JsonPathStep, 4> path = {JsonPathStep("panes"), std::nullopt, JsonPathStep("records"),
                                              std::nullopt};
    const std::string inside = R"({"panes": [{"records": [)";
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> taken; // dumps, in order
    };
    const Case cases[] = {
        {"values of every kind, in order",
         R"({"panes": [{"records": [{"a": 1}, 2, "x", [3, {"b": null}], {}, null, true, -4.5]},
                       {"records": []}, {"other": [{"b": 1}], "records": [7]}], "tail": [1]})",
         {R"({"a":1})", "2", R"("x")", R"([3,{"b":null}])", "{}", "null", "true", "-4.5", "7"}},
        {"a name step does not match an array's elements", R"({"panes": {"p": {"records": [1]}}})", {}},
        {"an element step does not match an object's members",
         R"({"panes": [{"records": {"r": {"a": 1}}}]})",
         {}},
        {"the place is not found again inside a taken value",
         R"({"panes": [{"records": [{"panes": [{"records": [1]}]}]}]})",
         {R"({"panes":[{"records":[1]}]})"}},
        {"a repeated name keeps its last value, both handed over",
         R"({"panes": [{"records": [1]}], "panes": [{"records": [2]}]})",
         {"1", "2"}},
        {"the same names below the top are not the place", R"([{"panes": [{"records": [1]}]}])", {}},
        {"a document as deep as allowed inside a taken value",
         inside + nested(kMaxJsonDepth - 4, true) + "]}]}",
         {nlohmann::json::parse(nested(kMaxJsonDepth - 4, true)).dump()}},
        {"one level more is refused", inside + nested(kMaxJsonDepth - 3, false) + "]}]}", {}},
        {"a document nesting too deep elsewhere",
         R"({"panes": [], "x": )" + nested(kMaxJsonDepth, false) + "}",
         {}},
        {"not JSON after a taken value", inside + "1, ]}]}", {"1"}},
        {"text after the document", inside + "1]}]} 2", {"1"}},
        {"a scalar document", "5", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<nlohmann::json> plain = parseJsonText(c.text);
        std::vector<std::string> taken;
        const std::optional<nlohmann::json> same =
            parseJsonText(c.text, path, [&taken](nlohmann::json&& value) {
                taken.push_back(value.dump());
                return std::move(value);
            });
        EXPECT_EQ(same, plain);
        EXPECT_EQ(taken, c.taken);
        // What the taker answers stands in each place.
        int n = 0;
        const std::optional<nlohmann::json> marked = parseJsonText(
            c.text, path, [&n](nlohmann::json&&) { return nlohmann::json("#" + std::to_string(n++)); });
        ASSERT_EQ(marked.has_value(), plain.has_value());
        if (plain && plain->is_object() && plain->contains("panes") && plain->at("panes").is_array()) {
            nlohmann::json expected = *plain;
            std::vector<nlohmann::json*> places;
            for (auto& pane : expected.at("panes")) {
                if (pane.is_object() && pane.contains("records") && pane.at("records").is_array()) {
                    for (auto& record : pane.at("records")) {
                        places.push_back(&record);
                    }
                }
            }
            // A repeated name's first values were taken too, then replaced.
            int m = n - static_cast<int>(places.size());
            for (nlohmann::json* place : places) {
                *place = "#" + std::to_string(m++);
            }
            EXPECT_EQ(*marked, expected);
        }
    }

    // The taker's exception ends the reading.
    int calls = 0;
    EXPECT_THROW(parseJsonText(inside + "1, 2, 3]}]}", path,
                               [&calls](nlohmann::json&& value) -> nlohmann::json {
                                   if (++calls == 2) {
                                       throw std::runtime_error("no");
                                   }
                                   return std::move(value);
                               }),
                 std::runtime_error);
    EXPECT_EQ(calls, 2);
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

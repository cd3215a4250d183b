/*
 * Exercises a store of typed values kept in one JSON file, mostly by writing through one object,
 * letting it go and reading the file through a new one. Separate blocks matter here: objects alive
 * on the same file share their state, so a value is shown to have reached the disk only after the
 * last of them is gone. Other tests put damaged, unreadable or blocked files in the way and check
 * both the answer of each call and what is left in the folder.
 */
#include "platform/UserDefaults.h"

#include "support/FileModesBind.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

namespace fs = std::filesystem;

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Sorted because directory iteration has no fixed order, which lets callers compare the whole list
// with an expected one.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Gives each test a folder of its own. The path lies in a subfolder that is not created here, so a
// test that saves without calling write() first also relies on the store to create it.
class UserDefaultsTest : public ::testing::Test {
protected:
    void write(const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        // The stream is a temporary, so the file is flushed and closed when this statement ends,
        // before a store opens it.
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path folder = test::makeTempDir("defaults");
    // Built from the folder above, so it must stay declared after it: members are initialised in
    // declaration order.
    std::string path = (folder / "Quantelo" / "defaults.json").string();
};

TEST_F(UserDefaultsTest, ValuesSurviveANewStore) {
    {
        UserDefaults defaults(path);
        EXPECT_TRUE(defaults.setBool(true, "flag"));
        EXPECT_TRUE(defaults.setString("text", "name"));
        EXPECT_TRUE(defaults.setInteger(-42, "count"));
        // The length is given because the bytes start with a zero, at which a plain C string would
        // end and leave nothing.
        EXPECT_TRUE(defaults.setData(std::string("\x00\xFF\x10", 3), "blob"));
        EXPECT_TRUE(defaults.setData("", "empty"));
    }
    UserDefaults reread(path);
    EXPECT_TRUE(reread.boolForKey("flag"));
    EXPECT_EQ(reread.stringForKey("name"), "text");
    EXPECT_EQ(reread.integerForKey("count"), -42);
    EXPECT_EQ(reread.dataForKey("blob"), std::string("\x00\xFF\x10", 3));
    // Stored empty data comes back as an empty string, distinct from the nullopt that a missing
    // key gives.
    EXPECT_EQ(reread.dataForKey("empty"), std::string());
}

// A key that is absent or holds another type reads as nullopt, or as false for a bool. Since false
// is also a real value, hasKey is what tells a missing flag from a stored one.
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
        // The prefixes keep the two threads' keys apart, so 100 different keys must survive; a
        // save built from a stale copy of the values would drop some of the other thread's.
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
    // The exact list also rules out leftover temporary files and a set-aside copy.
    EXPECT_EQ(names, std::vector<std::string>{"defaults.json"});
}

TEST_F(UserDefaultsTest, ADamagedFileIsKeptAsideNotOverwritten) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "{ not json";
    UserDefaults defaults(path);
    EXPECT_FALSE(defaults.hasKey("anything"));
    // The save comes after the damaged text was moved aside, so the new file and the old text both
    // exist afterwards.
    defaults.setBool(true, "fresh");
    std::ifstream damaged(path + ".damaged");
    std::string text((std::istreambuf_iterator<char>(damaged)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "{ not json");
    EXPECT_TRUE(UserDefaults(path).boolForKey("fresh"));
}

TEST_F(UserDefaultsTest, ADamagedFileNeverReplacesAnEarlierSetAsideCopy) {
    write("{ first damage");
    { UserDefaults defaults(path); }
    // This is valid JSON, but its top level is an array and not an object, so it counts as damaged
    // too. Opening the store is enough to set a file aside: the block before this one writes
    // nothing, yet the first copy must exist for this one to become number 2.
    write("[\"second damage\"]");
    {
        UserDefaults defaults(path);
        EXPECT_TRUE(defaults.setBool(true, "fresh"));
    }
    EXPECT_EQ(contentsOf(path + ".damaged"), "{ first damage");
    EXPECT_EQ(contentsOf(path + ".damaged.2"), "[\"second damage\"]");
    EXPECT_TRUE(UserDefaults(path).boolForKey("fresh"));
}

// A file nested deeper than the limit would make every later save slow and
// huge; it is treated as damaged, and the store starts empty and stays usable.
TEST_F(UserDefaultsTest, ADeeplyNestedFileIsSetAside) {
    const int depth = 1000;
    const std::string deep =
        "{\"kept\": true, \"deep\": " + std::string(depth, '[') + std::string(depth, ']') + "}";
    write(deep);
    UserDefaults defaults(path);
    // The file is refused as a whole: a plain value beside the deep one is not rescued from it.
    EXPECT_FALSE(defaults.hasKey("kept"));
    EXPECT_TRUE(defaults.setBool(true, "fresh"));
    EXPECT_EQ(contentsOf(path + ".damaged"), deep);

    // Moderate nesting, and brackets inside texts, are fine.
    const std::string nested =
        "{\"list\": " + std::string(60, '[') + std::string(60, ']') + ", \"text\": \"[[[[[[\"}";
    // A different file is used because the store above is still alive on the first path and would
    // be shared. The 60 nested lists here stay within the limit, while the 1000 above go past it.
    const std::string other = (folder / "other.json").string();
    std::ofstream(other) << nested;
    UserDefaults fine(other);
    EXPECT_EQ(fine.stringForKey("text"), "[[[[[[");
    EXPECT_TRUE(fine.setBool(true, "more"));
}

// A file that cannot be read is never replaced: the store keeps changes in
// memory for this run and answers that it did not save them.
TEST_F(UserDefaultsTest, AFileThatCannotBeReadIsLeftAlone) {
    // Each case puts something unreadable where the file should be. The flag marks the one case
    // whose mode and text can be checked afterwards.
    struct Case {
        const char* name;
        void (*make)(const fs::path& file);
        bool noPermission;
    };
    const Case cases[] = {
        {"folder in its place", [](const fs::path& file) { fs::create_directories(file / "inside"); }, false},
        {"symbolic link loop", [](const fs::path& file) { fs::create_symlink(file.filename(), file); },
         false},
        {"no permission",
         [](const fs::path& file) {
             // The text is written first, since the mode set next would stop this process from
             // opening the file.
             std::ofstream(file) << "{\"kept\": true}";
             fs::permissions(file, fs::perms::none);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode binds its owner as it binds a user, root too.
        const test::FileModesBind modesBind;
        ASSERT_TRUE(modesBind.bound());
        const fs::path sub = folder / c.name;
        fs::create_directories(sub);
        const fs::path file = sub / "defaults.json";
        c.make(file);
        // The status of the link itself is taken, because following a link that points to itself
        // would end in an error and not in a type.
        const auto before = fs::symlink_status(file).type();
        UserDefaults defaults(file.string());
        // False means not saved, not rejected: the next line finds the value in memory. The
        // removal below likewise answers false and still takes effect.
        EXPECT_FALSE(defaults.setBool(true, "flag"));
        EXPECT_TRUE(defaults.boolForKey("flag"));
        EXPECT_FALSE(defaults.removeObject("flag"));
        EXPECT_FALSE(defaults.hasKey("flag"));
        EXPECT_EQ(fs::symlink_status(file).type(), before);
        // No temporary file and no damaged copy may appear, since an unreadable file is not known
        // to be damaged.
        EXPECT_EQ(namesIn(sub), std::vector<std::string>{"defaults.json"});
        if (c.noPermission) {
            EXPECT_EQ(fs::status(file).permissions(), fs::perms::none);
            // The check of the mode must come first; the owner's rights are then restored so that
            // the text can be read back.
            fs::permissions(file, fs::perms::owner_all);
            EXPECT_EQ(contentsOf(file), "{\"kept\": true}");
        }
    }
}

TEST_F(UserDefaultsTest, TextThatIsNotUtf8IsRefusedAndTheStoreStaysUsable) {
    UserDefaults defaults(path);
    EXPECT_TRUE(defaults.setString("before", "name"));
    // The byte C3 opens a two-byte sequence and 28 cannot continue it, so the text is invalid.
    // Unlike a write that fails on disk, a refused text leaves the earlier value in place, in
    // memory as well.
    EXPECT_FALSE(defaults.setString("bad \xC3\x28 text", "name"));
    EXPECT_FALSE(defaults.setBool(true, "bad \xFF key"));
    EXPECT_EQ(defaults.stringForKey("name"), "before");
    EXPECT_FALSE(defaults.hasKey("bad \xFF key"));
    // Later writes still save.
    EXPECT_TRUE(defaults.setString("after", "name"));
    // Data may hold any bytes, so the same kind of input that is refused as text is accepted here.
    EXPECT_TRUE(defaults.setData("\xFF\xFE", "bytes"));
    EXPECT_EQ(contentsOf(path).find("bad"), std::string::npos);
}

TEST_F(UserDefaultsTest, TemporaryFilesOfDeadWritersAreRemovedAtStart) {
    write("{\"kept\": 1}");
    const fs::path dir = fs::path(path).parent_path();
    // 99999999 is above any process id the system hands out.
    const std::string dead = "defaults.json.tmp.99999999.0";
    // Bears this process's own id, which is alive, yet is expected to go: no store here has
    // written anything yet, so it can only be a leftover.
    const std::string mine = "defaults.json.tmp." + std::to_string(::getpid()) + ".7";
    const std::string living = "defaults.json.tmp.1.0"; // the init process never dies
    const std::string unrelated = "other.json.tmp.99999999.0";
    for (const std::string& name : {dead, mine, living, unrelated}) {
        std::ofstream(dir / name) << "{ half written";
    }
    UserDefaults defaults(path);
    EXPECT_EQ(defaults.integerForKey("kept"), 1);
    // Two of the four are gone, the dead writer's and the one with this process's id. The file of
    // a living process and the one named after another file stay.
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"defaults.json", living, unrelated}));
}

// Several objects on one file share one store, so none of them loses the
// others' keys when it saves.
TEST_F(UserDefaultsTest, AllObjectsOnOneFileShareOneStore) {
    {
        UserDefaults first(path);
        // The extra dot makes a different spelling of the same file, so sharing must not depend on
        // equal path strings.
        UserDefaults second((folder / "Quantelo" / "." / "defaults.json").string());
        first.setBool(true, "seen");
        EXPECT_TRUE(second.boolForKey("seen"));

        auto writer = [this](const std::string& prefix) {
            // Each thread opens its own object while the two above are alive, so the four threads
            // save through the one shared store.
            UserDefaults own(path);
            for (int i = 0; i < 50; ++i) {
                own.setInteger(i, prefix + std::to_string(i));
            }
        };
        std::vector<std::thread> threads;
        for (const char* prefix : {"a", "b", "c", "d"}) {
            threads.emplace_back(writer, prefix);
        }
        for (auto& t : threads) {
            t.join();
        }
    }
    UserDefaults reread(path);
    int survived = 0;
    for (const char* prefix : {"a", "b", "c", "d"}) {
        for (int i = 0; i < 50; ++i) {
            // A lost key reads as nullopt, which equals no number and adds 0. With 4 prefixes of
            // 50 keys, 200 means nothing was lost.
            survived += reread.integerForKey(prefix + std::to_string(i)) == i ? 1 : 0;
        }
    }
    EXPECT_EQ(survived, 200);
    EXPECT_TRUE(reread.boolForKey("seen"));
}

TEST_F(UserDefaultsTest, AnUnwritableFolderKeepsTheValueForThisRun) {
    // A regular file cannot hold other files, so the save fails whatever the user's rights, root
    // included.
    fs::path blocker = folder / "blocker";
    std::ofstream(blocker) << "a file where the folder should be";
    UserDefaults defaults((blocker / "defaults.json").string());
    EXPECT_FALSE(defaults.setBool(true, "flag"));
    EXPECT_TRUE(defaults.boolForKey("flag"));
}

// A refused write is heard with its reason, and written again once the way
// is open: the store's whole state reaches the file and the write is heard;
// a file no store of the process holds any longer is not written.
TEST_F(UserDefaultsTest, ARefusedWriteIsWrittenAgainWhenAsked) {
    std::vector<std::string> refused;
    std::vector<std::string> written;
    // The handlers are set for the class and not for one object, and they capture local vectors by
    // reference. They must be cleared before this test returns, or a later write would call into
    // dead variables.
    UserDefaults::setWriteFailureHandler([&refused](const std::string& file, const std::string& reason) {
        refused.push_back(file + ": " + reason);
    });
    UserDefaults::setWrittenHandler([&written](const std::string& file) { written.push_back(file); });
    const fs::path blocked = folder / "Quantelo";
    {
        UserDefaults defaults(path);
        ASSERT_TRUE(defaults.setBool(true, "first"));
        EXPECT_EQ(written, std::vector<std::string>{path});
        // A file in place of the folder: refused, as root too.
        fs::rename(blocked, folder / "kept");
        std::ofstream(blocked) << "not a folder";
        EXPECT_FALSE(defaults.setString("kept for the run", "second"));
        // The folder is still blocked, so this attempt is refused and reported as well; with the
        // refused setString that makes two reports.
        EXPECT_FALSE(UserDefaults::writeAgain(path));
        EXPECT_EQ(refused.size(), 2U);
        EXPECT_NE(refused.front().find(path + ": "), std::string::npos) << refused.front();

        fs::remove(blocked);
        fs::rename(folder / "kept", blocked);
        EXPECT_TRUE(UserDefaults::writeAgain(path));
        // One entry comes from the first save and one from the successful retry. The two refused
        // attempts add none.
        EXPECT_EQ(written, (std::vector<std::string>{path, path}));
        EXPECT_NE(contentsOf(path).find("kept for the run"), std::string::npos) << contentsOf(path);
    }
    // The block has ended and the last object on the file is gone, so there is no state left to
    // write and the answer is false.
    EXPECT_FALSE(UserDefaults::writeAgain(path)) << "no store holds the file";
    UserDefaults::setWriteFailureHandler(nullptr);
    UserDefaults::setWrittenHandler(nullptr);
}

} // namespace
} // namespace quantelo

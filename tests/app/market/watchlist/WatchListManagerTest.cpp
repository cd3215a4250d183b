/*
 * Tests how the watch lists are keyed by user, kept in a JSON file and announced to the panels.
 * The fixture gives a manager a temporary folder, a callback for the current key and a
 * notification centre whose postings are recorded. Tests write the user's file, load or save
 * through the manager, then compare the lists in memory, the JSON on disk and the recorded
 * postings. The later ones cover saves that post nothing and the fallback to a bundled resource
 * when the user's file is missing or cannot be decoded.
 */
#include "market/watchlist/WatchListManager.h"

#include "platform/BundleResources.h"
#include "platform/JsonFileStore.h"
#include "platform/NotificationCenter.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quantelo {
namespace {

namespace fs = std::filesystem;

// These addresses are identity tokens for the panel behind a change: the tests compare them, and
// they must never be dereferenced.
const auto* const kPanel = reinterpret_cast<const WatchListTableViewController*>(0x10);
const auto* const kOtherPanel = reinterpret_cast<const WatchListTableViewController*>(0x20);

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // manager reads the file.
    std::ofstream(path) << text;
}

// parse throws on a missing or broken file, so such a test ends with an exception and not with a
// failed comparison.
nlohmann::json readFile(const fs::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

struct Posting {
    const WatchListTableViewController* panel;
    std::string info;
};

class WatchListManagerTest : public ::testing::Test {
protected:
    // The observer is registered before postings is constructed, which holds up because the
    // callback touches it only when something is posted. manager_ reaches key and initialSaves
    // through its callbacks, so it must stay declared after them.
    WatchListManagerTest()
        : folder_(test::makeTempDir("watchlists")), bundle_(test::makeTempDir("watchlist-bundle")),
          bundleGuard_(bundle_), center_(std::make_shared<NotificationCenter>()),
          registration_(observe(center_, WatchListManager::kDidChangeNotification,
                                [this](const Notification& note) {
                                    const auto* const* panel =
                                        note.objectAs<const WatchListTableViewController*>();
                                    const std::string* info = note.userInfoValue<std::string>("");
                                    postings.push_back({panel ? *panel : nullptr, info ? *info : "<none>"});
                                })),
          manager_({[this] { return key; }, center_, [this] { ++initialSaves; }, folder_.string()}) {}

    fs::path userFile() const { return folder_ / "WatchListSymbols.json"; }

    fs::path folder_;
    fs::path bundle_;
    ScopedBundleResourceFolder bundleGuard_;
    std::shared_ptr<NotificationCenter> center_;
    ObserverRegistration registration_;
    // The manager asks for this key through a callback, so a test changes the user by assigning
    // it, with no reload.
    std::string key = "SymbolListID_L_A";
    int initialSaves = 0;
    std::vector<Posting> postings;
    WatchListManager manager_;
};

const SymbolID kEurusd(1, 100);
const SymbolID kGold(1, 200);
const SymbolID kIndex(2, 0, true, 77);

// The key joins SymbolListID_, the login, an underscore and the alias: login L with index 2 of A,
// B, C gives SymbolListID_L_C. Without a login the key is empty whatever the connections are.
TEST(WatchListKeyTest, LoginAndChosenConnectionAlias) {
    std::vector<ServerSetting> three(3);
    three[0].alias = "A";
    three[1].alias = "B";
    three[2].alias = "C";
    struct Case {
        std::optional<std::string> login;
        std::vector<ServerSetting> connections;
        std::optional<std::int64_t> index;
        std::string key;
    };
    const Case cases[] = {
        {"L", three, std::nullopt, "SymbolListID_L_A"},
        {"L", three, 2, "SymbolListID_L_C"},
        {"L", three, 7, "SymbolListID_L_A"},  // past the end: the first one
        {"L", three, -1, "SymbolListID_L_A"}, // negative: the first one
        {"L", {}, 0, "SymbolListID_L_"},      // no connection: an empty alias
        {std::nullopt, three, 1, ""},         // nobody logged in
        {"", three, 1, ""},                   // credentials without a login
    };
    for (const Case& c : cases) {
        EXPECT_EQ(symbolListKey(c.login, c.connections, c.index), c.key) << c.key;
    }
}

TEST_F(WatchListManagerTest, ReadsTheUsersEntryElseTheDefaultLists) {
    writeFile(userFile(), R"({"DefaultList": {"Majors": [{"tradableID": 100, "instrumentID": -1, "routeID": 1,
                                                           "isContinuous": false}]},
                              "SymbolListID_L_A": {}})");
    manager_.loadLists(kPanel);
    // An entry of one's own wins even when empty.
    EXPECT_TRUE(manager_.currentLists().empty());
    // Nobody logged in, or another user: the default lists.
    for (const std::string other : {"", "SymbolListID_M_A"}) {
        key = other;
        ASSERT_EQ(manager_.currentLists().count("Majors"), 1u) << other;
        EXPECT_EQ(manager_.currentLists().at("Majors"), WatchListSymbols{kEurusd});
    }
    // The first change of a user without an entry lands under his key only.
    key = "SymbolListID_M_A";
    // This copy holds the default lists, as the key has no entry yet. Saving it with kGold added
    // stores two symbols under the new key, while DefaultList keeps its one.
    WatchLists changed = manager_.currentLists();
    changed["Majors"].insert(kGold);
    manager_.setCurrentLists(changed, kPanel);
    const nlohmann::json stored = readFile(userFile());
    EXPECT_EQ(stored["DefaultList"]["Majors"].size(), 1u);
    EXPECT_EQ(stored["SymbolListID_M_A"]["Majors"].size(), 2u);
    EXPECT_EQ(manager_.allSymbols().size(), 2u);
    EXPECT_EQ(manager_.initialSymbols().size(), 2u);
}

TEST_F(WatchListManagerTest, EmptyListsAreStoredUnderTheKey) {
    manager_.setCurrentLists({{"Empty", {}}});
    // The second save replaces the whole set, so the list Empty is gone, yet the key stays as an
    // empty object. Without the key the user would get the default lists again.
    manager_.setCurrentLists({});
    const nlohmann::json stored = readFile(userFile());
    ASSERT_TRUE(stored.contains("SymbolListID_L_A"));
    EXPECT_TRUE(stored["SymbolListID_L_A"].is_object());
    EXPECT_TRUE(stored["SymbolListID_L_A"].empty());
    EXPECT_EQ(initialSaves, 2);
}

TEST_F(WatchListManagerTest, LoadIsAnnouncedWithThePanelThenPlainSaves) {
    writeFile(userFile(), R"({"SymbolListID_L_A": {"Work": []}})");
    manager_.loadLists(kPanel);
    manager_.setCurrentLists({{"Work", {kIndex}}}, kOtherPanel);
    manager_.setCurrentLists({{"Work", {}}});
    ASSERT_EQ(postings.size(), 3u);
    EXPECT_EQ(postings[0].panel, kPanel);
    EXPECT_EQ(postings[0].info, "loadList");
    EXPECT_EQ(postings[1].panel, kOtherPanel);
    EXPECT_EQ(postings[1].info, "");
    EXPECT_EQ(postings[2].panel, nullptr);
    // The continuous identifier keeps its instrument id through the file.
    manager_.setCurrentLists({{"Work", {kIndex}}});
    // Loading again makes the comparison cover the file; the lists in memory would match without
    // any round trip.
    manager_.loadLists(kPanel);
    EXPECT_EQ(manager_.currentLists().at("Work"), WatchListSymbols{kIndex});
}

TEST_F(WatchListManagerTest, TheShippedFirstRunListsCompleteTheFirstLoad) {
    const ScopedBundleResourceFolder shipped(test::sourceRoot() / "app" / "resources");
    // Stops here if the resource is not found, since the load would then have nothing to seed
    // from.
    ASSERT_FALSE(bundleResourcePath("WatchlistSymbols", "json").empty());
    manager_.loadLists(kPanel);
    // Decoded and written as the user's file, and the load is announced.
    ASSERT_TRUE(fs::exists(userFile()));
    EXPECT_TRUE(readFile(userFile()).contains("DefaultList"));
    ASSERT_EQ(postings.size(), 1u);
    EXPECT_EQ(postings[0].panel, kPanel);
    EXPECT_EQ(postings[0].info, "loadList");
    EXPECT_TRUE(manager_.currentLists().empty());
}

TEST_F(WatchListManagerTest, SilencedPanelSavesWriteWithoutPosting) {
    // The two settings work together: while the flag is off, the named panel's saves reach the
    // file but post nothing, and a change by another panel is still posted.
    manager_.needNotification = false;
    manager_.silencedPanel = kPanel;
    manager_.setCurrentLists({{"Work", {kEurusd}}}, kPanel);
    EXPECT_TRUE(postings.empty());
    EXPECT_EQ(readFile(userFile())["SymbolListID_L_A"]["Work"].size(), 1u);
    EXPECT_EQ(manager_.pendingPanel(), kPanel); // kept until the next posting
    EXPECT_EQ(manager_.pendingInfo(), "");
    // Another panel's change during the batch still reaches the others.
    manager_.setCurrentLists({{"Work", {kEurusd, kGold}}}, kOtherPanel);
    ASSERT_EQ(postings.size(), 1u);
    EXPECT_EQ(postings[0].panel, kOtherPanel);
    manager_.needNotification = true;
    manager_.silencedPanel = nullptr;
    manager_.setCurrentLists({}, kPanel);
    EXPECT_EQ(postings.size(), 2u);
}

TEST_F(WatchListManagerTest, UnreadableFilesFallBackToTheFirstRunResource) {
    const std::string seed =
        R"({"DefaultList": {"Seed": [{"tradableID": 200, "instrumentID": -1, "routeID": 1,
                                                            "isContinuous": false}]}})";
    struct Case {
        const char* name;
        std::optional<std::string> userFile;
        std::optional<std::string> resource;
        bool keptAside;
        bool seeded;
    };
    const Case cases[] = {
        {"missing file", std::nullopt, seed, false, true},
        {"broken JSON", "{\"SymbolListID_L_A\": ", seed, true, true},
        {"wrong shape", R"({"SymbolListID_L_A": {"Work": [{"routeID": "one"}]}})", seed, true, true},
        {"nothing to seed from", std::nullopt, std::nullopt, false, false},
        {"undecodable resource", std::nullopt, "[1, 2]", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from clean folders, so a .bad file of an earlier case cannot satisfy a
        // later one. The bundle folder is made again because the fixture's guard was set on that
        // path.
        fs::remove_all(folder_);
        fs::remove_all(bundle_);
        fs::create_directories(bundle_);
        if (c.userFile) {
            writeFile(userFile(), *c.userFile);
        }
        if (c.resource) {
            writeFile(bundle_ / "WatchlistSymbols.json", *c.resource);
        }
        // A manager of its own starts without the lists an earlier case loaded.
        WatchListManager manager({[this] { return key; }, center_, nullptr, folder_.string()});
        postings.clear();
        manager.loadLists(kPanel);
        EXPECT_EQ(fs::exists(folder_ / "WatchListSymbols.json.bad"), c.keptAside);
        if (c.keptAside) {
            std::ifstream aside(folder_ / "WatchListSymbols.json.bad");
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), *c.userFile);
        }
        if (c.seeded) {
            EXPECT_EQ(manager.currentLists().at("Seed"), WatchListSymbols{kGold});
            EXPECT_EQ(readFile(userFile())["DefaultList"]["Seed"].size(), 1u);
            ASSERT_EQ(postings.size(), 1u);
            EXPECT_EQ(postings[0].info, "loadList");
        } else {
            EXPECT_TRUE(manager.currentLists().empty());
            EXPECT_TRUE(postings.empty());
            // With neither a readable file nor a usable resource the load is not announced, and
            // its panel and info remain pending.
            EXPECT_EQ(manager.pendingPanel(), kPanel);
            EXPECT_EQ(manager.pendingInfo(), "loadList");
        }
    }
}

} // namespace
} // namespace quantelo

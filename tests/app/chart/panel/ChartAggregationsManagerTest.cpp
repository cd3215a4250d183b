// The shared aggregations list as a settings holder: loaded through the
// property manager when made, restored through it, and stored in the same
// bytes as ever; the older form read and an unreadable user file kept aside.
#include "../../properties/PropertyFolders.h"
#include "../ChartTestApplication.h"

#include "chart/panel/ChartAggregationsCollection.h"
#include "chart/panel/ChartAggregationsCollectionDynProperty.h"
#include "chart/panel/ChartAggregationsManager.h"
#include "platform/BundleResources.h"
#include "platform/FileTroubles.h"
#include "platform/JsonFileStore.h"
#include "platform/NotificationCenter.h"
#include "properties/model/DynPropertyEncoder.h"
#include "properties/model/PropertyManager.h"
#include "support/HeardFileTroubles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {
namespace {

namespace fs = std::filesystem;

std::shared_ptr<ChartAggregation> renkoOf(std::int64_t value, std::int64_t buildsFrom) {
    auto aggregation = ChartAggregation::make(ChartAggregationType::renko, value, 1);
    aggregation->setBuildsFrom(buildsFrom);
    aggregation->setBrickSize(10);
    aggregation->setRExtension(40);
    aggregation->setInversion(30);
    return aggregation;
}

bool sameAggregations(const ChartAggregationList& a, const ChartAggregationList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x && y && sameAggregation(*x, *y); });
}

// The user file of a list of one tick aggregation and one Renko of two
// bricks, as the manager has always written it.
const std::string kGoldenFile = R"GOLDEN({
    "propertyObject": {
        "keyObjectProperties": {},
        "keyValueProperties": {
            "ChartAggregationsCollectiongroupID: 14 subGroupId:7": {
                "dynProperty": {
                    "groupID": 14,
                    "key": "ChartAggregationsCollection",
                    "value": {
                        "aggregationsList": [
                            {
                                "brickSize": 10,
                                "buildCurrent": true,
                                "buildsFrom": 0,
                                "groupID": 0,
                                "inversion": 50,
                                "key": "",
                                "newBoxOnBreak": false,
                                "period": 0,
                                "rExtension": 50,
                                "showWicks": false,
                                "style": 0,
                                "type": 0,
                                "value": 1
                            },
                            {
                                "brickSize": 10,
                                "buildCurrent": true,
                                "buildsFrom": 0,
                                "groupID": 0,
                                "inversion": 30,
                                "key": "",
                                "newBoxOnBreak": false,
                                "period": 1,
                                "rExtension": 40,
                                "showWicks": false,
                                "style": 0,
                                "type": 2,
                                "value": 2
                            }
                        ]
                    }
                },
                "type": "ChartAggregationsCollectionDynProperty"
            }
        }
    }
})GOLDEN";

ChartAggregationList goldenList() {
    return {ChartAggregation::make(ChartAggregationType::tick, 1, 0), renkoOf(2, 0)};
}

const std::string kEntryKey = "ChartAggregationsCollectiongroupID: 14 subGroupId:7";

class ChartAggregationsManagerTest : public test::PropertyFolders {
protected:
    void SetUp() override {
        PropertyFolders::SetUp();
        test::chartApplication();
        registerChartAggregationsCollectionProperty();
    }

    fs::path generalFile() const { return data / "GeneralProperties" / ChartAggregationsManager::kFileName; }
    fs::path userFile() const { return data / "UserProperties" / ChartAggregationsManager::kFileName; }
    fs::path bundleFile() const { return bundle / ChartAggregationsManager::kFileName; }
    static void writeList(const fs::path& file, const ChartAggregationList& list) {
        writeText(file, ChartAggregationsManager::encodeList(list));
    }
    static std::string olderForm(const ChartAggregationList& list) {
        nlohmann::ordered_json older;
        older["propertyObject"]["aggregations"] = nlohmann::ordered_json::array();
        for (const auto& aggregation : list) {
            older["propertyObject"]["aggregations"].push_back(encodedAggregation(*aggregation));
        }
        return older.dump(2);
    }
    std::unique_ptr<ChartAggregationsManager> made() {
        return std::make_unique<ChartAggregationsManager>(properties, center);
    }

    std::shared_ptr<PropertyManager> properties = std::make_shared<PropertyManager>();
    std::shared_ptr<NotificationCenter> center = std::make_shared<NotificationCenter>();
};

// Made, the manager lays the user's list over the general one; a first run
// (no general file, none in the bundle) writes the general file of the empty
// list and reads nothing else; an edit writes the user file, told twice.
TEST_F(ChartAggregationsManagerTest, MadeItLoadsGeneralThenUserAndAFirstRunWritesTheGeneralFile) {
    writeList(userFile(), {renkoOf(1, 0)});
    EXPECT_TRUE(made()->aggregations().empty()) << "a first run takes no user file";
    ASSERT_TRUE(fs::is_regular_file(generalFile()));
    EXPECT_EQ(readText(generalFile()), ChartAggregationsManager::encodeList({}))
        << "the general file is in the manager's own bytes";
    EXPECT_EQ(readText(userFile()), ChartAggregationsManager::encodeList({renkoOf(1, 0)}));

    const ChartAggregationList general = {ChartAggregation::make(ChartAggregationType::tick, 1, 0)};
    struct Case {
        const char* what;
        std::function<void()> files;
        ChartAggregationList expected;
    };
    const Case cases[] = {
        {"general in the folder, user wins", [&] { writeList(generalFile(), general); }, {renkoOf(1, 0)}},
        {"general in the bundle, user wins",
         [&] {
             fs::remove(generalFile());
             writeList(bundleFile(), general);
         },
         {renkoOf(1, 0)}},
        {"general only",
         [&] {
             fs::remove(userFile());
             writeList(generalFile(), general);
         },
         general},
        {"a user file without the entry counts for nothing",
         [&] {
             writeList(generalFile(), general);
             writeText(userFile(), R"({"other": {"keyValueProperties": {}, "keyObjectProperties": {}}})");
         },
         general},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(bundleFile());
        c.files();
        testing::internal::CaptureStdout();
        EXPECT_TRUE(sameAggregations(made()->aggregations(), c.expected));
        testing::internal::GetCapturedStdout();
    }

    int notices = 0;
    const auto observer = observe(center, std::string(kChartAggregationsChangedNotification),
                                  [&](const Notification&) { ++notices; });
    fs::remove_all(data / "UserProperties");
    auto manager = made();
    EXPECT_TRUE(fs::is_directory(data / "UserProperties")) << "the load makes the folders";
    manager->setAggregations(goldenList());
    EXPECT_EQ(notices, 2) << "for the manager's list and for the edited one";
    EXPECT_TRUE(sameAggregations(made()->aggregations(), goldenList()));
}

// The stored list travels through the property manager's load and the
// manager's store unchanged, byte for byte; the older form is read and the
// next store writes the same bytes in the new one.
TEST_F(ChartAggregationsManagerTest, AStoredListRoundTripsByteForByte) {
    ASSERT_EQ(ChartAggregationsManager::encodeList(goldenList()), kGoldenFile);
    writeList(generalFile(), {});
    const struct {
        const char* what;
        fs::path file;
        std::string text;
    } cases[] = {
        {"the user file", userFile(), kGoldenFile},
        {"the user file in the older form", userFile(), olderForm(goldenList())},
        {"the general file in the older form", generalFile(), olderForm(goldenList())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(userFile());
        writeList(generalFile(), {});
        writeText(c.file, c.text);
        testing::internal::CaptureStdout();
        auto manager = made();
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(sameAggregations(manager->aggregations(), goldenList()));
        EXPECT_EQ(readText(c.file), c.text) << "loading writes nothing";
        manager->collection()->propertiesDidChange();
        EXPECT_EQ(readText(userFile()), kGoldenFile);
        EXPECT_FALSE(fs::exists(userFile().string() + ".bad"));
    }
}

// A restore takes the user's list unless only the general one is asked for,
// the general list without a user entry, the older form as well; it writes
// nothing, and the manager's collection is the restored one.
TEST_F(ChartAggregationsManagerTest, RestoresTakeTheUserListOrTheGeneralOne) {
    const ChartAggregationList general = {ChartAggregation::make(ChartAggregationType::tick, 1, 0)};
    const ChartAggregationList mine = {ChartAggregation::make(ChartAggregationType::time, 15, 1)};
    writeList(generalFile(), general);
    writeList(userFile(), mine);
    auto manager = made();
    const std::shared_ptr<ChartAggregationsCollection> edited = manager->collection();

    struct Case {
        const char* what;
        std::optional<std::string> userText; // none: no user file
        std::optional<std::string> generalText;
        bool factoryOnly;
        ChartAggregationList expected;
    };
    const Case cases[] = {
        {"user", ChartAggregationsManager::encodeList(mine), {}, false, mine},
        {"general only", ChartAggregationsManager::encodeList(mine), {}, true, general},
        {"no user file", std::nullopt, {}, false, general},
        {"user in the older form", olderForm(mine), {}, false, mine},
        {"general in the older form", std::nullopt, olderForm(general), false, general},
        {"no file at all: unchanged", std::nullopt, std::string(), false, {renkoOf(3, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager->setAggregations({renkoOf(3, 0)});
        fs::remove(userFile());
        writeList(generalFile(), general);
        if (c.userText) {
            writeText(userFile(), *c.userText);
        }
        if (c.generalText) {
            fs::remove(generalFile());
            if (!c.generalText->empty()) {
                writeText(generalFile(), *c.generalText);
            }
        }
        const auto before = fs::exists(userFile()) ? std::optional(readText(userFile())) : std::nullopt;
        testing::internal::CaptureStdout();
        manager->restoreStored(c.factoryOnly);
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(sameAggregations(manager->aggregations(), c.expected));
        EXPECT_EQ(fs::exists(userFile()) ? std::optional(readText(userFile())) : std::nullopt, before)
            << "a restore writes nothing";
    }
    EXPECT_NE(manager->collection(), edited) << "the restored list is a new collection";
}

// A user file that holds no readable list: the reason is printed, the
// general list stays, the file is moved aside whole as "<file>.bad" and the
// next edit writes a fresh file beside it. A bad general file is only
// reported.
TEST_F(ChartAggregationsManagerTest, AnUnreadableUserFileIsKeptAsideAndTheGeneralListStays) {
    const ChartAggregationList general = {ChartAggregation::make(ChartAggregationType::tick, 1, 0)};
    writeList(bundleFile(), general);
    const ChartAggregationList mine = {ChartAggregation::make(ChartAggregationType::time, 15, 1),
                                       renkoOf(1, 0)};
    const nlohmann::json good = nlohmann::json::parse(ChartAggregationsManager::encodeList(mine));
    const auto spoiled = [&](const std::function<void(nlohmann::json&)>& spoil) {
        nlohmann::json text = good;
        spoil(text);
        return text.dump();
    };
    nlohmann::ordered_json older = nlohmann::ordered_json::parse(olderForm(mine));
    older["propertyObject"]["aggregations"][1].erase("newBoxOnBreak");
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"broken text", good.dump().substr(0, 120)},
        {"not an object", "[1, 2]"},
        {"no settings object", R"({"other": {}})"},
        {"older form, an entry without newBoxOnBreak", older.dump()},
        {"an entry without newBoxOnBreak", spoiled([&](nlohmann::json& j) {
             j["propertyObject"]["keyValueProperties"][kEntryKey]["dynProperty"]["value"]["aggregationsList"]
              [1]
                  .erase("newBoxOnBreak");
         })},
        {"no list setting",
         spoiled([&](nlohmann::json& j) { j["propertyObject"]["keyValueProperties"].erase(kEntryKey); })},
        {"the setting without \"value\"", spoiled([&](nlohmann::json& j) {
             j["propertyObject"]["keyValueProperties"][kEntryKey]["dynProperty"].erase("value");
         })},
        {"a null list", spoiled([&](nlohmann::json& j) {
             j["propertyObject"]["keyValueProperties"][kEntryKey]["dynProperty"]["value"] = nullptr;
         })},
        {"no keyObjectProperties",
         spoiled([&](nlohmann::json& j) { j["propertyObject"].erase("keyObjectProperties"); })},
    };
    const fs::path aside = userFile().string() + ".bad";
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        fs::remove(aside);
        writeText(userFile(), row.text);
        testing::internal::CaptureStdout();
        auto manager = made();
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_NE(printed.find("does not read"), std::string::npos) << printed;
        EXPECT_NE(printed.find(userFile().string()), std::string::npos) << printed;
        EXPECT_TRUE(sameAggregations(manager->aggregations(), general));
        EXPECT_FALSE(fs::exists(userFile()));
        EXPECT_EQ(readFileData(aside.string()), std::optional<std::string>(row.text)) << "kept whole";

        manager->setAggregations(mine);
        EXPECT_EQ(readFileData(aside.string()), std::optional<std::string>(row.text)) << "not overwritten";
        EXPECT_TRUE(sameAggregations(made()->aggregations(), mine));
        fs::remove(userFile());
    }

    // The restore of the user's list keeps such a file aside too.
    auto manager = made();
    writeText(userFile(), "{");
    fs::remove(aside);
    testing::internal::CaptureStdout();
    manager->restoreStored(false);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(sameAggregations(manager->aggregations(), general));
    EXPECT_EQ(readFileData(aside.string()), std::optional<std::string>("{"));

    // A bad general file: the bundle's list reaches the user step in place of
    // the missing user file, and the general file stays where it is.
    fs::remove(userFile());
    writeText(generalFile(), "{");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(sameAggregations(made()->aggregations(), general));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("### DECODE FAILED"), std::string::npos);
    EXPECT_EQ(readText(generalFile()), "{");
}

// Something at the user file's path that cannot be read at all (here a
// folder) is set aside whole and told; the general list stays.
TEST_F(ChartAggregationsManagerTest, AUserFileThatCannotBeReadIsSetAsideAndTold) {
    const ChartAggregationList general = {ChartAggregation::make(ChartAggregationType::tick, 1, 0)};
    writeList(bundleFile(), general);
    fs::create_directories(userFile() / "inside");
    // Reports that earlier tests of this program left waiting for a listener
    // are not this test's.
    setFileTroubleListener([](FileTrouble, const std::string&) {});
    std::vector<std::pair<FileTrouble, std::string>> heard;
    setFileTroubleListener(
        [&heard](FileTrouble trouble, const std::string& path) { heard.emplace_back(trouble, path); });
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    auto manager = made();
    testing::internal::GetCapturedStdout();
    const std::string errors = testing::internal::GetCapturedStderr();
    setFileTroubleListener(nullptr);
    EXPECT_TRUE(sameAggregations(manager->aggregations(), general));
    EXPECT_EQ(heard, (std::vector<std::pair<FileTrouble, std::string>>{
                         {FileTrouble::notRead, userFile().string()}}));
    EXPECT_NE(errors.find("### Cannot read: " + userFile().string()), std::string::npos) << errors;
    EXPECT_TRUE(fs::is_directory(userFile().string() + ".bad/inside"));
    EXPECT_FALSE(fs::exists(userFile()));
}

// Something at the general file's path that cannot be read at all (here a
// folder) is set aside whole and told on a restore, by whichever reader
// meets it first: the settings store on a restore of the factory settings,
// the manager itself on a restore of the user's list where the bundle holds
// no list to stand in for a missing user file, or where the user's file
// holds no list setting (kept aside, the general list looked for next). The
// bundle's list, or the list the manager had, stays.
TEST_F(ChartAggregationsManagerTest, AGeneralFileThatCannotBeReadIsSetAsideAndToldOnARestore) {
    const ChartAggregationList general = {ChartAggregation::make(ChartAggregationType::tick, 1, 0)};
    nlohmann::json noListSetting =
        nlohmann::json::parse(ChartAggregationsManager::encodeList({renkoOf(1, 0)}));
    noListSetting["propertyObject"]["keyValueProperties"].erase(kEntryKey);
    const struct {
        const char* name;
        bool factory;
        bool bundleList;
        std::optional<std::string> userText;
    } cases[] = {
        {"the factory settings", true, true, std::nullopt},
        {"the user's list, no bundle list", false, false, std::nullopt},
        {"the user's list, its file without a list setting", false, true, noListSetting.dump()},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.bundleList) {
            writeList(bundleFile(), general);
        } else {
            fs::remove(bundleFile());
        }
        fs::remove(userFile());
        fs::remove(userFile().string() + ".bad");
        testing::internal::CaptureStdout();
        auto manager = made();
        testing::internal::GetCapturedStdout();
        const ChartAggregationList before = manager->aggregations();
        if (row.userText) {
            writeText(userFile(), *row.userText);
        }
        fs::remove_all(generalFile());
        fs::remove_all(generalFile().string() + ".bad");
        fs::create_directories(generalFile() / "inside");
        test::HeardFileTroubles troubles;
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        manager->restoreStored(row.factory);
        testing::internal::GetCapturedStdout();
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(sameAggregations(manager->aggregations(), row.factory ? general : before));
        EXPECT_EQ(troubles.heard, (std::vector<std::pair<FileTrouble, std::string>>{
                                      {FileTrouble::notRead, generalFile().string()}}));
        EXPECT_NE(errors.find("### Cannot read: " + generalFile().string()), std::string::npos) << errors;
        EXPECT_TRUE(fs::is_directory(generalFile().string() + ".bad/inside"));
        if (row.userText) {
            EXPECT_EQ(readFileData(userFile().string() + ".bad"), row.userText)
                << "the user's file kept aside";
        }
    }
}

// The list as one setting, made anew at each call: its stored form, its
// decoder in the class table and its copy into the manager's list; once the
// manager is gone its setting changes nothing.
TEST_F(ChartAggregationsManagerTest, TheListTravelsAsOneSetting) {
    int notices = 0;
    const auto observer = observe(center, std::string(kChartAggregationsChangedNotification),
                                  [&](const Notification&) { ++notices; });
    auto manager = made();
    const DynPropertyList settings = manager->getProperties();
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_NE(manager->getProperties().front(), settings.front()) << "made anew";
    auto* list = dynamic_cast<ChartAggregationsCollectionDynProperty*>(settings.front().get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->key, std::optional<std::string>("ChartAggregationsCollection"));
    EXPECT_EQ(list->groupID, EPropertyGroupID::agregationStyle);
    EXPECT_EQ(list->subGroupId, EPropertySubGroupID::chart);
    EXPECT_EQ(list->value, manager->collection());

    // An edit of the manager's collection, ended as a settings window ends it.
    ChartAggregationsCollection& collection = *manager->collection();
    collection.aggregationsList = {ChartAggregation::make(ChartAggregationType::time, 15, 1)};
    EXPECT_EQ(collection.getProperties().size(), 1u);
    collection.propertiesDidChange();
    EXPECT_EQ(notices, 2);
    EXPECT_TRUE(sameAggregations(made()->aggregations(), collection.aggregationsList));

    // The stored setting, read back through the class table.
    nlohmann::json body = nlohmann::json::object();
    list->encode(body);
    EXPECT_EQ(body.at("key"), "ChartAggregationsCollection");
    ASSERT_EQ(body.at("value").at("aggregationsList").size(), 1u);
    const nlohmann::json entry = {{"type", "ChartAggregationsCollectionDynProperty"}, {"dynProperty", body}};
    EXPECT_FALSE(registerChartAggregationsCollectionProperty()) << "registered once";
    const DynPropertyEncoder read = DynPropertyEncoder::fromJson(entry);
    auto* decoded = dynamic_cast<ChartAggregationsCollectionDynProperty*>(read.dynProperty.get());
    ASSERT_NE(decoded, nullptr);
    ASSERT_TRUE(decoded->value);
    EXPECT_TRUE(sameAggregations(decoded->value->aggregationsList, collection.aggregationsList));
    // Without "value", or with a list without "aggregationsList", nothing is
    // read (and the entry is kept as it stood).
    for (const char* spoil : {"value", "aggregationsList"}) {
        SCOPED_TRACE(spoil);
        nlohmann::json bad = entry;
        if (std::string(spoil) == "value") {
            bad["dynProperty"].erase("value");
        } else {
            bad["dynProperty"]["value"].erase("aggregationsList");
        }
        const DynPropertyEncoder refused = DynPropertyEncoder::fromJson(bad);
        EXPECT_FALSE(refused.dynProperty);
        EXPECT_EQ(refused.unread, bad);
    }

    // Copying the stored setting in makes its list the manager's; its edits
    // then tell through the manager.
    list->copyValue(*decoded);
    EXPECT_EQ(manager->collection(), decoded->value);
    notices = 0;
    manager->setAggregations({renkoOf(2, 0)});
    EXPECT_EQ(notices, 2);
    ASSERT_EQ(decoded->value->aggregationsList.size(), 1u);
    EXPECT_EQ(decoded->value->aggregationsList.front()->type(), ChartAggregationType::renko);
    manager.reset();
    list->copyValue(*decoded);
    notices = 0;
    decoded->value->propertiesDidChange();
    EXPECT_EQ(notices, 1);
}

// The shipped general file is in the form the manager writes and holds the
// seven defaults.
TEST(ChartAggregationsShippedFileTest, TheShippedDefaultsAreASettingsFile) {
    test::chartApplication();
    const std::string shipped = bundleResourcePath("PropertiesChartAggregationsManager", "json");
    ASSERT_FALSE(shipped.empty());
    const std::string text = readFileData(shipped).value_or("");
    EXPECT_FALSE(nlohmann::json::parse(text).at("propertyObject").contains("aggregations"));
    const ChartAggregationList defaults = ChartAggregationsManager::decodeList(text);
    EXPECT_EQ(nlohmann::json::parse(ChartAggregationsManager::encodeList(defaults)),
              nlohmann::json::parse(text));
    const ChartAggregationList expected = {ChartAggregation::make(ChartAggregationType::tick, 1, 0),
                                           ChartAggregation::make(ChartAggregationType::time, 1, 1),
                                           ChartAggregation::make(ChartAggregationType::time, 5, 1),
                                           ChartAggregation::make(ChartAggregationType::time, 15, 1),
                                           ChartAggregation::make(ChartAggregationType::time, 30, 1),
                                           ChartAggregation::make(ChartAggregationType::time, 1, 60),
                                           ChartAggregation::make(ChartAggregationType::time, 1, 1440)};
    EXPECT_TRUE(sameAggregations(defaults, expected));
}

} // namespace
} // namespace quantelo

/*
 * Saves and restores holders through PropertyManager with real files in the fixture's folders and
 * checks which layer ends up in the rows. A restore takes the general (factory) file, then the
 * user file or the bundle's copy, then the instance object of the caller, and a later layer
 * overrides an earlier one. Resets bring back the user or factory defaults without calling the
 * holder's hooks, and saves merge into the stored file. The later tests cover reads kept between
 * restores, restore batches, and holders that change rows or keys after or during a restore.
 */
#include "properties/model/PropertyManager.h"

#include "PropertyFolders.h"
#include "TestSettingsHolder.h"
#include "platform/FileManager.h"
#include "properties/kinds/PointsTableDynProperty.h"
#include "properties/model/CheckListDynProperty.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

namespace quantelo {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::TestSettingsHolder;

// "Properties" followed by the holder's class name. Restores derive this name from the holder,
// while saveProperties takes it as an argument, so the constant has to follow a renamed
// TestSettingsHolder.
constexpr const char* kFile = "PropertiesTestSettingsHolder";
// A storage key is the property's key with the raw group and subgroup appended, without a
// separator: flag in general (0) and trading (5) gives "flaggroupID: 0 subGroupId:5". These
// strings are written to the files, so another format or raw value would no longer find existing
// entries.
const std::string kFlagKey = "flaggroupID: 0 subGroupId:5";
const std::string kColumnKey = "col.pricegroupID: 8 subGroupId:0";

class PropertyManagerTest : public test::PropertyFolders {
protected:
    // New for each test, as gtest builds a fixture object per test. Tests that need a second
    // manager make it themselves.
    PropertyManager manager;

    fs::path generalFile() const { return data / "GeneralProperties" / (std::string(kFile) + ".json"); }
    fs::path userFile() const { return data / "UserProperties" / (std::string(kFile) + ".json"); }

    // The stored object of a holder whose flag has `flag`, everything else `others`.
    PropertyObject objectWith(bool flag, bool others) {
        TestSettingsHolder holder(others);
        holder.flag->setValue(flag);
        PropertyObject object;
        manager.makePropertyObject(holder.getProperties(), object);
        return object;
    }
    // Sets the flag apart from the other rows, so a test can tell which layer a value came from.
    // It goes through saveProperties, so a file already in the folder is merged with: the holder's
    // rows replace the entries of the same keys and other entries stay.
    void writeLayer(const std::string& folder, bool flag, bool others) {
        TestSettingsHolder holder(others);
        holder.flag->setValue(flag);
        manager.saveProperties(holder.getProperties(), folder, kFile);
    }
};

TEST_F(PropertyManagerTest, TheFileIsNamedAfterTheHolderClass) {
    TestSettingsHolder holder;
    EXPECT_EQ(holder.holderClassName(), "TestSettingsHolder");
    manager.setAsDefault(holder);
    EXPECT_TRUE(fs::is_regular_file(userFile()));
}

// An unset optional leaves the layer out, which is not the same as a layer that says false. With
// factory true, user false and instance true the flag passes through all three and ends as true.
TEST_F(PropertyManagerTest, LayersApplyInOrderAndTheInstanceWins) {
    struct Case {
        const char* what;
        bool factory;
        std::optional<bool> user;
        std::optional<bool> instance;
        bool expected;
    };
    const Case cases[] = {
        {"factory only", true, {}, {}, true},
        {"factory and user", true, false, {}, false},
        {"factory, user and instance", true, false, true, true},
        {"factory and instance", false, {}, true, true},
    };
    for (const Case& c : cases) {
        // Files outlive a case. Without this the user file of the third case would still be there
        // in the fourth, which is meant to have none.
        fs::remove_all(data / "GeneralProperties");
        fs::remove_all(data / "UserProperties");
        fs::create_directories(data / "GeneralProperties");
        writeLayer(generalPropertiesFolder(), c.factory, true);
        if (c.user) {
            writeLayer(userPropertiesFolder(), *c.user, true);
        }
        std::optional<PropertyObject> instance;
        if (c.instance) {
            instance = objectWith(*c.instance, true);
        }
        TestSettingsHolder holder(true);
        // Starts at the opposite of the expected value, so a restore that does nothing fails. The
        // counting callback is attached after this call, which is why the setup is not counted.
        holder.flag->setValue(!c.expected);
        int told = 0;
        holder.flag->closure = [&](bool) { ++told; };
        // A null pointer stands for no instance layer. The values changed by the load bring no
        // didChange: the holder sees willLoad and didLoad and nothing else.
        manager.restoreProperties(holder, instance ? &*instance : nullptr);
        EXPECT_EQ(holder.flag->value(), c.expected) << c.what;
        // At least one call, not exactly one, because several layers may set the flag in the same
        // restore.
        EXPECT_GE(told, 1) << c.what << ": restoring runs the callbacks";
        EXPECT_EQ(holder.calls, (std::vector<std::string>{"willLoad", "didLoad"})) << c.what;
    }
}

// Each layer overrides only what it holds: a user file of the flag alone
// leaves the general file's column. A general file that holds nothing usable
// (no entry, empty, broken) gives nothing and the user step still runs; only
// the broken one is told on the console. With no user file the bundle's copy
// is read in its place, by a load and by a restore.
TEST_F(PropertyManagerTest, EachLayerGivesWhatItHoldsAndABadOneGivesNothing) {
    // The user file gets the flag alone, so the column's value can come only from the general file
    // or from the holder's own initial true.
    TestSettingsHolder userFlag(true);
    userFlag.flag->setValue(false);
    const auto writeUserFlag = [&] {
        manager.saveProperties({userFlag.flag}, userPropertiesFolder(), kFile);
    };
    struct Case {
        const char* what;
        std::function<void()> general;
        bool column; // after the load
        bool told;
    };
    // The column turns false in the first case, where the general file says so, and keeps the
    // holder's true in the others. A decode message is expected for text that does not parse, the
    // empty text included; valid JSON without a propertyObject entry brings none.
    const Case cases[] = {
        {"the general file's column, the user's flag",
         [&] { writeLayer(generalPropertiesFolder(), true, false); }, false, false},
        {"a general file without the entry",
         [&] {
             writeText(generalFile(), R"({"other": {"keyValueProperties": {}, "keyObjectProperties": {}}})");
         },
         true, false},
        {"an empty general file", [&] { writeText(generalFile(), ""); }, true, true},
        {"a broken general file", [&] { writeText(generalFile(), "{\"propertyObject\": {"); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data / "GeneralProperties");
        fs::remove_all(data / "UserProperties");
        c.general();
        writeUserFlag();
        TestSettingsHolder holder(true);
        testing::internal::CaptureStdout();
        manager.restoreProperties(holder, nullptr);
        const std::string console = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(holder.flag->value()) << "the user step ran";
        EXPECT_EQ(holder.column->value(), c.column);
        // The path belongs to the searched text, so a message about another file would not count.
        EXPECT_EQ(console.find("### DECODE FAILED 🤬 " + generalFile().string()) != std::string::npos,
                  c.told)
            << console;
    }

    // No user file: the bundle's copy stands in for it.
    fs::remove_all(data / "UserProperties");
    writeLayer(generalPropertiesFolder(), true, true);
    // The bundle's copy says false against the general file's true. A false flag after the load
    // therefore comes from the bundle, standing in for the user file and overriding the general
    // one.
    writeLayer(bundle.string(), false, true);
    TestSettingsHolder loaded(true);
    manager.restoreProperties(loaded, nullptr);
    EXPECT_FALSE(loaded.flag->value());
    TestSettingsHolder restored(true);
    // The first flag picks the level: false the user defaults, true the factory ones. The second
    // reset starts from the false left by the first, so the true it ends with was read from the
    // general file.
    manager.resetProperties(restored, false, false);
    EXPECT_FALSE(restored.flag->value());
    manager.resetProperties(restored, true, false);
    EXPECT_TRUE(restored.flag->value()) << "the factory restore reads the general folder's file";
}

// A restore only reads: no folder is made, no file written, no hook called.
TEST_F(PropertyManagerTest, ARestoreWritesNothing) {
    // With the whole data folder gone, a folder created on the way would show. The two calls cover
    // both levels and the variant for columns only.
    fs::remove_all(data);
    TestSettingsHolder holder(true);
    manager.resetProperties(holder, false, false);
    manager.resetProperties(holder, true, true);
    EXPECT_FALSE(fs::exists(data));
    EXPECT_TRUE(holder.calls.empty());

    // And a load of an empty list writes nothing on a first run.
    class Empty : public IProperty {
    public:
        QUANTELO_PROPERTY_HOLDER(Empty)
        DynPropertyList getProperties() override { return {}; }
    } empty;
    // A load makes the folders, unlike a reset. The first-run file is built from the holder's
    // list, and an empty list gives no file.
    manager.restoreProperties(empty, nullptr);
    EXPECT_TRUE(fs::is_directory(data / "GeneralProperties")) << "the load makes the folders";
    EXPECT_FALSE(fs::exists(data / "GeneralProperties" / "PropertiesEmpty.json"));
}

TEST_F(PropertyManagerTest, FirstRunRecordsTheClassDefaultsAndStillAppliesTheInstance) {
    // The instance says false throughout and the holder true, which separates the two steps of a
    // first run: the holder's own values go into the factory file before the instance is applied.
    // In the other order the settings of one instance would become the factory defaults of the
    // class.
    const PropertyObject instance = objectWith(false, false);
    TestSettingsHolder withInstance(true);
    manager.restoreProperties(withInstance, &instance);
    ASSERT_TRUE(fs::is_regular_file(generalFile()));
    const json written = readJson(generalFile());
    EXPECT_FALSE(withInstance.flag->value());
    EXPECT_FALSE(withInstance.lineVisible->value());
    EXPECT_EQ(written["propertyObject"]["keyValueProperties"][kFlagKey]["dynProperty"]["value"], true);

    // Removing the file makes the next restore a first run again, this time without an instance.
    fs::remove(generalFile());
    TestSettingsHolder without(true);
    manager.restoreProperties(without, nullptr);
    EXPECT_TRUE(without.flag->value());
    EXPECT_EQ(readJson(generalFile()), written) << "the factory file is the same either way";
}

TEST_F(PropertyManagerTest, ResetsPickTheirLayerAndColumnsResetAlone) {
    // The file says false for the check lists and the holder starts with true, so a row that
    // turned false was reached by the reset.
    writeLayer(generalPropertiesFolder(), false, false);
    TestSettingsHolder holder(true);

    // The last argument narrows the reset to the top-level rows of the column group. The later
    // calls pass false and do reach children such as columnBold and lineVisible.
    manager.resetProperties(holder, false, true); // no user file: the factory file
    EXPECT_FALSE(holder.column->value());
    EXPECT_TRUE(holder.columnBold->value()) << "no descent into a column's children";
    EXPECT_TRUE(holder.flag->value()) << "other groups untouched";
    EXPECT_TRUE(holder.lineVisible->value());

    // Now the two levels disagree, user true and factory false. The column has to return to true
    // with the first reset and the rows have to fall to false with the second.
    writeLayer(userPropertiesFolder(), true, true);
    manager.resetProperties(holder, false, false);
    EXPECT_TRUE(holder.column->value());
    manager.resetProperties(holder, true, false);
    EXPECT_FALSE(holder.flag->value());
    EXPECT_FALSE(holder.columnBold->value());
    EXPECT_FALSE(holder.lineVisible->value());
    EXPECT_TRUE(holder.calls.empty()) << "only restoring calls the holder's hooks";
}

TEST_F(PropertyManagerTest, SavingMergesIntoTheStoredSet) {
    TestSettingsHolder holder(true);
    manager.saveProperties({}, generalPropertiesFolder(), kFile);
    EXPECT_FALSE(fs::exists(generalFile())) << "an empty list writes nothing";

    auto other = std::make_shared<CheckListDynProperty>(false, "other", "Other", EPropertyGroupID::general,
                                                        EPropertySubGroupID::general);
    // The second list leaves out other and adds the column, yet the file must end with all three:
    // entries missing from the list being saved are kept, not deleted.
    manager.saveProperties({holder.flag, other}, generalPropertiesFolder(), kFile);         // A and C
    manager.saveProperties({holder.flag, holder.column}, generalPropertiesFolder(), kFile); // A and B
    const std::string text = readText(generalFile());
    const json stored = json::parse(text)["propertyObject"];
    for (const std::string& key : {kFlagKey, kColumnKey, std::string("othergroupID: 0 subGroupId:0")}) {
        EXPECT_TRUE(stored["keyValueProperties"].contains(key)) << key;
    }
    // Children are stored apart from their parent's value. keyObjectProperties holds, under the
    // parent's storage key, an object with the children's own keyValueProperties.
    EXPECT_TRUE(stored["keyObjectProperties"][kColumnKey]["keyValueProperties"].contains(
        "col.price.boldgroupID: 8 subGroupId:0"));
    EXPECT_NE(text.find("{\n    \"propertyObject\": {\n        \""), std::string::npos) << "pretty-printed";

    // The texts are compared, not the parsed JSON, so entry order and formatting must not depend
    // on how often the file was merged.
    manager.saveProperties({holder.flag, holder.column}, generalPropertiesFolder(), kFile);
    EXPECT_EQ(readText(generalFile()), text) << "saving the same list again writes the same file";
}

TEST_F(PropertyManagerTest, BadFilesLoadWhatTheyCanAndLoseNothing) {
    // The entry is found by its map key, which carries group 8. The 99 in the body does not match
    // that, and the value false still reaches the column.
    const std::string column =
        R"("col.pricegroupID: 8 subGroupId:0": {"type": "CheckListDynProperty",
           "dynProperty": {"key": "col.price", "groupID": 99, "value": false}})";
    // An entry with an unknown type, or with no type as in the next one, gives no value to a row
    // but must pass through a save unchanged. Dropping it would lose stored settings.
    const std::string unknown =
        R"("x": {"type": "FutureDynProperty", "dynProperty": {"key": "x", "groupID": 0}})";
    const std::string untyped = R"("y": {"dynProperty": {"key": "y", "groupID": 0, "value": true}})";
    // Text in place of the group number makes this one entry fail. The column beside it still
    // loads, the failure is printed with the entry's key, and the next save puts the holder's own
    // flag in its place.
    const std::string badFlag = R"("flaggroupID: 0 subGroupId:5": {"type": "CheckListDynProperty",
                                   "dynProperty": {"key": "flag", "groupID": "zero", "value": false}})";
    auto fileWith = [](const std::string& entries) {
        return R"({"propertyObject": {"keyObjectProperties": {}, "keyValueProperties": {)" + entries + "}}}";
    };
    struct Case {
        const char* what;
        std::string text;
        bool columnAfterRestore;
        const char* console;
        std::vector<std::string> keptKeys; // entries still in the file after a save
        bool keptAsBad;
    };
    // In the last case the first 60 characters end inside the name keyValueProperties, so nothing
    // can be read from the file: the column keeps the holder's true, and the save has to set the
    // whole text aside.
    const Case cases[] = {
        {"unknown type", fileWith(column + "," + unknown), false, "", {"x"}, false},
        {"missing type", fileWith(column + "," + untyped), false, "", {"y"}, false},
        {"bad group",
         fileWith(column + "," + badFlag),
         false,
         " 🤬 CheckListDynProperty decode failed: \"flag\"\n",
         {},
         false},
        {"broken JSON",
         fileWith(column).substr(0, 60),
         true,
         "value Dictionary<String, PropertyObject>\n### DECODE FAILED 🤬 ",
         {},
         true},
    };
    for (const Case& c : cases) {
        fs::remove_all(data / "GeneralProperties");
        writeText(generalFile(), c.text);
        TestSettingsHolder holder(true);
        testing::internal::CaptureStdout();
        manager.restoreProperties(holder, nullptr);
        const std::string console = testing::internal::GetCapturedStdout();
        // rfind from position 0 is a prefix test, so the path and details that follow the fixed
        // start of a message need not be spelled out.
        EXPECT_EQ(console.rfind(c.console, 0), 0u) << c.what << ": " << console;
        EXPECT_EQ(holder.column->value(), c.columnAfterRestore) << c.what;
        EXPECT_TRUE(holder.flag->value()) << c.what << ": the flag keeps its value";

        // Saving merges with the stored file and so has to deal with the bad content again; what
        // it prints is captured and dropped.
        testing::internal::CaptureStdout();
        manager.saveProperties(holder.getProperties(), generalPropertiesFolder(), kFile);
        testing::internal::GetCapturedStdout();
        const json saved = readJson(generalFile());
        ASSERT_TRUE(saved.is_object()) << c.what;
        const json& values = saved["propertyObject"]["keyValueProperties"];
        EXPECT_TRUE(values.contains(kFlagKey) && values.contains(kColumnKey)) << c.what;
        for (const std::string& key : c.keptKeys) {
            EXPECT_EQ(values[key], json::parse(c.text)["propertyObject"]["keyValueProperties"][key])
                << c.what;
        }
        // The suffix goes after the full name, as in PropertiesTestSettingsHolder.json.bad. The
        // save writes a new file under the old name, so this copy is what preserves the unreadable
        // text.
        const fs::path bad = generalFile().string() + ".bad";
        EXPECT_EQ(fs::exists(bad), c.keptAsBad) << c.what;
        if (c.keptAsBad) {
            EXPECT_EQ(readText(bad), c.text) << c.what;
        }
    }
}

TEST_F(PropertyManagerTest, AnUndecodableUserFileGetsNoBundleFallback) {
    writeLayer(generalPropertiesFolder(), true, true);
    // Moving the general file gives a bundle file with flag true, and the next line writes a new
    // factory file with false. As the two disagree, the flag after the reset tells which one was
    // read.
    fs::rename(generalFile(), bundle / (std::string(kFile) + ".json")); // the bundle's flag: true
    writeLayer(generalPropertiesFolder(), false, false);                // the factory flag: false
    // A user file that exists but cannot be decoded still counts as present. The bundle stands in
    // for a missing file, not for a broken one.
    writeText(userFile(), "{ not json");
    TestSettingsHolder holder(true);
    testing::internal::CaptureStdout();
    manager.resetProperties(holder, false, false);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("### DECODE FAILED 🤬 " + userFile().string()), std::string::npos) << console;
    EXPECT_FALSE(holder.flag->value()) << "the factory layer, not the bundle's file in place of the user's";

    // With no file in the folders the bundle's file of the class counts.
    fs::remove_all(data / "GeneralProperties");
    fs::remove(userFile());
    // Starts at false, so the true has to come from the bundle. Finding a file there also keeps
    // the restore from writing the holder's values as new factory defaults.
    TestSettingsHolder fromBundle(false);
    manager.restoreProperties(fromBundle, nullptr);
    EXPECT_TRUE(fromBundle.flag->value());
    EXPECT_FALSE(fs::exists(generalFile())) << "a bundle file is not a first run";
}

// Restores read a class's files once and then reuse them; every change of
// the files must still reach the next holder restored.
TEST_F(PropertyManagerTest, RestoresFollowEveryChangeOfTheClassFiles) {
    // Files written well before they are read: the reads are kept.
    const auto age = [](const fs::path& file) {
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    };
    // Restores a new holder through the fixture's manager. Callers pass the opposite of the value
    // they expect, except at the end, where a first run is to keep the holder's own true.
    const auto restored = [&](bool start) {
        TestSettingsHolder holder(true);
        holder.flag->setValue(start);
        manager.restoreProperties(holder, nullptr);
        return holder.flag->value();
    };
    writeLayer(generalPropertiesFolder(), true, true);
    age(generalFile());
    ASSERT_TRUE(restored(false));
    EXPECT_TRUE(restored(false)) << "read again from the kept file";

    // "Set as default" through another manager (each holder may have its own).
    PropertyManager other;
    TestSettingsHolder userDefaults(true);
    userDefaults.flag->setValue(false);
    // The save goes through other and the restore through manager, so a read kept for one manager
    // must not hide a save made by another.
    other.setAsDefault(userDefaults);
    age(userFile());
    EXPECT_FALSE(restored(true)) << "the user's defaults just set";

    // The file replaced from outside the managers.
    const std::string elsewhere = (data / "elsewhere").string();
    // A save into a folder the restores do not look at, followed by a plain file copy. No manager
    // is told that the user file changed; the restore has to notice it from the file.
    writeLayer(elsewhere, true, true);
    fs::copy_file(fs::path(elsewhere) / (std::string(kFile) + ".json"), userFile(),
                  fs::copy_options::overwrite_existing);
    EXPECT_TRUE(restored(false)) << "a file written by someone else";

    // A removed user file leaves the factory defaults; a removed factory file
    // is a first run again.
    fs::remove(userFile());
    writeLayer(generalPropertiesFolder(), false, false);
    age(generalFile());
    EXPECT_FALSE(restored(true));
    // With neither file left, the value passed in is what the restore records and returns.
    fs::remove(generalFile());
    EXPECT_TRUE(restored(true)) << "the holder's own values become the factory file";
    EXPECT_TRUE(fs::exists(generalFile()));
}

// A restore batch compares each file once; saves still reach the next holder
// at once, changes from outside the managers the next batch.
TEST_F(PropertyManagerTest, ARestoreBatchSeesSavesAtOnceAndOutsideChangesNextTime) {
    const auto age = [](const fs::path& file) {
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    };
    const auto restored = [&](bool start) {
        TestSettingsHolder holder(true);
        holder.flag->setValue(start);
        manager.restoreProperties(holder, nullptr);
        return holder.flag->value();
    };
    writeLayer(generalPropertiesFolder(), true, true);
    age(generalFile());
    const std::string elsewhere = (data / "elsewhere").string();
    writeLayer(elsewhere, false, false);
    {
        // The batch lasts as long as this object, so it needs a name and a scope of its own; a
        // temporary would end with its statement.
        const PropertyManager::RestoreBatch batch;
        ASSERT_TRUE(restored(false));
        // From here the general file says false while its kept read says true. The copy stays
        // unnoticed inside the batch, so a false result there can come only from the user layer.
        fs::copy_file(fs::path(elsewhere) / (std::string(kFile) + ".json"), generalFile(),
                      fs::copy_options::overwrite_existing);
        EXPECT_TRUE(restored(false)) << "compared once in the batch";

        PropertyManager other;
        TestSettingsHolder userDefaults(true);
        userDefaults.flag->setValue(false);
        other.setAsDefault(userDefaults);
        age(userFile());
        EXPECT_FALSE(restored(true)) << "a save is seen inside the batch";
        // The file is gone from disk, but its kept read still gives false; without it the kept
        // factory read would give true. After the batch the files are compared again, and the
        // false then comes from the copied factory file.
        fs::remove(userFile());
        EXPECT_FALSE(restored(true)) << "the kept read of the user file serves the batch";
    }
    EXPECT_FALSE(restored(true)) << "after the batch: the factory file copied in, no user file";
    // The whole folder goes, not just its file, so finding it again shows that the restore made
    // it.
    fs::remove_all(data / "UserProperties");
    {
        const PropertyManager::RestoreBatch batch;
        EXPECT_FALSE(restored(true));
        EXPECT_TRUE(fs::is_directory(data / "UserProperties")) << "the folders are made in a batch too";
    }
}

// A point a tool owns and may move: a table of such rows shares them.
class LivePoint final : public PropertyTableRecord {
public:
    explicit LivePoint(double time) : time(time) {}
    std::string_view recordKind() const override { return "point"; }
    // An object with the time and a fixed 1.0: LivePoint(10) gives {"point": [10.0, 1.0]}, so two
    // points differ in JSON by their time alone.
    json toJson() const override { return {{"point", {time, 1.0}}}; }
    double time;
};

// A holder with a points table and two flags; the first flag's callback may
// rename the second (as a holder's callbacks may change other rows).
class TableHolder : public IProperty {
public:
    QUANTELO_PROPERTY_HOLDER(TableHolder)

    TableHolder() {
        table = std::make_shared<PointsTableDynProperty>(PropertyTableRecords{}, "points",
                                                         EPropertyGroupID::points, EPropertySubGroupID::view);
        first = std::make_shared<CheckListDynProperty>(false, "first", "First", EPropertyGroupID::general,
                                                       EPropertySubGroupID::view);
        second = std::make_shared<CheckListDynProperty>(false, "second", "Second", EPropertyGroupID::general,
                                                        EPropertySubGroupID::view);
    }
    // The order matters: first stands before second, so its callback can rename second before that
    // row has its turn. The list is built anew on each call, but its pointers are the members'
    // own, so changes made through it reach the holder.
    DynPropertyList getProperties() override { return {first, second, table}; }

    std::shared_ptr<PointsTableDynProperty> table;
    std::shared_ptr<CheckListDynProperty> first, second;
};

// Turns the rows into JSON, so live points and rows read back from a file can be compared by
// content.
std::vector<json> rowsOf(const TableDynProperty& table) {
    std::vector<json> rows;
    for (const auto& record : table.val) {
        rows.push_back(record->toJson());
    }
    return rows;
}

// The class file is decoded once and its values handed to every holder
// restored from it: what one holder does with its rows reaches no other.
TEST_F(PropertyManagerTest, HoldersRestoredFromOneFileShareNothingTheyCanChange) {
    // Held for the whole test, so the restores below run in one batch.
    PropertyManager::RestoreBatch batch;
    TableHolder defaults;
    defaults.table->val = {std::make_shared<LivePoint>(10), std::make_shared<LivePoint>(20)};
    EXPECT_TRUE(defaults.table->copyValueSharesState()) << "live rows are shared state";
    // Written before a holder is restored, so the restores below are no first run: one and two
    // start with empty tables and take the times 10 and 20 from the file.
    manager.saveProperties(defaults.getProperties(), generalPropertiesFolder(), "PropertiesTableHolder");
    fs::last_write_time(data / "GeneralProperties" / "PropertiesTableHolder.json",
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
    const std::vector<json> stored = rowsOf(*defaults.table);

    TableHolder one;
    manager.restoreProperties(one, nullptr);
    ASSERT_EQ(rowsOf(*one.table), stored);
    EXPECT_FALSE(one.table->copyValueSharesState()) << "rows read back cannot change";
    // Replaces the rows of one holder after its restore. If its table still shared them with the
    // kept read of the file, two would come back with 99 instead of 10 and 20.
    one.table->valuesChanged({std::make_shared<LivePoint>(99)});

    TableHolder two;
    manager.restoreProperties(two, nullptr);
    EXPECT_EQ(rowsOf(*two.table), stored) << "the next holder still takes the file's rows";
    // Checked after two was restored, which must not have put the file's rows back into one.
    ASSERT_EQ(one.table->val.size(), 1U);
    EXPECT_EQ(rowsOf(*one.table).front(), (json{{"point", {99.0, 1.0}}}));

    // The instance's own rows win over the class's.
    TableHolder own;
    own.table->val = {std::make_shared<LivePoint>(5)};
    PropertyObject instance;
    manager.makePropertyObject(own.getProperties(), instance);
    // The trip through JSON turns the live point into a stored row. Its table replaces the two
    // rows of the class file and is not joined with them, so three ends with the single time 5.
    const PropertyObject read = PropertyObject::fromJson(instance.toJson());
    TableHolder three;
    manager.restoreProperties(three, &read);
    EXPECT_EQ(rowsOf(*three.table), (std::vector<json>{{{"point", {5.0, 1.0}}}}));
}

// Each stored layer finds a row under the key it has when that layer is
// applied, also when a callback of the same restore renamed the row.
TEST_F(PropertyManagerTest, ARowRenamedDuringARestoreIsFoundUnderItsNewKey) {
    TableHolder stored;
    stored.first->setValue(true);
    stored.second->setValue(true);
    PropertyObject instance;
    manager.makePropertyObject(stored.getProperties(), instance);
    const std::string renamedKey = "renamedgroupID: 0 subGroupId:1";
    ASSERT_TRUE(instance.keyValueProperties.contains("secondgroupID: 0 subGroupId:1"));
    // The stored values under the new key say false; under the old one true.
    TableHolder renamed;
    // The rename has to come before the call, as the storage key is built from key at that moment.
    // makePropertyObject adds to the object it is given, so the old entry stays beside the new
    // one.
    renamed.second->key = "renamed";
    manager.makePropertyObject({renamed.second}, instance);
    ASSERT_TRUE(instance.keyValueProperties.contains(renamedKey));
    const PropertyObject read = PropertyObject::fromJson(instance.toJson());

    TableHolder holder;
    // The callback refers to the local holder and must not run after it is gone. A key remembered
    // from before the callback would lead to the old entry and set second to true.
    holder.first->closure = [&holder](bool) { holder.second->key = "renamed"; };
    manager.restoreProperties(holder, &read);
    EXPECT_TRUE(holder.first->value());
    EXPECT_FALSE(holder.second->value()) << "read under the key it has after the first row's callback";
}

} // namespace
} // namespace quantelo

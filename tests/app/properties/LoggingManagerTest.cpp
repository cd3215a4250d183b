/*
 * Checks how a changed setting reaches the change log. A property turns itself into a record of
 * name, value, location and action, LoggingManager wraps records in a JSON message, and send
 * passes text to the transport closure. The fixture writes a string table to a temporary folder
 * and sets French as the display language, so a text looked up in the wrong language shows in the
 * result. LoggingManager::shared() is one object for the whole process, so closures set on it by
 * one test would reach the next unless they are cleared.
 */
#include "properties/model/LoggingManager.h"

#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/IntDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "properties/model/LineDynProperty.h"
#include "properties/model/PopUpDynProperty.h"
#include "properties/model/SelectAccountDynProperty.h"
#include "properties/model/SelectSymbolDynProperty.h"
#include "session/Session.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quantelo {
namespace {

// An English string table of its own, with the texts the records name; the
// display language is French, so every text must come from the English table.
class LoggingManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = test::makeTempDir("change-log-strings");
        for (const char* language : {"en", "fr"}) {
            std::filesystem::create_directories(root_ / (std::string(language) + ".lproj"));
        }
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before setResourceRoot names the folder. The table deliberately has no text for
        // changelog.test.none, changelog.test.week or property.group.warnings, because the cases
        // below rely on those gaps.
        std::ofstream(root_ / "en.lproj/Localizable.strings")
            << "\"changelog.test.offset\" = \"Offset unit\";\n"
            << "\"changelog.test.ticks\" = \"Ticks\";\n"
            << "\"changelog.test.points\" = \"Points\";\n"
            << "\"changelog.test.pips\" = \"Pips\";\n"
            << "\"changelog.test.day\" = \"Day\";\n"
            << "\"property.group.view\" = \"View\";\n";
        // These texts differ from the English ones for the same keys, so a lookup by display
        // language would yield "Unité" or "Points FR" and fail the comparison.
        std::ofstream(root_ / "fr.lproj/Localizable.strings")
            << "\"changelog.test.offset\" = \"Unité\";\n"
            << "\"changelog.test.points\" = \"Points FR\";\n";
        LanguageSwitch::setResourceRoot(root_);
        AppLocale::setLanguage(AppLocale::French);
    }
    void TearDown() override {
        AppLocale::setLanguage(AppLocale::English);
        // Both closures live on the shared manager. The transport one test installs refers to a
        // local vector, so it must not outlive that test.
        LoggingManager::shared().appShortVersion = nullptr;
        LoggingManager::shared().transport = nullptr;
        std::filesystem::remove_all(root_);
    }

    static DynProperty::Init init(const char* key, EPropertyGroupID group) {
        return DynProperty::Init{.key = key, .groupID = group};
    }

    std::filesystem::path root_;
};

// Compares whole records, so an extra or absent field fails as well as a wrong text. The two
// lookups fall back differently: a setting without English text gets an empty name, while a group
// without one is given by its title key.
TEST_F(LoggingManagerTest, RecordsNameTheirSettingInEnglish) {
    const ChangeRecord changed = {{"action", "changed"}};
    struct Case {
        const char* name;
        std::shared_ptr<ChangesLoggingDynPropertyProtocol> property;
        const char* expectedName;
        const char* value;
        const char* location;
    };
    // The items carry French words, as a user would see them. The record must ignore these and
    // look up the item key at the selected index: index 0 gives changelog.test.day, hence "Day".
    auto popUp = std::make_shared<PopUpDynProperty>(std::vector<std::string>{"Jour", "Semaine"}, 0,
                                                    init("changelog.test.offset", EPropertyGroupID::view));
    popUp->itemKeys = {"changelog.test.day", "changelog.test.week"};
    auto popUpWithoutText =
        std::make_shared<PopUpDynProperty>(std::vector<std::string>{"Jour", "Semaine"}, 1,
                                           init("changelog.test.offset", EPropertyGroupID::view));
    // Index 1 selects changelog.test.week, which the English table lacks. The value is then empty;
    // neither the shown word "Semaine" nor the key itself is used.
    popUpWithoutText->itemKeys = {"changelog.test.day", "changelog.test.week"};
    // An IntPopUpDynProperty is matched by the number of its item, not by position: 10 finds the
    // item {10, changelog.test.points} and gives "Points", while 7 matches no item and gives an
    // empty value. Accounts are logged as their number in decimal, and a symbol that cannot be
    // found in the cache leaves the value empty.
    const Case cases[] = {
        {"a flag whose key has no English text",
         std::make_shared<BoolDynProperty>(true, init("changelog.test.none", EPropertyGroupID::view)), "",
         "true", "View"},
        {"a number; the group's title key when it has no text",
         std::make_shared<IntDynProperty>(-42, init("changelog.test.offset", EPropertyGroupID::warnings)),
         "Offset unit", "-42", "property.group.warnings"},
        {"the second of three items by value",
         std::make_shared<IntPopUpDynProperty>(
             std::vector<IntPopUpDynProperty::Item>{
                 {5, "changelog.test.ticks"}, {10, "changelog.test.points"}, {20, "changelog.test.pips"}},
             10, init("changelog.test.offset", EPropertyGroupID::view)),
         "Offset unit", "Points", "View"},
        {"a value of no item names nothing",
         std::make_shared<IntPopUpDynProperty>(
             std::vector<IntPopUpDynProperty::Item>{{5, "changelog.test.ticks"}}, 7,
             init("changelog.test.offset", EPropertyGroupID::view)),
         "Offset unit", "", "View"},
        {"a pop-up by its item's key", popUp, "Offset unit", "Day", "View"},
        {"an item key without English text", popUpWithoutText, "Offset unit", "", "View"},
        {"an account by its number",
         std::make_shared<SelectAccountDynProperty>(1001, "changelog.test.offset", "", "",
                                                    EPropertyGroupID::view, EPropertySubGroupID::view,
                                                    PropertyType::account, AccountLookupSubType::all),
         "Offset unit", "1001", "View"},
        {"an instrument the cache does not hold",
         std::make_shared<SelectSymbolDynProperty>(SymbolID(3, 4, false, 5), "changelog.test.offset", "", "",
                                                   EPropertyGroupID::view, EPropertySubGroupID::view,
                                                   PropertyType::symbol),
         "Offset unit", "", "View"},
    };
    for (const Case& c : cases) {
        // The call goes through the logging interface, so one loop serves every kind of property
        // in the table.
        const ChangeRecord record = c.property->changeRecord();
        EXPECT_EQ(record, (ChangeRecord{{"name", c.expectedName},
                                        {"value", c.value},
                                        {"location", c.location},
                                        {"action", "changed"}}))
            << c.name;
    }
}

TEST_F(LoggingManagerTest, MessagesCarryVersionHeaderAndTheRecordsOfLoggingPropertiesOnly) {
    LoggingManager& manager = LoggingManager::shared();
    // Only the flag yields a record. The label and the line stand on either side of it to show
    // that they are skipped without leaving empty entries in msgBody.
    const DynPropertyList list = {
        std::make_shared<LabelDynProperty>("Header", EPropertyGroupID::view, EPropertySubGroupID::view),
        std::make_shared<BoolDynProperty>(false, init("changelog.test.offset", EPropertyGroupID::view)),
        std::make_shared<LineDynProperty>(EPropertyGroupID::view, EPropertySubGroupID::view),
    };
    // No version closure is set yet, so the message has no "version" key at all, not an empty one.
    // Passing true adds " - snapshot" to the header.
    nlohmann::json snapshot = manager.makeSnapshotMessage(list, true);
    EXPECT_EQ(snapshot, nlohmann::json::parse(R"({"code": "", "header": "General settings - snapshot",
        "msgBody": [{"name": "Offset unit", "value": "false", "location": "View", "action": "changed"}]})"));

    // The manager asks this closure when it builds a message, so the version appears from the next
    // message on.
    manager.appShortVersion = [] { return std::optional<std::string>("3.1.4"); };
    // An empty list still gives a complete message, with msgBody as an empty array.
    const nlohmann::json empty = manager.makeSnapshotMessage({}, false);
    EXPECT_EQ(empty, nlohmann::json::parse(
                         R"({"version": "3.1.4", "code": "", "header": "General settings", "msgBody": []})"));
    // A single change uses the same envelope as a snapshot: its one record is put in an array of
    // one, and the header has no suffix. makeRecord adds the "changed" action itself.
    const nlohmann::json change = manager.makeChangeMessage(manager.makeRecord("n", "v", "l"));
    EXPECT_EQ(change["header"], "General settings");
    EXPECT_EQ(
        change["msgBody"],
        nlohmann::json::parse(R"([{"name": "n", "value": "v", "location": "l", "action": "changed"}])"));
}

TEST_F(LoggingManagerTest, WithoutATransportNothingIsSentNorKept) {
    LoggingManager::shared().transport = nullptr;
    LoggingManager::shared().send("{}");
    // Nothing was queued for later: a transport installed now hears nothing.
    std::vector<std::string> heard;
    // The lambda holds heard by reference, so it is valid only while this test runs.
    LoggingManager::shared().transport = [&heard](const std::string& text) { heard.push_back(text); };
    EXPECT_TRUE(heard.empty());
    // The text is expected in heard right after send returns, unchanged, so delivery here is
    // immediate.
    LoggingManager::shared().send("{\"a\": 1}");
    EXPECT_EQ(heard, std::vector<std::string>{"{\"a\": 1}"});
}

TEST_F(LoggingManagerTest, AUsersChoiceIsLoggedAfterItsChange) {
    // Setters and logging closures append to this one list, which makes their relative order
    // visible.
    std::vector<std::string> events;
    const auto logTo = [&events](DynProperty& property) {
        property.loggingClosure = [&events](const std::any& record) {
            // The record arrives as std::any. The pointer form of any_cast gives null for another
            // type instead of throwing, so a wrong type shows up as "log ?" in the list.
            const auto* fields = std::any_cast<ChangeRecord>(&record);
            events.push_back("log " + (fields ? fields->at("value") : std::string("?")));
        };
    };
    // Construction already runs the setter with the initial value, which is the "set false" at the
    // head of the expected list. No logging closure is attached yet, so nothing is logged for it.
    BoolDynProperty flag(false, init("changelog.test.offset", EPropertyGroupID::view),
                         [&events](bool value) { events.push_back(value ? "set true" : "set false"); });
    logTo(flag);
    flag.tap(true);

    SelectAccountDynProperty account(
        std::nullopt, "changelog.test.offset", "", "", EPropertyGroupID::view, EPropertySubGroupID::view,
        PropertyType::account, AccountLookupSubType::all,
        [&events](std::int64_t id) { events.push_back("account " + std::to_string(id)); });
    logTo(account);
    // Choosing no account logs -1 but does not run the setter, whose parameter is a plain integer
    // with no empty state.
    account.accountSelected(std::nullopt);
    account.accountSelected(1002);

    SelectSymbolDynProperty symbol(
        std::nullopt, "changelog.test.offset", "", "", EPropertyGroupID::view, EPropertySubGroupID::view,
        PropertyType::symbol,
        [&events](const std::optional<SymbolID>& id) { events.push_back(id ? "symbol" : "no symbol"); });
    logTo(symbol);
    // The symbol setter takes an optional, so it can be told of an empty choice. The log value is
    // then an empty string, which leaves "log " with its trailing space.
    symbol.symbolSelected(std::nullopt);

    EXPECT_EQ(events, (std::vector<std::string>{"set false", "set true", "log true", "log -1", "account 1002",
                                                "log 1002", "no symbol", "log "}));
}

} // namespace
} // namespace quantelo

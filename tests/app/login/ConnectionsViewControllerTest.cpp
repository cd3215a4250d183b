// The connection editor and its pop-up: names checked and saved under a new
// alias each time, a broker's name refused, choices and removals through the
// pop-up's entries, and the keychain items of a connection that is gone.

#include "login/ConnectionsViewController.h"
#include "login/ConnectionSettingSelector.h"
#include "platform/UserDefaults.h"
#include "properties/kinds/StringDynProperty.h"
#include "properties/kinds/TestConnectionDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "theme/branding/ConnectionKeyStore.h"
#include "theme/branding/KXBrandingSettings.h"

#include "controls/buttons/QLButton.h"
#include "platform/FileTroubles.h"

#include "support/FileSizeLimit.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace quantelo {
namespace {

namespace fs = std::filesystem;

// Keeps keys in a plain map in place of a keychain. The map is public, so tests can both seed it
// before a step and look into it afterwards, without going through the interface the controller's
// side uses.
class KeysInMemory final : public ConnectionKeyStore {
public:
    // An alias with no entry gives nullopt, which a caller can tell apart from an entry whose key
    // is the empty string.
    std::optional<std::string> readKey(const std::string& alias) const override {
        const auto found = items.find(alias);
        return found == items.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    void writeKey(const std::string& alias, const std::string& key) override { items[alias] = key; }
    void removeKey(const std::string& alias) override { items.erase(alias); }
    std::map<std::string, std::string> items;
};

// Derives every field from the name, so a test can predict them: "Mine" gets alias "alias-Mine",
// key "key-Mine", trading address "Mine.example:443" and branding address "Mine.example:8443". The
// broker flag goes into fromJson, and that alone sets a broker's entry apart from a user's here.
ServerSetting connection(const std::string& name, bool broker) {
    ServerSetting setting("alias-" + name, name, name + ".example:443", true, "key-" + name,
                          name + ".example:8443", true, std::nullopt);
    setting.fromJson = broker;
    return setting;
}

// Member order matters: branding is given raw pointers to defaults and keys, so both are declared
// before it and are destroyed after it.
class ConnectionsViewControllerTest : public ::testing::Test {
protected:
    fs::path folder = test::makeTempDir("connection-editor");
    UserDefaults defaults{(folder / "defaults.json").string()};
    KeysInMemory keys;
    std::unique_ptr<KXBrandingSettings> branding;
    std::vector<std::string> forgotten;

    void SetUp() override {
        test::testApplication();
        installConnectionSelectorEditor();
        KXBrandingSettings::Sources sources;
        sources.defaults = &defaults;
        branding = std::make_unique<KXBrandingSettings>(sources);
        branding->setKeyStore(&keys);
        // The positions are relied on below: Broker is 0, Mine 1 and Other 2, so an appended
        // connection gets index 3. The whole list is assigned anew, which drops whatever an
        // earlier call left in it.
        branding->serverSettings = {connection("Broker", true), connection("Mine", false),
                                    connection("Other", false)};
        // Seeds keys for the two user connections only; the broker's entry has none in the store.
        keys.items = {{"alias-Mine", "key-Mine"}, {"alias-Other", "key-Other"}};
    }
    // remove_all accepts a folder that is already gone, so this may run again after a test has
    // called it by hand.
    void TearDown() override { fs::remove_all(folder); }

    // Builds a new controller over the fixture's branding and defaults. The forgetLogin callback
    // records the aliases it is given and captures this, so a view must not outlive the fixture;
    // the tests hold it in a local variable.
    std::unique_ptr<ConnectionsViewController> editor() {
        ConnectionsServices services;
        services.branding = branding.get();
        services.defaults = &defaults;
        services.forgetLogin = [this](const std::string& alias) { forgotten.push_back(alias); };
        return std::make_unique<ConnectionsViewController>(std::move(services));
    }

    // Types into a row as its editor does.
    static void type(ConnectionsViewController& view, const std::string& key, const std::string& text) {
        // The assertion below leaves only this helper, not the test that called it: a wrong key
        // marks the test as failed, and the test then carries on with the field unchanged.
        auto row = view.property(key);
        ASSERT_TRUE(row) << key;
        row->applyTextChange(text);
    }

    // The branding address is not typed, because an edit of the trading address fills it. The key
    // is the same fixed text each time, so a test can search stored data for it.
    static void fill(ConnectionsViewController& view, const std::string& name, const std::string& url) {
        type(view, "property.serverName", name);
        type(view, "property.serverUrl", url);
        type(view, "property.brandingKey", "secret-branding-key");
    }

    // Gives null when the row is missing or shows another kind of widget, so callers assert on the
    // result before using it.
    static ConnectionSettingSelector* selector(ConnectionsViewController& view) {
        auto row = view.property("property.connection");
        return row ? qobject_cast<ConnectionSettingSelector*>(row->presentationView()) : nullptr;
    }

    // Lists the connections held in memory, in order and with the broker's included, whereas
    // namesOnDisk below sees only what was stored.
    std::vector<std::string> names() const {
        std::vector<std::string> list;
        for (const ServerSetting& setting : branding->serverSettings) {
            list.push_back(setting.serverName);
        }
        return list;
    }
};

TEST_F(ConnectionsViewControllerTest, SavingChecksTheFieldsAndTheName) {
    struct Case {
        const char* name;
        std::function<void(ConnectionsViewController&)> edit;
        std::vector<std::string> names;
        QString status;
        bool error;
    };
    // Empties all four fields, since a new editor opens on an existing connection's values. With
    // everything empty, the status is expected to name just one field, Name.
    const auto clear = [](ConnectionsViewController& view) {
        for (const char* key :
             {"property.serverName", "property.serverUrl", "property.brandingUrl", "property.brandingKey"}) {
            type(view, key, "");
        }
    };
    const Case cases[] = {
        {"all empty: the name is named", clear, {"Broker", "Mine", "Other"}, "Fill in the field: Name", true},
        {"no branding key",
         [&](ConnectionsViewController& view) {
             // The trading address also fills the branding address, which leaves the key as the
             // one empty field for the message to name.
             clear(view);
             type(view, "property.serverName", "New");
             type(view, "property.serverUrl", "new.example:443");
         },
         {"Broker", "Mine", "Other"},
         "Fill in the field: Branding key",
         true},
        {"a broker's name is refused",
         [](ConnectionsViewController& view) { fill(view, "Broker", "changed.example:443"); },
         {"Broker", "Mine", "Other"},
         "This name belongs to a connection of the broker: choose another name",
         true},
        {"a new name is appended",
         [](ConnectionsViewController& view) { fill(view, "New", "new.example:443"); },
         {"Broker", "Mine", "Other", "New"},
         "The connection was added",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called by hand so that each row starts from the same three connections; otherwise a name
        // added by one row would show up in the next.
        SetUp();
        // The view is local to the loop body, so it is destroyed before the next SetUp replaces
        // the branding object it points to.
        auto view = editor();
        c.edit(*view);
        view->saveConnection();
        EXPECT_EQ(names(), c.names);
        EXPECT_EQ(view->statusText(), c.status);
        EXPECT_EQ(view->statusIsError(), c.error);
        TearDown();
    }
}

// The names of the user's connections as the file on disk holds them, as
// the next start reads them.
std::vector<std::string> namesOnDisk(const fs::path& file) {
    // With exceptions turned off in parse, a missing or broken file yields a discarded value. That
    // is not an object, so the result is an empty list and the comparison in the test fails in the
    // ordinary way instead of throwing.
    std::ifstream in(file);
    const nlohmann::json values = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> names;
    if (!values.is_object() || !values.contains("serverSettings") || !values["serverSettings"].is_string()) {
        return names;
    }
    // The setting is a string that itself contains JSON, hence the second parse.
    const nlohmann::json list =
        nlohmann::json::parse(values["serverSettings"].get<std::string>(), nullptr, false);
    for (const nlohmann::json& entry : list.is_array() ? list : nlohmann::json::array()) {
        if (entry.is_object() && entry.contains("serverName") && entry["serverName"].is_string()) {
            names.push_back(entry["serverName"].get<std::string>());
        }
    }
    return names;
}

// Save, pressed as the user does, says "added" or "updated" only once the
// list is on disk. A disk that refuses the write (a file-size limit, as a
// full disk refuses it) is told in the status line with the file and the
// system's reason; the connection is listed for the run, and the file keeps
// what it had.
TEST_F(ConnectionsViewControllerTest, SaveSaysAddedOnlyOnceTheFileHoldsIt) {
    // As the terminal runs: the store's refusals reach the reports.
    UserDefaults::setWriteFailureHandler(
        [](const std::string& path, const std::string& reason) { reportSaveFailure(path, reason); });
    // By default a write past the file-size limit raises a signal that ends the process; when that
    // signal is ignored, the write fails with EFBIG instead, the reason looked for in the status
    // below.
    test::FileSizeSignalAsTheTerminalSetsIt signal;
    const fs::path file = folder / "defaults.json";
    struct Case {
        const char* what;
        const char* name;
        bool full;
        // Left empty in the full-disk rows, where the loop looks for parts of the message instead
        // of comparing it whole.
        QString status;
        std::vector<std::string> onDisk;
    };
    // The rows build on one another and must stay in this order. "Later" is refused in the second
    // row, so the file keeps three names through the third; the last row saves a change to "Mine"
    // and the file then holds four, "Later" included. The broker's entry is not among the stored
    // names.
    const Case cases[] = {
        {"a new name with room", "New", false, "The connection was added", {"Mine", "Other", "New"}},
        {"a new name on a full disk", "Later", true, "", {"Mine", "Other", "New"}},
        {"a changed one on a full disk", "Mine", true, "", {"Mine", "Other", "New"}},
        // The list held for the run reaches the file with the next save.
        {"a changed one with room",
         "Mine",
         false,
         "The connection was updated",
         {"Mine", "Other", "New", "Later"}},
    };
    auto view = editor();
    // The button must be on screen for the visibility check and for the simulated click.
    view->show();
    // The start's list, saved as it stands.
    ASSERT_TRUE(branding->storeUserConnections());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fill(*view, c.name, std::string(c.name) + ".example:443");
        ASSERT_TRUE(view->saveButton->isVisible() && view->saveButton->isEnabled());
        {
            // The optional is filled only for full-disk rows, and a limit of 0 leaves no room for
            // a single byte. The inner block ends straight after the click, so the limit covers
            // the save and not the checks that follow.
            std::optional<test::FileSizeLimit> limit;
            if (c.full) {
                limit.emplace(0);
            }
            QTest::mouseClick(view->saveButton, Qt::LeftButton);
        }
        if (c.full) {
            EXPECT_TRUE(view->statusIsError());
            const std::string status = view->statusText().toStdString();
            EXPECT_NE(status.find("could not be saved to " + file.string()), std::string::npos) << status;
            EXPECT_NE(status.find(std::strerror(EFBIG)), std::string::npos) << status;
        } else {
            EXPECT_FALSE(view->statusIsError());
            EXPECT_EQ(view->statusText(), c.status);
        }
        const std::vector<std::string> listed = names();
        // Holds for refused saves too: the list in memory takes the connection even though the
        // file does not.
        EXPECT_NE(std::find(listed.begin(), listed.end(), c.name), listed.end()) << "listed for the run";
        EXPECT_EQ(namesOnDisk(file), c.onDisk);
    }
    // The handler is static and would otherwise stay in place for the tests that run after this
    // one.
    UserDefaults::setWriteFailureHandler(nullptr);
}

TEST_F(ConnectionsViewControllerTest, ANewNameIsSelectedAndTheTradingAddressFillsTheBrandingOne) {
    auto view = editor();
    type(*view, "property.serverUrl", "typed.example:443");
    EXPECT_EQ(view->brandingUrl, "typed.example:443");
    EXPECT_EQ(
        std::static_pointer_cast<TestConnectionDynProperty>(view->property("property.brandingUrl"))->value(),
        "typed.example:443");
    type(*view, "property.brandingUrl", "brand.example:8443");
    EXPECT_EQ(view->serverUrl, "typed.example:443") << "the branding field is its own afterwards";

    fill(*view, "New", "new.example:443");
    view->saveConnection();
    // The new entry comes after Broker, Mine and Other, so its index in the full list is 3.
    EXPECT_EQ(defaults.integerForKey("selectedServerIndex"), 3);
    EXPECT_EQ(view->serverName, "New");
    ConnectionSettingSelector* popup = selector(*view);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->currentText(), "New");
    // Stored without the key; the key is in the keychain under the new alias.
    const auto stored = nlohmann::json::parse(defaults.stringForKey("serverSettings").value_or("[]"));
    // Three entries are stored against four in memory, as the broker's is left out. The new
    // connection is therefore stored[2] although its selected index is 3.
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[2]["brandingKey"], "");
    // The alias is made during the save, so it is read back from the last entry rather than
    // predicted.
    const std::string alias = branding->serverSettings.back().alias;
    EXPECT_EQ(keys.items[alias], "secret-branding-key");
    // Searches the whole stored text, so the key would be found under any field, not just
    // brandingKey.
    EXPECT_EQ(defaults.stringForKey("serverSettings")->find("secret-branding-key"), std::string::npos);
}

TEST_F(ConnectionsViewControllerTest, SavingOneNameTwiceKeepsOneConnectionWithTheSecondAlias) {
    auto view = editor();
    fill(*view, "Twice", "first.example:443");
    view->saveConnection();
    // Copied as a string, because the second save gives the entry another alias.
    const std::string firstAlias = branding->serverSettings.back().alias;
    // Only the address changes. The name stays "Twice", which is what makes the second save an
    // update, and the branding address follows the new trading one.
    type(*view, "property.serverUrl", "second.example:443");
    view->saveConnection();
    EXPECT_EQ(view->statusText(), "The connection was updated");
    EXPECT_EQ(names(), (std::vector<std::string>{"Broker", "Mine", "Other", "Twice"}));
    const ServerSetting& saved = branding->serverSettings.back();
    EXPECT_EQ(saved.serverUrl, "second.example:443");
    EXPECT_EQ(saved.brandingUrl, "second.example:443");
    EXPECT_NE(saved.alias, firstAlias);
    // The replaced alias takes its keychain items with it.
    EXPECT_EQ(keys.items.count(firstAlias), 0u);
    EXPECT_EQ(keys.items.count(saved.alias), 1u);
    // Exactly one alias was forgotten, so the first save, which replaced nothing, did not report
    // any.
    EXPECT_EQ(forgotten, std::vector<std::string>{firstAlias});
}

TEST_F(ConnectionsViewControllerTest, ThePopUpChoosesAndRemovesAndABrokerEntryHasNoDeleteButton) {
    // Set before the editor is built, so that it opens with an index that three connections cannot
    // satisfy.
    defaults.setInteger(7, "selectedServerIndex");
    auto view = editor();
    EXPECT_EQ(view->serverName, "Broker") << "an index past the end shows the first";
    ConnectionSettingSelector* popup = selector(*view);
    ASSERT_NE(popup, nullptr);
    std::vector<ConnectionSettingSelectorMenuItem*> entries = popup->entryViews();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_FALSE(entries[0]->useButton);
    EXPECT_TRUE(entries[0]->actionButton->isHidden());
    EXPECT_TRUE(entries[1]->useButton);

    // Runs the entry's action directly, without a mouse click. Entry 1 is Mine, so index 1 is
    // expected in the defaults.
    entries[1]->selectedAction();
    EXPECT_EQ(defaults.integerForKey("selectedServerIndex"), 1);
    EXPECT_EQ(view->serverName, "Mine");
    EXPECT_EQ(view->brandingKey, "key-Mine");

    // Removing the chosen one selects the last one left and its items go.
    popup = selector(*view);
    ASSERT_NE(popup, nullptr);
    // Fetched again after the choice, so the removal does not rely on entry pointers taken before
    // it.
    entries = popup->entryViews();
    ASSERT_EQ(entries.size(), 3u);
    entries[1]->closeAction();
    EXPECT_EQ(names(), (std::vector<std::string>{"Broker", "Other"}));
    // The number is 1 before and after: Mine was at 1, and once it is gone Other, the last one
    // left, moves there. Only the name checked next shows that the selection changed.
    EXPECT_EQ(defaults.integerForKey("selectedServerIndex"), 1);
    EXPECT_EQ(view->serverName, "Other");
    EXPECT_EQ(keys.items.count("alias-Mine"), 0u);
    EXPECT_EQ(forgotten, std::vector<std::string>{"alias-Mine"});
    EXPECT_TRUE(view->statusText().isEmpty());
}

TEST(ConnectionSettingSelectorTest, EntriesRunOnlyTheirOwnClosure) {
    test::testApplication();
    ConnectionSettingSelector popup;
    // An empty list is accepted, even before either closure has been set.
    popup.buildMenu({});
    EXPECT_TRUE(popup.entryViews().empty());
    ItemSelectionValue fixed;
    fixed.title = "Fixed";
    ItemSelectionValue mine;
    mine.title = "Mine";
    mine.canRemove = true;
    std::vector<std::string> chosen;
    std::vector<std::string> removed;
    // Both closures read the optional without checking it, so they count on being handed a value.
    popup.selectedClosure = [&](const std::optional<ItemSelectionValue>& v) { chosen.push_back(v->title); };
    popup.removingClosure = [&](const std::optional<ItemSelectionValue>& v) { removed.push_back(v->title); };
    popup.buildMenu({fixed, mine});
    const auto entries = popup.entryViews();
    ASSERT_EQ(entries.size(), 2u);
    entries[0]->selectedAction();
    entries[1]->closeAction();
    // One entry in each list shows that choosing "Fixed" did not also report a removal, and that
    // removing "Mine" did not also report a choice.
    EXPECT_EQ(chosen, std::vector<std::string>{"Fixed"});
    EXPECT_EQ(removed, std::vector<std::string>{"Mine"});
}

} // namespace
} // namespace quantelo

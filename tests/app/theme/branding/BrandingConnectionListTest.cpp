/*
 * Checks how KXBrandingSettings saves and removes connections, and what it leaves in the user
 * defaults and in the key store. The fixture hands it a defaults file in a temporary folder and an
 * in-memory key store, so a test can look at both sides after a change. Connections are built by
 * connection(), which derives the server name and key from the alias, and the expected values rely
 * on that.
 */
#include "theme/branding/ConnectionKeyStore.h"
#include "theme/branding/KXBrandingSettings.h"

#include "platform/UserDefaults.h"

#include "support/TestPaths.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

namespace fs = std::filesystem;

// Keeps the keys in a map the tests can inspect. Writing an alias again replaces its key, and
// removing an unknown alias does nothing.
class MapConnectionKeys final : public ConnectionKeyStore {
public:
    std::optional<std::string> readKey(const std::string& alias) const override {
        const auto found = items.find(alias);
        // Both branches need a common type, so the found text is wrapped in an optional
        // explicitly.
        return found == items.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    void writeKey(const std::string& alias, const std::string& key) override { items[alias] = key; }
    void removeKey(const std::string& alias) override { items.erase(alias); }

    std::map<std::string, std::string> items;
};

// For the alias "a" this gives the server name "a server" and the key "key-a". The user's own
// connections also get a login and password, so that the check for an empty stored password has
// something to catch.
ServerSetting connection(const std::string& alias, bool broker) {
    ServerSetting setting(alias, alias + " server", alias + ".example:443", true, "key-" + alias, "", true,
                          std::nullopt);
    setting.fromJson = broker;
    if (!broker) {
        setting.exploreLogin = "demo";
        setting.explorePassword = "demo-secret";
    }
    return setting;
}

// Branding settings without a file over user defaults and a secret store of
// the test's own.
class BrandingConnectionListTest : public ::testing::Test {
protected:
    // Declared before the defaults, whose initialiser uses the folder; members are initialised in
    // the order of their declaration.
    fs::path folder = test::makeTempDir("branding-connections");
    UserDefaults defaults{(folder / "defaults.json").string()};
    MapConnectionKeys keys;

    void TearDown() override { fs::remove_all(folder); }

    // No resource path is set, so the list given here is the whole list. The settings get plain
    // pointers to the fixture's defaults and keys and must not outlive them.
    std::unique_ptr<KXBrandingSettings> branding(std::vector<ServerSetting> list) {
        KXBrandingSettings::Sources sources;
        sources.defaults = &defaults;
        auto made = std::make_unique<KXBrandingSettings>(sources);
        made->serverSettings = std::move(list);
        made->setKeyStore(&keys);
        return made;
    }

    nlohmann::json stored() const {
        // Without a stored value this parses "null" and gives a JSON null, so a caller's
        // is_array() check fails instead of the parser throwing.
        return nlohmann::json::parse(defaults.stringForKey("serverSettings").value_or("null"));
    }
};

TEST_F(BrandingConnectionListTest, SavingAndRemovingSelectAndStoreOnlyTheUsersConnections) {
    struct Case {
        const char* name;
        std::vector<ServerSetting> list;
        std::function<void(KXBrandingSettings&)> change;
        std::int64_t selected;
        std::vector<std::string> storedAliases;
    };
    ServerSetting brokerReplacement = connection("mine", false);
    // The same server name that connection("broker", true) gets, though the alias differs. Saving
    // it therefore replaces the broker's entry in place.
    brokerReplacement.serverName = "broker server";
    // Indices count the whole list, brokers included. Saving to broker, a, b puts the new one at
    // 3, while the stored list leaves the broker out. Removing index 0 there takes the broker away
    // and selects the last one left, 1. An emptied list selects -1 and stores an empty array.
    // Replacing an entry leaves the selection alone, so the 7 set before the change remains.
    const Case cases[] = {
        {"save a new one to three",
         {connection("broker", true), connection("a", false), connection("b", false)},
         [](KXBrandingSettings& s) { s.saveServerSetting(connection("new", false)); },
         3,
         {"a", "b", "new"}},
        {"remove the first of three",
         {connection("broker", true), connection("a", false), connection("b", false)},
         [](KXBrandingSettings& s) { s.removeServerSetting(0); },
         1,
         {"a", "b"}},
        {"remove the only one",
         {connection("a", false)},
         [](KXBrandingSettings& s) { s.removeServerSetting(0); },
         -1,
         {}},
        {"save over a broker's server name",
         {connection("broker", true), connection("a", false)},
         [&](KXBrandingSettings& s) { s.saveServerSetting(brokerReplacement); },
         7,
         {"mine", "a"}},
    };
    for (const Case& c : cases) {
        // The defaults are shared by all cases, so the index goes back to a value no list here
        // reaches.
        defaults.setInteger(7, "selectedServerIndex");
        auto settings = branding(c.list);
        c.change(*settings);
        EXPECT_EQ(defaults.integerForKey("selectedServerIndex"), c.selected) << c.name;
        const nlohmann::json list = stored();
        ASSERT_TRUE(list.is_array()) << c.name;
        std::vector<std::string> aliases;
        for (const nlohmann::json& entry : list) {
            aliases.push_back(entry.at("alias").get<std::string>());
            // The secrets never reach the defaults: they come back from the store.
            EXPECT_EQ(entry.at("brandingKey"), "") << c.name;
            EXPECT_EQ(entry.at("explorePassword"), "") << c.name;
            EXPECT_FALSE(entry.at("fromJson").get<bool>()) << c.name;
        }
        EXPECT_EQ(aliases, c.storedAliases) << c.name;
        // Searches the raw text, so a key stored under some other field name is found as well.
        EXPECT_EQ(defaults.stringForKey("serverSettings")->find("key-"), std::string::npos) << c.name;
    }
    // Saving is what put these two keys in the store, under the aliases of the saved connections.
    EXPECT_EQ(keys.readKey("new"), "key-new");
    EXPECT_EQ(keys.readKey("mine"), "key-mine");
}

TEST_F(BrandingConnectionListTest, RemovingAConnectionForgetsItsKeyAndAnIndexOutsideChangesNothing) {
    auto settings = branding({connection("a", false), connection("b", false)});
    // Puts "key-a" in the store. The list already has this connection, so it is replaced and the
    // size stays 2.
    settings->saveServerSetting(connection("a", false));
    ASSERT_EQ(keys.readKey("a"), "key-a");
    // One index past the end and one below zero; neither may touch the list.
    settings->removeServerSetting(5);
    settings->removeServerSetting(-1);
    EXPECT_EQ(settings->serverSettings.size(), 2u);
    settings->removeServerSetting(0);
    EXPECT_EQ(keys.readKey("a"), std::nullopt);
    EXPECT_EQ(settings->serverSettings.size(), 1u);
}

TEST_F(BrandingConnectionListTest, TheStoreIdentifierComesFromTheDefaultsOnly) {
    auto settings = branding({});
    settings->loadTrackID();
    EXPECT_EQ(settings->trackID, std::nullopt);
    defaults.setString("1234567", "trackID");
    // The identifier is read anew at each call: absent at first, then the text set in between.
    settings->loadTrackID();
    EXPECT_EQ(settings->trackID, "1234567");
}

} // namespace
} // namespace quantelo

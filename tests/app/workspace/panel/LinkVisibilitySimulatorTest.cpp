// End to end: after a real logon to the simulated platform, an instrument is
// visible to the linking exactly when one of the user's accounts may see its
// group and route under the rules the platform sent.

#include "workspace/panel/LinkManager.h"

#include "cache/DataCache.h"
#include "instruments/SymbolInfo.h"
#include "session/Session.h"
#include "shell/ApplicationRoot.h"
#include "support/SimulatorFixture.h"
#include "support/TestPaths.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace quantelo {
namespace {

// Account 1002 sees the route and the instrument group 1 only; account 1001
// is given no visibility at all (the demo's own visibility rules go).
void showGroupOneToSecondAccount(nlohmann::ordered_json& json) {
    auto& transfer = json.at("transfer");
    for (auto it = transfer.begin(); it != transfer.end();) {
        const auto& fields = (*it)["fields"];
        const bool visibility = (*it)["type"] == "property" && fields.contains("value") &&
                                fields["value"].get<std::string>().rfind("VISIBILITY_", 0) == 0;
        it = visibility ? transfer.erase(it) : it + 1;
    }
    for (const char* value : {"VISIBILITY_ROUTE=-1", "VISIBILITY_INSTRUMENT_GROUP=1"}) {
        transfer.push_back(
            {{"type", "property"},
             {"fields", {{"name", "RULE"}, {"id", 1002}, {"ownerType", 4}, {"value", value}}}});
    }
}

class LinkVisibilitySimulatorTest : public test::SimulatorFixture {};

TEST_F(LinkVisibilitySimulatorTest, VisibilityFollowsTheAccountsRules) {
    startSimulator(test::scenario("demo.json", showGroupOneToSecondAccount));
    logOn("demo", "link-visibility-test");
    const std::shared_ptr<DataCache> cache = test::session().dataCache();
    ASSERT_TRUE(cache);
    ASSERT_TRUE(waitFor([&] {
        const auto symbols = cache->symbolsDictionary.get();
        return symbols && !symbols->isEmpty() && cache->accountsDictionary.count() == 2;
    }));

    // The application root's link manager, over the session's cache.
    const ApplicationRoot root(test::session(), ApplicationRoot::Options::composedElsewhere());
    std::set<std::string> visible, hidden;
    for (const auto& symbol : cache->symbolsDictionary.get()->allValues()) {
        ASSERT_TRUE(symbol->instrument());
        const std::string& name = symbol->instrument()->name;
        const bool groupOne = symbol->instrument()->instrumentGroupID == 1;
        const bool seen = root.links()->isSymbolVisible(symbol->symbolID());
        EXPECT_EQ(seen, groupOne) << name;
        (seen ? visible : hidden).insert(name);
    }
    EXPECT_TRUE(visible.contains("EUR/USD"));
    EXPECT_FALSE(hidden.empty());
}

} // namespace
} // namespace quantelo

// The news panel's bookkeeping: the pick list, the ticks of new and restored
// panels, the settings page's announcements, hidden rows of unticked feeds,
// the saved state and the link rule.

#include "NewsTestSupport.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "controls/buttons/QLButton.h"
#include "messages/news/RssItem.h"
#include "messages/news/RssNotification.h"
#include "messages/news/RssPropertiesTableAdapter.h"
#include "messages/news/RssPropertyRowItem.h"
#include "messages/news/RssRowItem.h"
#include "messages/news/RssTableAdapter.h"
#include "session/connection/SessionNotification.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "workspace/panel/PanelDecoding.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

// One text per choice, in the picker's order: the key, then + if ticked or - if not. "B+", "A-" so
// means B first and ticked, A second and unticked.
std::vector<std::string> newsPickList(const RssTableViewController& panel) {
    std::vector<std::string> names;
    for (const auto& choice : panel.rssPicker->values) {
        names.push_back(choice->key + (choice->selected ? "+" : "-"));
    }
    return names;
}

// A settings table filled by hand, one row per feed in the given order. The rows are made against
// the adapter's own columnsDictionary, so setUp runs before the loop.
std::shared_ptr<const RssPropertiesTableAdapter> newsSettingsTable(const RssPropertyItems& feeds) {
    auto adapter = std::make_shared<RssPropertiesTableAdapter>();
    adapter->setUp(false);
    for (const RssPropertyItem& feed : feeds) {
        adapter->arrayRowItems.push_back(RssPropertyRowItem::make(
            std::make_shared<const RssPropertyItem>(feed), adapter->columnsDictionary));
    }
    return adapter;
}

// A row of the feed, given straight to the panel as an answer would.
void newsAddRow(RssTableViewController& panel, const std::string& feed, const std::string& subject) {
    // The row only joins localArrayRowItems here; the table shows it after showLoadedRows. The
    // feed's name in the item is what ties the row to a tick.
    panel.localArrayRowItems.push_back(
        RssRowItem::make(std::make_shared<const RssItem>("", feed, "", subject, subject, "", ""),
                         panel.adapter()->columnsDictionary));
}

// Traced for two active feeds: A is stored first and B second, the picker lists B, then A, both
// ticked, and is enabled. With A twice and C, the name A is listed once, so two choices remain and
// the picker is still enabled.
TEST(RssTableViewControllerTest, ThePickListListsTheActiveFeedsLastFirstAndNeedsTwo) {
    struct Case {
        const char* what;
        RssPropertyItems feeds;
        std::vector<std::string> listed;
        bool enabled;
    };
    const Case cases[] = {
        {"no list", {}, {}, false},
        {"none active", {RssPropertyItem(false, "A", "http://a")}, {}, false},
        {"one active",
         {RssPropertyItem(true, "A", "http://a"), RssPropertyItem(false, "B", "http://b")},
         {"A+"},
         false},
        {"two active",
         {RssPropertyItem(true, "A", "http://a"), RssPropertyItem(true, "B", "http://b")},
         {"B+", "A+"},
         true},
        {"one name twice",
         {RssPropertyItem(true, "A", "http://a"), RssPropertyItem(true, "A", "http://other"),
          RssPropertyItem(true, "C", "http://c")},
         {"C+", "A+"},
         true},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        test::NewsWorld world;
        // The case without feeds writes no file, so it runs the path of a missing list, not of an
        // empty one.
        if (!entry.feeds.empty()) {
            world.writeFeeds(entry.feeds);
        }
        auto panel = world.makePanel();
        panel->loadStoredFeeds();
        panel->updateRssPicker();
        EXPECT_EQ(newsPickList(*panel), entry.listed);
        EXPECT_EQ(panel->rssPicker->isEnabled(), entry.enabled);
    }
    // Of two feeds of one name, the upper one stands.
    test::NewsWorld world;
    world.writeFeeds({RssPropertyItem(true, "A", "http://a"), RssPropertyItem(true, "A", "http://other")});
    auto panel = world.makePanel();
    panel->loadStoredFeeds();
    EXPECT_EQ(panel->activeRssPropertiesFeeds, (std::map<int, std::string>{{0, "A"}}));
}

TEST(RssTableViewControllerTest, ARestoredPanelKeepsItsTicksAndHidesTheRowsOfUntickedFeeds) {
    test::NewsWorld world;
    world.writeFeeds({RssPropertyItem(true, "A", "http://a"), RssPropertyItem(true, "B", "http://b")});
    auto fresh = world.makePanel();
    fresh->loadStoredFeeds();
    EXPECT_EQ(fresh->checkedRssFeeds, (std::set<std::string>{"A", "B"}));
    // Gone names no stored feed. The selection is taken over as given, so the name stays among the
    // ticks through save and restore, though the picker has no choice for it.
    fresh->selectionChanged(*fresh->rssPicker, {"B", "Gone"});
    nlohmann::ordered_json saved;
    fresh->encode(saved);

    auto restored =
        std::make_unique<RssTableViewController>(world.context, world.clock.services(world.opened));
    // Set before the feeds load: a new panel ticks its active feeds, as fresh did above, and would
    // tick A again here.
    restored->isNewController = false;
    restored->initFromDecoder(nlohmann::json::parse(saved.dump()));
    restored->loadViewIfNeeded();
    restored->loadStoredFeeds();
    EXPECT_EQ(restored->checkedRssFeeds, (std::set<std::string>{"B", "Gone"}));
    restored->updateRssPicker();
    EXPECT_EQ(newsPickList(*restored), (std::vector<std::string>{"B+", "A-"}));

    newsAddRow(*restored, "A", "from A");
    newsAddRow(*restored, "B", "from B");
    restored->showLoadedRows();
    EXPECT_EQ(test::newsSubjects(*restored), std::vector<std::string>{"from B"});
    // Rows of unticked feeds are hidden, not dropped: ticking A brings its row back in its old
    // place without another load.
    restored->selectionChanged(*restored->rssPicker, {"A", "B"});
    EXPECT_EQ(test::newsSubjects(*restored), (std::vector<std::string>{"from A", "from B"}));

    // Ticks that are not a list of names fail the panel.
    auto broken = std::make_unique<RssTableViewController>(world.context, world.clock.services(world.opened));
    EXPECT_THROW(broken->initFromDecoder(nlohmann::json::parse(R"({"checkedRssFeeds": [1]})")),
                 std::exception);
}

TEST(RssTableViewControllerTest, TheSettingsPageAnnouncementsTickNewFeedsAndLoadOnlyOnRequest) {
    test::NewsWorld world;
    auto panel = world.makePanel();
    // A is active with an address, NoAddress is active but has none, Off has an address but is not
    // active. The loopback addresses keep the load started below on this machine.
    const auto table = newsSettingsTable({RssPropertyItem(true, "A", "http://127.0.0.1:9/a"),
                                          RssPropertyItem(true, "NoAddress", ""),
                                          RssPropertyItem(false, "Off", "http://127.0.0.1:9/off")});
    world.context.notifications->post(Notification(RssNotification::rssArrayChanged(), table));
    EXPECT_EQ(panel->checkedRssFeeds, std::set<std::string>{"A"});
    EXPECT_EQ(panel->activeRssPropertiesFeeds, (std::map<int, std::string>{{0, "A"}}));
    // The panel keeps the three feeds as announced, though only A is ticked and active; the empty
    // allUrls shows that a change alone starts no load.
    EXPECT_EQ(panel->rssPropertyItems.size(), 3U);
    EXPECT_TRUE(panel->allUrls.empty());
    // Another object is ignored.
    world.context.notifications->post(Notification(RssNotification::requestRss(), std::string("feeds")));
    EXPECT_TRUE(panel->allUrls.empty());
    world.context.notifications->post(Notification(RssNotification::requestRss(), table));
    // The request takes the address of A alone: NoAddress has none to give and Off is not active.
    EXPECT_EQ(panel->allUrls, std::set<std::string>{"http://127.0.0.1:9/a"});
}

TEST(RssTableViewControllerTest, LinksOpenAsHttpOrHttpsOnly) {
    // A link without a scheme gets http. The case with a port is the subtle one: by URL grammar
    // "example.com:" could be read as a scheme, as "mailto:" is, and yet it must open. The httpx
    // case shows that the scheme is compared whole, not by its beginning.
    const std::pair<const char*, const char*> cases[] = {
        {"example.com/a", "http://example.com/a"},
        {"https://example.com/news?id=1", "https://example.com/news?id=1"},
        {"HTTP://example.com/", "http://example.com/"},
        {"https://example.com/a b", "https://example.com/a%20b"},
        {"example.com:8080/a", "http://example.com:8080/a"},
        {"", nullptr},
        {"javascript:alert(1)", nullptr},
        {"httpx://example.com/", nullptr},
        {"file:///etc/passwd", nullptr},
        {"mailto:news@example.com", nullptr},
    };
    for (const auto& [link, opened] : cases) {
        SCOPED_TRACE(link);
        const std::optional<QUrl> address = RssTableViewController::linkAddress(link);
        if (opened == nullptr) {
            EXPECT_FALSE(address) << address->toString().toStdString();
        } else {
            ASSERT_TRUE(address);
            // Compared fully encoded, since the default text form of QUrl shows %20 as a space
            // again.
            EXPECT_EQ(address->toString(QUrl::FullyEncoded).toStdString(), opened);
        }
    }
}

TEST(RssTableViewControllerTest, ADoubleClickOrTheLinkCellOpensTheSelectedStory) {
    test::NewsWorld world;
    world.writeFeeds({RssPropertyItem(true, "A", "http://127.0.0.1:9/a")});
    auto panel = world.makePanel();
    panel->loadStoredFeeds();
    panel->localArrayRowItems.push_back(
        RssRowItem::make(std::make_shared<const RssItem>("", "A", "", "s", "c", "", "example.com/story"),
                         panel->adapter()->columnsDictionary));
    panel->showLoadedRows();
    // Nothing is selected yet, so there is no story to open; selectAll below then selects the only
    // row.
    panel->viewNewsStory();
    EXPECT_TRUE(world.opened->empty());
    panel->quickTable()->renderer().selectAll();
    RowItem& row = *panel->adapter()->arrayRowItems.front();
    panel->quickTableRowClicked(*panel->quickTable(), row);
    const auto link = row.cellItem(*panel->adapter()->columnsDictionary.column(RssTableAdapter::linkColumn));
    panel->quickTableComboBoxCellClicked(*panel->quickTable(), *link, {});
    // One address comes from the row click and one from the link cell, both with http put before
    // the stored link, which has no scheme.
    EXPECT_EQ(*world.opened, (std::vector<QUrl>(2, QUrl("http://example.com/story"))));
}

TEST(RssTableViewControllerTest, UnderTheChangeLoggingRuleTheSettingsButtonNeedsAReadySession) {
    test::NewsWorld world;
    auto cache = std::make_shared<DataCache>();
    world.context.lookups = SessionLookups::over(cache);
    SessionStatus status = SessionStatus::ready;
    // The lambda reads the local status by reference, so the assignments below change what the
    // panel is told when it next asks. Each check follows a posted notification, which makes the
    // panel look again.
    world.context.connection.status = [&status] { return status; };
    auto panel = world.makePanel();
    status = SessionStatus::reconnecting;
    // Without the rule the button stays as it is.
    world.context.notifications->post(SessionNotification::connectionStatusDidChanged());
    EXPECT_TRUE(panel->rssSettingsButton->isEnabled());
    auto main = std::make_shared<Account>();
    main->rules.allowChangesLogging = true;
    cache->setMainUsersAccount(main);
    // The session is still reconnecting; what is new is the rule, which the panel finds through
    // the main account in the cache.
    world.context.notifications->post(SessionNotification::connectionStatusDidChanged());
    EXPECT_FALSE(panel->rssSettingsButton->isEnabled());
    status = SessionStatus::ready;
    world.context.notifications->post(SessionNotification::connectionStatusDidChanged());
    EXPECT_TRUE(panel->rssSettingsButton->isEnabled());
}

} // namespace
} // namespace quantelo

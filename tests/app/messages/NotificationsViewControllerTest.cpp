/*
 * Drives the notifications panel and the chart's hint view without a broker connection.
 * NotificationsWorld wires a PanelContext whose callbacks read a DataCache and record what the
 * panel asks for, so a test fills the cache, opens a panel, acts on it and then reads the widgets
 * and the recordings. Work handed to the main queue waits until a test drains it, which lets a
 * test look at the state on both sides of that turn. The hint tests use a UserDefaults file in a
 * temporary folder instead, because a ticked hint has to be remembered by a second object reading
 * the same file.
 */
#include "support/ManualMainQueue.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"

#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "chart/view/Chart.h"
#include "controls/buttons/QLButton.h"
#include "controls/tabs/ScrollUnderlinedButtonGroup.h"
#include "controls/tabs/UnderlinedButton.h"
#include "controls/views/EmptyContentView.h"
#include "controls/web/TextHtmlView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/ProductMessages.h"
#include "messages/notifications/NotificationView.h"
#include "messages/notifications/NotificationsTableCellView.h"
#include "messages/notifications/NotificationsViewController.h"
#include "platform/BundleResources.h"
#include "platform/UserDefaults.h"
#include "services/NotificationEntry.h"
#include "services/NotificationsFeed.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "trading/Product.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <tuple>

namespace quantelo {
namespace {

using NotificationEntryPtr = std::shared_ptr<const NotificationEntry>;

// The body is derived from the id, "Body of 1" for id 1, so a page can be checked against its
// entry. The result points to a const entry: a test that needs another type, text or button group
// copies it first and changes the copy.
NotificationEntryPtr notificationEntry(std::int64_t id, std::int32_t productID, std::int64_t time,
                                       bool unread, std::string title = "Note") {
    auto entry = std::make_shared<NotificationEntry>(id);
    entry->productID = productID;
    entry->time = time;
    entry->isUnread = unread;
    entry->title = std::move(title);
    entry->setText("Body of " + std::to_string(id));
    return entry;
}

// Name and colour go in through a ProductMessage and update(). Without a colour the message's
// frontColor stays an empty optional.
std::shared_ptr<const Product> notificationsProduct(std::int32_t id, const std::string& name,
                                                    std::optional<std::string> color = std::nullopt) {
    auto product = std::make_shared<Product>(id);
    ProductMessage message;
    message.name = name;
    message.frontColor = std::move(color);
    product->update(message);
    return product;
}

// A broker's world as the panel sees it: feeds, products and what was sent.
class NotificationsWorld {
public:
    // Fills the context with callbacks that capture this. They look at the members when they are
    // called, so a test may change the status or the cache after the panel was opened and the next
    // call sees the new value.
    NotificationsWorld() {
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        context.lookups = SessionLookups::over(cache);
        context.connection.status = [this] { return status; };
        context.brokerMessages.feeds = [this] { return cache->notifsFeedByID.get(); };
        context.brokerMessages.userID = [] { return std::optional<std::int64_t>(77); };
        // The request is recorded but not answered: its completion waits in pendingDone until a
        // test calls it. A second request would replace the completion of the first.
        context.brokerMessages.requestHistory = [this](std::int64_t userID, std::function<void()> done) {
            historyRequests.push_back(userID);
            pendingDone = std::move(done);
        };
        // Stands in for the broker's read receipt. The cache hands out const entries and feeds, so
        // nothing is changed in place: the entry and its feed are copied, the copies are changed,
        // and the whole map is put back. An entry that is read already comes back as it is and
        // leaves no record in wasRead.
        context.brokerMessages.markAsRead = [this](const NotificationEntryPtr& entry) {
            if (!entry->isUnread) {
                return entry;
            }
            wasRead.push_back(entry->notifID);
            auto updated = std::make_shared<NotificationEntry>(*entry);
            updated->isUnread = false;
            auto feeds = cache->notifsFeedByID.get();
            // at() throws when the entry's product has no feed, so an entry marked here must have
            // come in through setFeeds. Whoever still holds the former feed keeps its old items
            // and count.
            auto feed = std::make_shared<NotificationsFeed>(*feeds.at(entry->productID));
            feed->replace(updated);
            // The unread count is kept apart from the items, so replacing the entry must go with
            // lowering the count; otherwise the tabs would go on showing the old number.
            feed->lowerUnreadCount();
            feeds[entry->productID] = feed;
            cache->notifsFeedByID.set(std::move(feeds));
            return NotificationEntryPtr(updated);
        };
        context.brokerMessages.sendResponse = [this](std::int64_t id,
                                                     const std::optional<std::string>& answer,
                                                     BrokerMessageResponseType type) {
            responses.emplace_back(id, answer.value_or("<none>"), type);
        };
    }
    // The callbacks point at this object. A copied world would carry callbacks that still read and
    // write the first one.
    NotificationsWorld(const NotificationsWorld&) = delete;
    NotificationsWorld& operator=(const NotificationsWorld&) = delete;

    void addProduct(std::shared_ptr<const Product> product) {
        auto products = cache->productByID.get();
        // std::move is only a cast here: the id is read before the assignment takes the pointer,
        // so the key is still valid. A product stored earlier under the same id is replaced.
        products[product->productID()] = std::move(product);
        cache->productByID.set(std::move(products));
    }
    // Groups the entries into one feed per product and replaces the whole map, so feeds of an
    // earlier call are gone. Entries 5, 6 and 7 with products 1, 2 and 2 give two feeds, of one
    // and two items.
    void setFeeds(const std::vector<NotificationEntryPtr>& entries) {
        std::unordered_map<std::int32_t, std::shared_ptr<const NotificationsFeed>> feeds;
        // The cache's map points to const feeds, on which add() could not be called while they are
        // filled. They are built here as mutable ones and handed over afterwards.
        std::map<std::int32_t, std::shared_ptr<NotificationsFeed>> building;
        for (const auto& entry : entries) {
            // The first entry of a product makes operator[] insert a null pointer, which the check
            // below turns into a feed.
            auto& feed = building[entry->productID];
            if (!feed) {
                feed = std::make_shared<NotificationsFeed>(entry->productID);
            }
            feed->add(entry);
        }
        for (auto& [id, feed] : building) {
            feeds[id] = feed;
        }
        cache->notifsFeedByID.set(std::move(feeds));
    }

    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    PanelContext context;
    SessionStatus status = SessionStatus::ready;
    std::vector<std::int64_t> historyRequests;
    // Empty until the panel has asked for the history; calling it before that throws
    // std::bad_function_call.
    std::function<void()> pendingDone;
    std::vector<std::int64_t> wasRead;
    std::vector<std::tuple<std::int64_t, std::string, BrokerMessageResponseType>> responses;
};

// A button without an item gives a null name instead of being skipped, so positions in the result
// match positions in the strip.
std::vector<QString> notificationTabNames(const NotificationsViewController& panel) {
    std::vector<QString> names;
    for (const UnderlinedButton* button : panel.tabStrip()->buttons()) {
        names.push_back(button->item() ? button->item()->name : QString());
    }
    return names;
}

// Unread counts by tab, in strip order. An empty optional means that the tab has no count, which a
// comparison tells apart from a count of 0.
std::vector<std::optional<int>> notificationTabCounts(const NotificationsViewController& panel) {
    std::vector<std::optional<int>> counts;
    for (const UnderlinedButton* button : panel.tabStrip()->buttons()) {
        counts.push_back(button->item() ? button->item()->count : std::nullopt);
    }
    return counts;
}

// The theme is global state, so it is set to light before and after each test: one that ends in
// the dark theme must not colour the next.
class NotificationsViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::testApplication();
        ColorManager::applyTheme(ColorTheme::light);
    }
    void TearDown() override { ColorManager::applyTheme(ColorTheme::light); }

    // Opens a panel on the fixture's world and selection. The size is given by hand because the
    // panel is never put into a window. Most tests call reloadTabs() next, since they read the
    // tabs at once.
    std::unique_ptr<NotificationsViewController> openPanel() {
        auto panel = std::make_unique<NotificationsViewController>(world.context, selection);
        panel->resize(900, 520);
        return panel;
    }

    // Declared first, so it is in place before the world and the selection are made and is
    // destroyed after them.
    test::ScopedManualMainQueue mainQueue;
    NotificationsWorld world;
    // Shared by the panels that one test opens. It outlives each of them, which is how a reopened
    // panel finds the tab and the notification of the one before.
    std::shared_ptr<NotificationsSelection> selection = std::make_shared<NotificationsSelection>();
};

TEST_F(NotificationsViewControllerTest, CellLooksFollowReadAndSelectedStates) {
    const Colors& colors = Colors::shared();
    const QColor pointer(200, 40, 40);
    const QColor content = colors.color(ColorEntry::notificationContentColor);
    const QColor time = colors.color(ColorEntry::notificationTimeColor);
    // A read one steps back to the time's grey, opaque: it still reads.
    struct Case {
        bool unread;
        std::int64_t selected;
        bool grey;
        bool gradient;
        bool background;
    };
    // The entry has id 5, so a selected id of 5 means this row and -1 means none. Selection
    // outranks the read state: both selected cases give a background, no gradient and the normal
    // text colour. Without selection, an unread entry has the gradient and a read one the grey
    // text.
    for (const Case& c : {Case{true, -1, false, true, false}, Case{false, -1, true, false, false},
                          Case{true, 5, false, false, true}, Case{false, 5, false, false, true}}) {
        const auto entry = notificationEntry(5, 1, 0, c.unread);
        const auto look = NotificationsTableCellView::configure(*entry, c.selected, pointer);
        SCOPED_TRACE(testing::Message() << "unread " << c.unread << " selected " << c.selected);
        EXPECT_EQ(look.title, c.grey ? time : content);
        EXPECT_EQ(look.content, look.title);
        EXPECT_EQ(look.date, time);
        ASSERT_EQ(look.gradient.has_value(), c.gradient);
        if (c.gradient) {
            // rgb() leaves the alpha out, so this compares the colour channels alone; the half
            // transparency is checked on the next line.
            EXPECT_EQ(look.gradient->rgb(), pointer.rgb());
            // Half has no exact value in eight bits: 127 of 255 is 0.498 and 128 is 0.502. The
            // tolerance takes both.
            EXPECT_NEAR(look.gradient->alphaF(), 0.5, 0.01);
        }
        EXPECT_EQ(look.background.has_value(), c.background);
    }
    const QColor fallback = colors.color(ColorEntry::notificationDefaultColor);
    EXPECT_EQ(NotificationsTableCellView::pointerColor("#f00"), QColor(255, 0, 0));
    // With eight digits the alpha comes last here, so 80 is the alpha. QColor's own reading of
    // such a string takes the alpha first and would give another colour.
    EXPECT_EQ(NotificationsTableCellView::pointerColor("#11223380"), QColor(0x11, 0x22, 0x33, 0x80));
    // A text that is no colour and a missing colour both end in the theme's default.
    EXPECT_EQ(NotificationsTableCellView::pointerColor("teal-ish"), fallback);
    EXPECT_EQ(NotificationsTableCellView::pointerColor(std::nullopt), fallback);
}

TEST_F(NotificationsViewControllerTest, TabsFollowTheFeedsAndTheirProducts) {
    struct Case {
        const char* name;
        std::vector<NotificationEntryPtr> entries;
        std::vector<QString> tabs;
        bool stripShown;
        // The unread count of each tab: the all tab counts every feed's,
        // those whose product the data cache does not know too.
        std::vector<std::optional<int>> counts;
    };
    world.addProduct(notificationsProduct(1, "Bonds", "#0f0"));
    world.addProduct(notificationsProduct(2, "Alpha"));
    // A product the cache does not know gets no tab of its own, but its entries count in the all
    // tab. In the third case product 1 has one unread entry and product 9 two, which gives 3 for
    // all and 1 for Bonds. The all tab is left out when a single known product has everything, and
    // the strip is hidden when the all tab stands alone. Alpha, id 2, comes before Bonds, id 1:
    // the order is not that of the ids.
    const std::vector<Case> cases = {
        {"one known product",
         {notificationEntry(1, 1, 10, true), notificationEntry(2, 1, 20, false)},
         {"Bonds"},
         true,
         {1}},
        {"only unknown products",
         {notificationEntry(3, 9, 10, true), notificationEntry(4, 8, 20, true)},
         {"All"},
         false,
         {2}},
        {"a known and an unknown product",
         {notificationEntry(8, 1, 10, true), notificationEntry(9, 9, 20, true),
          notificationEntry(10, 9, 30, true)},
         {"All", "Bonds"},
         true,
         {3, 1}},
        {"two products",
         {notificationEntry(5, 1, 10, true), notificationEntry(6, 2, 30, true),
          notificationEntry(7, 2, 20, false)},
         {"All", "Alpha", "Bonds"},
         true,
         {2, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the feeds of the round before. The products and the selection object carry over
        // from round to round; the panel is new.
        world.setFeeds(c.entries);
        auto panel = openPanel();
        panel->reloadTabs();
        EXPECT_EQ(notificationTabNames(*panel), c.tabs);
        EXPECT_EQ(notificationTabCounts(*panel), c.counts);
        // isHidden() reads the widget's own flag. isVisible() would be false for everything here,
        // because the panel itself is never shown.
        EXPECT_EQ(!panel->tabStrip()->isHidden(), c.stripShown);
        EXPECT_TRUE(panel->mainEmptyContentView()->isHidden());
        ASSERT_NE(panel->selectedFeed(), nullptr);
        EXPECT_EQ(panel->listView()->model()->rowCount(),
                  static_cast<int>(panel->selectedFeed()->items.size()));
        // Newest first in every tab.
        for (const auto& tab : panel->tabItems()) {
            // The order is broken where a later entry has a greater time than the one before it.
            // Equal times pass.
            EXPECT_TRUE(std::is_sorted(tab->items.begin(), tab->items.end(),
                                       [](const auto& l, const auto& r) { return l->time > r->time; }));
        }
    }
}

TEST_F(NotificationsViewControllerTest, SelectionReadsTheNotificationAndSurvivesReopening) {
    world.addProduct(notificationsProduct(1, "Bonds"));
    world.addProduct(notificationsProduct(2, "Alpha"));
    world.setFeeds({notificationEntry(1, 1, 10, true), notificationEntry(2, 2, 30, true),
                    notificationEntry(3, 2, 20, false)});
    {
        // This panel is destroyed at the end of the block, so what the reopened one knows can come
        // only from the shared selection and the cache.
        auto panel = openPanel();
        panel->reloadTabs();
        ASSERT_EQ(panel->selectedTabID(), -1);
        // The all tab: 2 (newest), 3, 1. A read one sends nothing.
        panel->selectRow(1);
        EXPECT_TRUE(world.wasRead.empty());
        // Row 1 is entry 3, which is read: the counts stay at 2 for all, 1 for Alpha and 1 for
        // Bonds.
        EXPECT_EQ(notificationTabCounts(*panel), (std::vector<std::optional<int>>{2, 1, 1}));
        panel->selectRow(0);
        EXPECT_EQ(world.wasRead, (std::vector<std::int64_t>{2}));
        // Reading entry 2 takes one off Alpha's feed and off the all tab, with no reload called in
        // between. Alpha's count becomes 0 and is still there, not an empty optional.
        EXPECT_EQ(notificationTabCounts(*panel), (std::vector<std::optional<int>>{1, 0, 1}));
        EXPECT_FALSE(panel->contentStackVw()->isHidden());
        EXPECT_EQ(panel->rightTitle()->text(), QStringLiteral("Note"));
        // Alpha's tab, by its item.
        panel->didSelectUnderlinedItem(panel->tabStrip()->buttons()[1]->item());
        // The strip holds All, Alpha and Bonds, so button 1 is Alpha. Its item's id is a text,
        // which the panel turns into product id 2.
        EXPECT_EQ(panel->selectedTabID(), 2);
        EXPECT_FALSE(panel->contentStackVw()->isHidden());
        panel->selectRow(7); // past the rows: ignored
        EXPECT_EQ(panel->selectedNotificationID(), 2);
    }
    auto reopened = openPanel();
    reopened->reloadTabs();
    // Both parts of the selection come back, the tab and the notification, and the notification is
    // displayed again, so the placeholder is hidden.
    EXPECT_EQ(reopened->selectedTabID(), 2);
    EXPECT_EQ(reopened->selectedNotificationID(), 2);
    EXPECT_TRUE(reopened->rightEmptyView()->isHidden());

    // A tab id that is no number: -1, then the all tab after the next reload.
    auto item = std::make_shared<UnderlinedItem>();
    item->id = QStringLiteral("x1");
    reopened->didSelectUnderlinedItem(item);
    EXPECT_EQ(reopened->selectedTabID(), -1);
    EXPECT_FALSE(reopened->rightEmptyView()->isHidden());
    reopened->reloadTabs();
    EXPECT_EQ(reopened->selectedFeed()->id, -1);

    // A history without the shown notification: the placeholder.
    world.setFeeds({notificationEntry(1, 1, 10, true)});
    reopened->reloadTabs();
    EXPECT_FALSE(reopened->rightEmptyView()->isHidden());
    EXPECT_TRUE(reopened->contentStackVw()->isHidden());
}

TEST_F(NotificationsViewControllerTest, HistoryIsAskedWhenReadyAndRebuildsOnTheAnswer) {
    // Set before the panel is opened: while the session is connecting, opening must neither ask
    // for the history nor show the loading state.
    world.status = SessionStatus::connecting;
    auto panel = openPanel();
    EXPECT_TRUE(world.historyRequests.empty());
    EXPECT_FALSE(panel->mainEmptyContentView()->isLoading());
    world.status = SessionStatus::ready;
    panel->updateAfterReconnect();
    // 77 is the user id that the world's userID callback gives.
    EXPECT_EQ(world.historyRequests, (std::vector<std::int64_t>{77}));
    EXPECT_TRUE(panel->mainEmptyContentView()->isLoading());
    world.pendingDone();
    // Work that the completion hands to the main queue runs here, so the loading state is read
    // after the drain.
    mainQueue->drain();
    EXPECT_FALSE(panel->mainEmptyContentView()->isLoading());

    world.addProduct(notificationsProduct(1, "Bonds"));
    // Filling the cache does not rebuild the tabs. The notification below triggers that, and the
    // panel does it in the next turn of the queue.
    world.setFeeds({notificationEntry(1, 1, 10, true)});
    world.context.notifications->post(std::string(StoreNotification::brokerHistoryResponse()));
    EXPECT_TRUE(panel->tabItems().empty()); // one main-queue turn later
    mainQueue->drain();
    EXPECT_EQ(notificationTabNames(*panel), (std::vector<QString>{"Bonds"}));
}

TEST_F(NotificationsViewControllerTest, BodyPagesButtonsAndLinks) {
    // Pins the length of the fixed opening of a text page, so an edit that makes it longer or
    // shorter has to be repeated here.
    EXPECT_EQ(NotificationsViewController::textPagePrefix().size(), 245);
    auto text = notificationEntry(1, 1, 10, false);
    // A plain text entry is wrapped: the fixed opening, the body, then the closing tags. An html
    // entry, as below, brings its whole page and is passed on unchanged.
    EXPECT_EQ(NotificationsViewController::pageFor(*text),
              NotificationsViewController::textPagePrefix() + "Body of 1</body> </html>");
    auto html = std::make_shared<NotificationEntry>(*text);
    html->displayMethod = DisplayMethod::html;
    html->setText("<html><body><b>x</b></body></html>");
    EXPECT_EQ(NotificationsViewController::pageFor(*html),
              QStringLiteral("<html><body><b>x</b></body></html>"));

    // Builds an entry whose buttons have two texts, "raw 1" as the title and "Shown 1" for
    // English, so the response shows which of them is sent. Group 0 gets a web address, group 2 a
    // file address and group 1 none. The id also serves as the time, so a higher id is newer and
    // comes first in the list.
    const auto withGroups = [](std::int64_t id, ChatMessageType type, int count) {
        auto entry = std::make_shared<NotificationEntry>(*notificationEntry(id, 1, id, false));
        entry->type = type;
        for (int i = 0; i < count; ++i) {
            CustomButtonsGroup group;
            group.title = "raw " + std::to_string(i);
            group.localizationMap.emplace("en",
                                          InstrumentLocalizationGroup("Shown " + std::to_string(i), "", ""));
            if (i == 0) {
                group.url = "https://broker.example/offer";
            } else if (i == 2) {
                group.url = "file:///etc/passwd";
            }
            entry->customButtonsGroups.push_back(group);
        }
        return NotificationEntryPtr(entry);
    };
    world.addProduct(notificationsProduct(1, "Bonds"));
    world.setFeeds({withGroups(1, ChatMessageType::brokerNotification, 3),
                    withGroups(2, ChatMessageType::brokerUrgent, 2)});
    auto panel = openPanel();
    std::vector<QUrl> opened;
    // Replaces the step that leaves the program: addresses are collected here and no browser is
    // started.
    panel->webView()->openOutside = [&opened](const QUrl& url) { opened.push_back(url); };
    panel->reloadTabs();
    panel->selectRow(1); // id 1, the older
    ASSERT_EQ(panel->selectedNotificationID(), 1);
    ASSERT_EQ(panel->customButtons().size(), 3U);
    EXPECT_EQ(panel->customButtons()[1]->size(), QSize(270, 20));
    // The tag is the index of the button's group.
    EXPECT_EQ(panel->customButtons()[1]->property("tag").toInt(), 1);
    // Clicked in the order 1, 0, 2, so the first response belongs to group 1. Three clicks give
    // three responses but one opened address: group 1 has none, and the file address of group 2 is
    // not opened.
    panel->customButtons()[1]->click();
    panel->customButtons()[0]->click();
    panel->customButtons()[2]->click();
    ASSERT_EQ(world.responses.size(), 3U);
    EXPECT_EQ(std::get<1>(world.responses[0]), "raw 1");
    EXPECT_EQ(std::get<2>(world.responses[0]), BrokerMessageResponseType::reaction);
    EXPECT_EQ(opened, (std::vector<QUrl>{QUrl("https://broker.example/offer")}));

    panel->selectRow(0); // urgent: no buttons
    EXPECT_TRUE(panel->customButtons().empty());

    // The offer opened by the button above is still in the list and would spoil the comparison
    // below.
    opened.clear();
    // Of these twelve links three open: those with a web scheme and a host. The scheme may be in
    // capitals, since QUrl turns it into lower case. Fragments, relative pages, scripts, files and
    // ftp are dropped without a call to openOutside.
    for (const char* link :
         {"https://broker.example/a", "#section", "javascript:alert(1)", "file:///etc/hosts",
          "ftp://broker.example/x", "file://server/share", "relative/page.html",
          "https://user:pw@broker.example/b",
          // A web address names its host: without one, nothing opens.
          "http:///etc/hosts", "https:page.html", "http:/path", "HTTPS://broker.example/c"}) {
        panel->webView()->activateLink(QUrl(QString::fromLatin1(link)));
    }
    // The user part of an address is left out.
    EXPECT_EQ(opened, (std::vector<QUrl>{QUrl("https://broker.example/a"), QUrl("https://broker.example/b"),
                                         QUrl("https://broker.example/c")}));
}

TEST_F(NotificationsViewControllerTest, PanelPicturesLightAndDark) {
    world.addProduct(notificationsProduct(1, "Bonds", "#3a7bd5"));
    world.addProduct(notificationsProduct(2, "Alpha", "#e67e22"));
    auto entry =
        std::make_shared<NotificationEntry>(*notificationEntry(1, 1, 1'700'000'000'000, true, "Margin call"));
    entry->type = ChatMessageType::brokerNotification;
    entry->setText("Your margin level is <b>below 50%</b>. Please add funds.");
    CustomButtonsGroup group;
    group.title = "Add funds";
    entry->customButtonsGroups.push_back(group);
    // By time the rows are entry 2, entry 1 and entry 3, so row 1 below is the margin call.
    world.setFeeds({entry, notificationEntry(2, 2, 1'700'000'100'000, true, "New bond offer"),
                    notificationEntry(3, 2, 1'699'000'000'000, false, "Weekly report")});
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        // Applied before the panel is built, so the panel is made in this theme. The cache and the
        // selection carry over: the light round has already read the margin call, so it is a read
        // entry when the dark panel opens.
        ColorManager::applyTheme(theme);
        auto panel = openPanel();
        panel->reloadTabs();
        panel->selectRow(1);
        const QImage shot = panel->grab().toImage();
        // The missing image and the title below are what can fail here; the pixels of the saved
        // pictures are not compared.
        ASSERT_FALSE(shot.isNull());
        const auto folder = test::artefactFolder("notifications");
        shot.save(QString::fromStdString(
            (folder / (theme == ColorTheme::dark ? "panel-dark.png" : "panel-light.png")).string()));
        EXPECT_NE(panel->rightTitle()->text().toStdString().find("Margin"), std::string::npos);
    }
}

// Gives each test a defaults file of its own in a temporary folder, so a hint ticked in one test
// is not remembered in another.
class NotificationViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        folder_ = test::makeTempDir("notification-view");
        defaults_ = std::make_unique<UserDefaults>((folder_ / "defaults.json").string());
    }
    void TearDown() override {
        // The object goes before the folder, so none is left that refers to a file already
        // removed.
        defaults_.reset();
        std::filesystem::remove_all(folder_);
    }

    // The view laid on `host` as the chart panel does.
    NotificationView* show(NotificationViewFactory& factory, QObject* target, QWidget& host) {
        auto made =
            factory.makeView(QStringLiteral("ChartPanelViewController"), QStringLiteral("Hint"), target);
        // The factory refuses a hint by returning null, which is passed on: the tests tell a
        // refusal from a view by it.
        if (!made) {
            return nullptr;
        }
        // Ownership moves from the unique_ptr to the Qt parent, which deletes its children.
        // Keeping both owners would delete the view twice.
        NotificationView* view = made.release();
        view->setParent(&host);
        return view;
    }

    std::filesystem::path folder_;
    std::unique_ptr<UserDefaults> defaults_;
};

TEST_F(NotificationViewTest, OneHintPerTargetUntilTickedForGood) {
    NotificationViewFactory factory(*defaults_);
    QWidget host;
    QObject target;
    NotificationView* first = show(factory, &target, host);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->checkButton()->text(), QStringLiteral("Don't show this again"));
    // The first hint is still open, so the same target gets no second one.
    EXPECT_EQ(show(factory, &target, host), nullptr);
    int closed = 0;
    first->closeBlock = [&closed] { ++closed; };
    first->closeAction();
    EXPECT_EQ(closed, 1);
    // Closing without the tick stores the key with the value false. The key's presence alone
    // therefore does not stop the hint; its value does, and the target gets a new one below.
    EXPECT_TRUE(defaults_->hasKey("ChartPanelViewController"));
    EXPECT_FALSE(defaults_->boolForKey("ChartPanelViewController"));
    NotificationView* again = show(factory, &target, host);
    ASSERT_NE(again, nullptr);
    again->checkButton()->setChecked(true);
    again->closeAction();
    EXPECT_EQ(show(factory, &target, host), nullptr);
    // A later run reads the same file.
    defaults_ = std::make_unique<UserDefaults>((folder_ / "defaults.json").string());
    NotificationViewFactory later(*defaults_);
    // A target that has had no hint yet, so the refusal below comes from the saved tick and not
    // from the rule of one hint per target.
    QObject other;
    EXPECT_EQ(show(later, &other, host), nullptr);
}

TEST_F(NotificationViewTest, PointerOverTheHintSuspendsMouseTrading) {
    NotificationViewFactory factory(*defaults_);
    // Both starting values matter: leaving the hint must put back what was there, and must not
    // switch trading on where it was off.
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before);
        Chart chart;
        chart.allowMouseTrading = before;
        QObject target;
        NotificationView* view = show(factory, &target, chart);
        ASSERT_NE(view, nullptr);
        // The chart is the view's parent here and was not passed to the factory, so the view gets
        // it by being laid on it.
        ASSERT_EQ(view->chart, &chart);
        view->mouseEntered();
        EXPECT_FALSE(chart.allowMouseTrading);
        view->mouseExited();
        EXPECT_EQ(chart.allowMouseTrading, before);
        // Closed with the pointer still over it, the hint gets no mouseExited(), so closeAction()
        // has to put the value back itself.
        view->mouseEntered();
        view->closeAction();
        EXPECT_EQ(chart.allowMouseTrading, before);
    }
}

TEST_F(NotificationViewTest, NullTargetAfterAGoneEntryIsRefused) {
    NotificationViewFactory factory(*defaults_);
    QWidget host;
    {
        // This target dies at the end of the block while its view lives on as a child of the host.
        // A null target asked for right after that still gets no view.
        QObject gone;
        ASSERT_NE(show(factory, &gone, host), nullptr);
    }
    EXPECT_EQ(show(factory, nullptr, host), nullptr);
}

TEST_F(NotificationViewTest, HintPicturesLightAndDark) {
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        ColorManager::applyTheme(theme);
        NotificationViewFactory factory(*defaults_);
        QWidget host;
        host.resize(420, 160);
        QObject target;
        // Calls the factory directly, because show() passes a fixed text and the picture needs the
        // localized message.
        NotificationView* view =
            factory
                .makeView(QStringLiteral("ChartPanelViewController"),
                          QString::fromStdString(localized("notificationView.chartMessage")), &target)
                .release();
        ASSERT_NE(view, nullptr);
        view->setParent(&host);
        view->adjustSize();
        view->move(140, 20);
        view->show();
        // A text equal to its key would mean that the message was not found in the resources.
        EXPECT_NE(view->textView()->text().toStdString(), "notificationView.chartMessage");
        const QImage shot = host.grab().toImage();
        shot.save(QString::fromStdString((test::artefactFolder("notifications") /
                                          (theme == ColorTheme::dark ? "hint-dark.png" : "hint-light.png"))
                                             .string()));
    }
    // This fixture's TearDown does not touch the theme, so the test puts the light one back
    // itself.
    ColorManager::applyTheme(ColorTheme::light);
}

} // namespace
} // namespace quantelo

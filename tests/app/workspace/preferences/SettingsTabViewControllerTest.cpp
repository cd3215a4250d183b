/*
 * Checks the preferences window from the outside: which tabs it builds, how it opens and closes,
 * and how its switches react to the session. The first tests hand it ready-made property lists or
 * bare settings. The later ones build a PreferencesSession, whose services feed the window a
 * status, an account, a recording connection and a notification center. Control then runs from a
 * tapped property to the recorded messages, and back from a posted notification to the property.
 * The session has to exist before the window and outlive it, because the window gets a raw
 * settings pointer.
 */
#include "workspace/preferences/SettingsTabViewController.h"

#include "../WorkspaceTestSupport.h"
#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/RequestAccounts.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/ProductMessages.h"
#include "platform/AppFolders.h"
#include "properties/kinds/StringDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/LoggingManager.h"
#include "session/connection/SessionNotification.h"
#include "session/requests/ServerRequests.h"
#include "settings/HotKeyManager.h"
#include "settings/HotkeysViewController.h"
#include "settings/Settings.h"
#include "support/SessionFakes.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "trading/Product.h"
#include "workspace/panel/PropertyTabViewController.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using Groups = std::vector<EPropertyGroupID>;
using Keys = std::vector<std::string>;

// Uses the key as the label too, so a row needs only one name in the expected lists. Rows made
// without a priority share 1000, which leaves their order to the window's own rules for ties.
std::shared_ptr<DynProperty> preferencesRow(const std::string& key, EPropertyGroupID group,
                                            int priority = 1000) {
    DynProperty::Init init;
    init.key = key;
    init.label = key;
    init.groupID = group;
    auto property = std::make_shared<StringDynProperty>(key, std::move(init));
    // The priority is not part of the init data; it is set on the finished property, before the
    // list reaches the window.
    property->priority = priority;
    return property;
}

// Reads the tabs from left to right, so comparing the result checks the order as well as the set.
// A tab without a group appears as hidden and makes the comparison fail instead of being passed
// over.
Groups tabGroupsOf(const SettingsTabViewController& window) {
    Groups groups;
    for (int index = 0; index < window.tabView()->count(); ++index) {
        groups.push_back(window.tabGroup(index).value_or(EPropertyGroupID::hidden));
    }
    return groups;
}

// Collects the keys in the order the page holds them. The result is empty both when the group has
// no tab and when its page is another widget, such as the label used for the news tab.
Keys pageKeysOf(const SettingsTabViewController& window, EPropertyGroupID group) {
    Keys keys;
    for (int index = 0; index < window.tabView()->count(); ++index) {
        auto* page = dynamic_cast<PropertyTabViewController*>(window.tabView()->widget(index));
        if (window.tabGroup(index) == group && page) {
            for (const auto& property : page->dynProperties) {
                keys.push_back(property->key.value_or(""));
            }
        }
    }
    return keys;
}

// Builds the tabs directly from a list, without settings, to pin down three rules: rows sort by
// descending priority, tabs sort by group, and a group that cannot be shown leaves no tab behind.
TEST(SettingsTabViewControllerTest, TabsFollowTheGroupsThatHaveProperties) {
    // Comes first because Qt allows no widget to be created before the application object exists.
    test::workspaceApplication();
    struct Case {
        const char* name;
        DynPropertyList list;
        bool rssPage;
        // The tab the window is asked to open on; current below is the one it lands on. They
        // differ when the requested group got no tab: asking for rss without a news page lands on
        // general.
        EPropertyGroupID selectedTab;
        Groups tabs;
        EPropertyGroupID current;
        Keys general;
    };
    // In the first case priorities 5, 10, 10 come out as tenA, tenB, five: the tens move ahead but
    // keep their order between themselves. In the second, rows given as confirmations, view,
    // general yield tabs in the order general, view, confirmations.
    const Case cases[] = {
        {"equal priorities keep their order, highest first",
         {preferencesRow("five", EPropertyGroupID::general, 5),
          preferencesRow("tenA", EPropertyGroupID::general, 10),
          preferencesRow("tenB", EPropertyGroupID::general, 10)},
         false,
         EPropertyGroupID::general,
         {EPropertyGroupID::general},
         EPropertyGroupID::general,
         {"tenA", "tenB", "five"}},
        {"no warnings property: no warnings tab; ascending group order",
         {preferencesRow("confirm", EPropertyGroupID::confirmations),
          preferencesRow("view", EPropertyGroupID::view),
          preferencesRow("general", EPropertyGroupID::general)},
         false,
         EPropertyGroupID::confirmations,
         {EPropertyGroupID::general, EPropertyGroupID::view, EPropertyGroupID::confirmations},
         EPropertyGroupID::confirmations,
         {"general"}},
        {"news without its page: left out",
         {preferencesRow("general", EPropertyGroupID::general), preferencesRow("news", EPropertyGroupID::rss),
          preferencesRow("product", EPropertyGroupID::notifications)},
         false,
         EPropertyGroupID::rss,
         {EPropertyGroupID::general, EPropertyGroupID::notifications},
         EPropertyGroupID::general,
         {"general"}},
        {"news with its page",
         {preferencesRow("general", EPropertyGroupID::general),
          preferencesRow("news", EPropertyGroupID::rss)},
         true,
         EPropertyGroupID::rss,
         {EPropertyGroupID::general, EPropertyGroupID::rss},
         EPropertyGroupID::rss,
         {"general"}},
    };
    for (const Case& c : cases) {
        SettingsTabViewController::Services services;
        // When this factory stays empty, the rss group gets no tab even though the list has a row
        // for it.
        if (c.rssPage) {
            services.makeRssPage = [] { return new QLabel(QStringLiteral("feeds")); };
        }
        SettingsTabViewController window(std::move(services), c.selectedTab, std::nullopt);
        window.buildTabs(c.list);
        EXPECT_EQ(tabGroupsOf(window), c.tabs) << c.name;
        EXPECT_EQ(window.tabGroup(window.tabView()->currentIndex()), c.current) << c.name;
        EXPECT_EQ(pageKeysOf(window, EPropertyGroupID::general), c.general) << c.name;
        // Tabs are built once: a later list only refreshes the properties.
        window.buildTabs({preferencesRow("late", EPropertyGroupID::warnings)});
        EXPECT_EQ(tabGroupsOf(window), c.tabs) << c.name;
        // The cases start with two or three rows, so a size of one shows that the late list
        // replaced the old one and was not added to it. Its warnings group still gets no tab, as
        // the check above shows.
        EXPECT_EQ(window.properties().size(), 1u) << c.name;
    }
}

// The icon name depends on both group and theme: general has a different image for each theme,
// while rss uses the same one for both. A group without an icon gives a null pointer.
TEST(SettingsTabViewControllerTest, TabIconsFollowTheTheme) {
    struct Case {
        EPropertyGroupID group;
        ColorTheme theme;
        const char* image; // none: no icon
    };
    const Case cases[] = {
        {EPropertyGroupID::general, ColorTheme::light, "generalSettingsIcon"},
        {EPropertyGroupID::general, ColorTheme::dark, "general-settings-icon"},
        {EPropertyGroupID::tradingDefaults, ColorTheme::dark, "trading-defaults-settings-icon"},
        {EPropertyGroupID::rss, ColorTheme::light, "rss-settings-icon"},
        {EPropertyGroupID::rss, ColorTheme::dark, "rss-settings-icon"},
        {EPropertyGroupID::notifications, ColorTheme::dark, "notificationSettingsIcon"},
        {EPropertyGroupID::column, ColorTheme::light, nullptr},
    };
    for (const Case& c : cases) {
        const char* image = SettingsTabViewController::tabIconName(c.group, c.theme);
        // Both sides become strings so that the text is compared and not the pointers. Null is
        // turned into an empty string first, since a std::string must not be built from a null
        // pointer.
        EXPECT_EQ(image == nullptr ? std::string() : std::string(image),
                  c.image == nullptr ? std::string() : std::string(c.image))
            << static_cast<int>(c.group);
    }
}

// The settings' own full list: the sound switches in the general tab, no
// sounds tab, and the hot keys page on the group the opener asked for.
TEST(SettingsTabViewControllerTest, TheSettingsListGivesTheirTabsAndTheHotKeysGroup) {
    test::workspaceApplication();
    std::shared_ptr<Settings> settings = Settings::makeForTesting();
    auto hotKeys = std::make_shared<HotKeyManager>();
    // The settings and the window's services get the same manager, so the hot keys page and the
    // settings list work on one set of keys.
    settings->setHotKeys(hotKeys);
    SettingsTabViewController::Services services;
    services.settings = settings.get();
    services.hotKeys = hotKeys;
    SettingsTabViewController window(std::move(services), EPropertyGroupID::hotkeys,
                                     EPropertySubGroupID::chart);
    // Here the window fetches the list from the settings itself; the test never calls buildTabs.
    window.viewWillAppear();
    const Groups tabs = tabGroupsOf(window);
    EXPECT_EQ(tabs, (Groups{EPropertyGroupID::general, EPropertyGroupID::view, EPropertyGroupID::hotkeys,
                            EPropertyGroupID::tradingDefaults, EPropertyGroupID::confirmations,
                            EPropertyGroupID::warnings}));
    EXPECT_EQ(window.tabGroup(window.tabView()->currentIndex()), EPropertyGroupID::hotkeys);
    ASSERT_NE(window.hotkeysController(), nullptr);
    EXPECT_EQ(window.hotkeysController()->selectedGroup(), EPropertySubGroupID::chart);
    // Looking the group up with at makes a missing group throw, so the test fails at this point
    // and does not go on with an empty list.
    const DynPropertyList& general = window.tabDictionary().at(EPropertyGroupID::general);
    const auto sounds = std::find_if(general.begin(), general.end(), [](const auto& property) {
        return property->key == "SoundPreferances.disableSoundButton";
    });
    EXPECT_NE(sounds, general.end()) << "the sound switch is on the general tab";
    // The theme choice is on the view tab.
    const DynPropertyList& view = window.tabDictionary().at(EPropertyGroupID::view);
    EXPECT_TRUE(std::any_of(view.begin(), view.end(), [](const auto& property) {
        return property->key == "general.settings.view.colorTheme";
    }));
    window.done(0);
}

// What the window reads of the session: a status, a main account with its
// logging rule, product requests over a recording connection.
struct PreferencesSession {
    // The settings this test saves and rereads live in a folder of its own:
    // the suite's processes run side by side under one home.
    ScopedDataFolder dataFolder{test::makeTempDir("preferences-test").string()};
    // The session callback reads this field at the moment it is asked, so a test may assign it
    // before opening a window. Once a window is open, changeStatus is the way to change it,
    // because assigning alone notifies nobody.
    SessionStatus status = SessionStatus::ready;
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    // Hands out the connection registered for an account; the constructor puts trade under account
    // 1.
    std::shared_ptr<test::FakeServer> server = std::make_shared<test::FakeServer>();
    std::shared_ptr<test::RecordingApi> trade = test::RecordingApi::make("trade-1");
    // A center of this session's own, handed to the window through services, so that what a test
    // posts here goes to the listeners of this session.
    std::shared_ptr<NotificationCenter> center = std::make_shared<NotificationCenter>();
    std::shared_ptr<Settings> settings = Settings::makeForTesting();
    std::shared_ptr<HotKeyManager> hotKeys = std::make_shared<HotKeyManager>();

    // Wires the settings to a session with one account. The callbacks capture this, so the object
    // must stay where it was built for as long as the settings hold them.
    explicit PreferencesSession(bool changeLogging) {
        settings->setHotKeys(hotKeys);
        auto main = std::make_shared<Account>();
        main->accountID = 1;
        main->rules.allowChangesLogging = changeLogging;
        cache->setMainUsersAccount(main);
        // The account is filed under 1, the same number as its accountID and as the key of its
        // connection below. The three have to agree for a request made for the main account to
        // reach trade.
        cache->accountsDictionary.setValue(main, 1);
        server->tradeApis[1] = trade;
        SettingsSession session;
        session.lookups = SessionLookups::over(cache);
        session.status = [this] { return status; };
        // Each call makes a new ServerRequests, but all of them share the one server, so trade
        // records the messages whichever object sent them.
        session.requests = [this] {
            return std::make_shared<ServerRequests>(
                server, requestAccountsOf([c = cache] { return c; }, [c = cache] { return c; }),
                [](const std::string&) {});
        };
        settings->setSession(std::move(session));
    }
    // Swaps in an empty session while the members are still alive. The settings are shared and may
    // outlast this object, and the old callbacks would then point to a destroyed session.
    ~PreferencesSession() { settings->setSession(SettingsSession{}); }

    // Gives a fresh set on each call, so a test can add its own callbacks, such as showDocuments,
    // without touching another window's set. The settings go in as a raw pointer and stay owned by
    // this session.
    SettingsTabViewController::Services services() const {
        SettingsTabViewController::Services services;
        services.settings = settings.get();
        services.hotKeys = hotKeys;
        services.notifications = center;
        return services;
    }
    // The field is set before the notification goes out, so a listener sees the same status
    // whether it reads the message or asks the session.
    void changeStatus(SessionStatus next) {
        status = next;
        center->post(Notification(SessionNotification::connectionStatusDidChanged(), status));
    }
    // Counts every message that is not null, without looking at its kind. It equals the number of
    // subscription requests only while a test causes no other traffic on trade.
    int subscriptionRequests() const {
        int count = 0;
        for (const auto& message : trade->sentMessages()) {
            count += message != nullptr;
        }
        return count;
    }
};

// Matches on group and key together and returns the first hit, or null, which is why callers
// assert on the result before using it. What comes back is the window's own property, so tapping
// it acts on the window.
std::shared_ptr<DynProperty> propertyOf(const SettingsTabViewController& window, EPropertyGroupID group,
                                        const std::string& key) {
    for (const auto& property : window.properties()) {
        if (property->groupID == group && property->key == key) {
            return property;
        }
    }
    return nullptr;
}

// Under the account's logging rule the confirmation switch works only while the session is ready,
// and using it sends a record. The general group, represented by the auto login row, is exempt and
// stays editable in all three cases.
TEST(SettingsTabViewControllerTest, UnderTheLoggingRuleLoggedGroupsNeedAConnectionAndEachChangeIsSent) {
    test::workspaceApplication();
    struct Case {
        const char* name;
        bool changeLogging;
        SessionStatus status;
        bool confirmationEnabled;
        std::size_t sent;
    };
    const Case cases[] = {
        {"rule, disconnected: the confirmation off", true, SessionStatus::empty, false, 0},
        {"rule, ready: one record per change", true, SessionStatus::ready, true, 1},
        {"no rule: editable, nothing sent", false, SessionStatus::empty, true, 0},
    };
    for (const Case& c : cases) {
        PreferencesSession session(c.changeLogging);
        // Set before the window opens, so the rows start in the state this status calls for and no
        // notification is needed.
        session.status = c.status;
        std::vector<std::string> sent;
        // The logging manager is shared by the whole process, so the transport is replaced for
        // this case only. The lambda writes into the local vector by reference.
        LoggingManager::shared().transport = [&sent](const std::string& text) { sent.push_back(text); };
        SettingsTabViewController window(session.services(), EPropertyGroupID::general, std::nullopt);
        window.viewWillAppear();
        auto confirmation = std::dynamic_pointer_cast<BoolDynProperty>(
            propertyOf(window, EPropertyGroupID::confirmations, "general.settings.confirm.OrderPlacement"));
        ASSERT_NE(confirmation, nullptr) << c.name;
        EXPECT_EQ(confirmation->enable(), c.confirmationEnabled) << c.name;
        const auto autoLogin = propertyOf(window, EPropertyGroupID::general, "general.settings.autoLogIn");
        ASSERT_NE(autoLogin, nullptr);
        EXPECT_TRUE(autoLogin->enable()) << c.name << ": the general settings stay editable";
        if (c.changeLogging) {
            // The tooltip is expected in the ready case too: the rule attaches it whether or not
            // the switch is enabled at the moment.
            EXPECT_EQ(confirmation->disableTooltip, "general.settings.logging.unable.error") << c.name;
            ASSERT_NE(window.hotkeysController(), nullptr);
            EXPECT_EQ(window.hotkeysController()->resetBtn()->isEnabled(), c.status == SessionStatus::ready)
                << c.name;
        }
        // A disabled switch is not tapped. For the disconnected case the expected 0 therefore says
        // only that opening the window sends no record.
        if (confirmation->enable()) {
            confirmation->tap(!confirmation->value());
        }
        // Taken out before the vector goes out of scope; a later logged change would otherwise
        // write into a dead object.
        LoggingManager::shared().transport = nullptr;
        ASSERT_EQ(sent.size(), c.sent) << c.name;
        if (!sent.empty()) {
            const auto message = nlohmann::json::parse(sent.front());
            EXPECT_EQ(message["header"], "General settings") << c.name;
            // One tap gives one record with one entry in its body, so the change is not sent
            // together with the other settings.
            ASSERT_EQ(message["msgBody"].size(), 1u) << c.name;
        }
        window.done(0);
    }
}

// Opens under the logging rule with the session ready, then moves the status while the window is
// open: ready, reconnecting, ready. The row has to go off and come back without the window being
// reopened.
TEST(SettingsTabViewControllerTest, ALostConnectionTurnsTheLoggedRowsOffUntilReady) {
    test::workspaceApplication();
    PreferencesSession session(true);
    SettingsTabViewController window(session.services(), EPropertyGroupID::tradingDefaults, std::nullopt);
    window.viewWillAppear();
    const auto confirmation =
        propertyOf(window, EPropertyGroupID::confirmations, "general.settings.confirm.OrderPlacement");
    ASSERT_NE(confirmation, nullptr);
    EXPECT_TRUE(confirmation->enable());
    session.changeStatus(SessionStatus::reconnecting);
    EXPECT_FALSE(confirmation->enable());
    session.changeStatus(SessionStatus::ready);
    EXPECT_TRUE(confirmation->enable());
    window.done(0);
    // An empty status would turn the row off in an open window. After done the row keeps the value
    // true from the last ready, which shows that the window no longer listens.
    session.changeStatus(SessionStatus::empty);
    EXPECT_TRUE(confirmation->enable()) << "a closed window follows nothing";
}

// Brings a product into the wanted state by way of the messages it normally takes in, not by
// setting fields. The name matters: id 7 gives "Product 7", the key under which the tests look up
// its switch.
std::shared_ptr<Product> preferencesProduct(std::int32_t id, bool subscribed, bool documents) {
    auto product = std::make_shared<Product>(id);
    ProductMessage message;
    message.name = "Product " + std::to_string(id);
    message.isDefault = false;
    message.productHasDocuments = documents;
    product->update(message);
    ProductSubscriptionManagementResponseMessage answer;
    answer.productID = id;
    // The answer is approved either way, so an unsubscribed product is one whose unsubscribe
    // request was granted.
    answer.productRequestType = subscribed ? ProductRequestType::subscribe : ProductRequestType::unsubscribe;
    answer.productRequestStatus = ProductRequestStatus::approved;
    product->applySubscriptionResponse(answer);
    return product;
}

// A tap on a product's switch is a request, not a change: the switch keeps its value until the
// server answers. Documents come in between only when the product has them, and then the request
// depends on the user signing.
TEST(SettingsTabViewControllerTest, AProductSwitchAsksTheServerOnceAndFollowsTheAnswer) {
    test::workspaceApplication();
    struct Case {
        const char* name;
        bool subscribed;
        bool documents;
        bool signs; // the user signs the documents shown
        int flips;  // before any answer
        int requests;
        int documentWindows;
    };
    const Case cases[] = {
        {"no documents: one subscribe", false, false, false, 1, 1, 0},
        {"documents signed: one subscribe", false, true, true, 1, 1, 1},
        {"documents cancelled: no request", false, true, false, 1, 0, 1},
        {"subscribed: one unsubscribe", true, false, false, 1, 1, 0},
        {"flips while waiting: nothing more", false, false, false, 3, 1, 0},
    };
    for (const Case& c : cases) {
        PreferencesSession session(false);
        std::shared_ptr<Product> product = preferencesProduct(7, c.subscribed, c.documents);
        // The notifications tab gets its rows from this source. It has to be in place before
        // viewWillAppear, which reads the list.
        session.settings->notificationProductsSource = [product] {
            return std::vector<std::shared_ptr<const Product>>{product};
        };
        int documentWindows = 0;
        SettingsTabViewController::Services services = session.services();
        services.showDocuments = [&](QWidget&, std::int32_t productID,
                                     const SettingsTabViewController::Services::Subscribe& subscribe) {
            ++documentWindows;
            EXPECT_EQ(productID, 7);
            // Signing means calling subscribe, here with a single document; returning without the
            // call is what cancelling looks like to the window. That is why the cancelled case
            // counts one document window but no request.
            if (c.signs) {
                subscribe(std::vector<ProductDocument>{ProductDocument{}});
            }
        };
        SettingsTabViewController window(std::move(services), EPropertyGroupID::notifications, std::nullopt);
        window.viewWillAppear();
        auto box = std::dynamic_pointer_cast<BoolDynProperty>(
            propertyOf(window, EPropertyGroupID::notifications, "Product 7"));
        ASSERT_NE(box, nullptr) << c.name;
        // No answer arrives during this loop. In the last case the switch is tapped three times,
        // yet one request is expected, because the product is already waiting after the first tap.
        for (int flip = 0; flip < c.flips; ++flip) {
            box->tap(!box->value());
        }
        EXPECT_EQ(box->value(), c.subscribed) << c.name << ": the switch waits for the answer";
        EXPECT_EQ(session.subscriptionRequests(), c.requests) << c.name;
        EXPECT_EQ(documentWindows, c.documentWindows) << c.name;
        window.done(0);
    }
}

// Follows one request from the tap to its answer. The switch takes its value from the product in
// the session, and the posted answer only tells the window when to look and for which product.
TEST(SettingsTabViewControllerTest, AnswersSetTheSwitchOfTheirProduct) {
    test::workspaceApplication();
    PreferencesSession session(false);
    std::shared_ptr<Product> product = preferencesProduct(7, false, false);
    session.settings->notificationProductsSource = [product] {
        return std::vector<std::shared_ptr<const Product>>{product};
    };
    SettingsTabViewController window(session.services(), EPropertyGroupID::notifications, std::nullopt);
    window.viewWillAppear();
    auto box = std::dynamic_pointer_cast<BoolDynProperty>(
        propertyOf(window, EPropertyGroupID::notifications, "Product 7"));
    ASSERT_NE(box, nullptr);
    box->tap(true);
    // The tap has left product 7 waiting; this mark has to survive until an answer names that
    // product.
    ASSERT_EQ(window.pendingProduct(), 7);
    using Answer = std::shared_ptr<const ProductSubscriptionManagementResponseMessage>;
    // Posts the notification alone and leaves the product untouched, so the test can choose
    // separately what the product's state is when the answer arrives.
    const auto answer = [&](std::optional<std::int32_t> id) {
        auto message = std::make_shared<ProductSubscriptionManagementResponseMessage>();
        message->productID = id;
        message->productRequestType = ProductRequestType::subscribe;
        message->productRequestStatus = ProductRequestStatus::approved;
        session.center->post(Notification(SessionNotification::productStatusUpdate(), Answer(message)));
    };
    // The store applied the approval before it posted its answer.
    ProductSubscriptionManagementResponseMessage approved;
    approved.productID = 7;
    approved.productRequestType = ProductRequestType::subscribe;
    approved.productRequestStatus = ProductRequestStatus::approved;
    product->applySubscriptionResponse(approved);
    // The product is already subscribed here, yet the switch stays off and 7 stays pending:
    // without an id the window cannot tell which row to refresh.
    answer(std::nullopt);
    EXPECT_FALSE(box->value()) << "an answer without product is ignored";
    EXPECT_EQ(window.pendingProduct(), 7);
    answer(7);
    EXPECT_TRUE(box->value());
    EXPECT_FALSE(window.pendingProduct());
    // The product is gone from the session: its switch goes off.
    session.settings->notificationProductsSource = [] {
        return std::vector<std::shared_ptr<const Product>>{};
    };
    // This is the same approved subscribe that turned the switch on before. With the source now
    // empty it turns the switch off, so the product list decides and not the type in the answer.
    answer(7);
    EXPECT_FALSE(box->value());
    window.done(0);
}

// A theme change closes the window and asks for a new one through reopen. The edits have to be on
// disk by then, and the new window must be told the tab last shown, not the one first opened.
TEST(SettingsTabViewControllerTest, ClosingSavesAndAThemeChangeReopensOnTheTabShown) {
    test::workspaceApplication();
    PreferencesSession session(false);
    // The folders a launch makes.
    std::filesystem::create_directories(generalPropertiesFolder());
    std::filesystem::create_directories(userPropertiesFolder());
    int reopened = 0;
    std::optional<EPropertyGroupID> reopenedOn;
    {
        // Opened on General, the user went to the View tab.
        auto* window =
            new SettingsTabViewController(session.services(), EPropertyGroupID::general, std::nullopt);
        // The window lives on the heap because closing it makes Qt delete it; the test must not
        // use the pointer after the theme change.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->reopen = [&](EPropertyGroupID tab) {
            ++reopened;
            reopenedOn = tab;
        };
        window->show();
        ASSERT_TRUE(window->selectTab(EPropertyGroupID::view));
        // The value is flipped on the settings object directly, without a switch, so it reaches
        // the disk only if closing the window saves the settings.
        session.settings->confirmOrderPlacement = !session.settings->confirmOrderPlacement;
        const bool edited = session.settings->confirmOrderPlacement;
        announceColorThemeChange();
        // Lets queued events run before the counter is checked, as no event loop is running in the
        // test.
        QCoreApplication::processEvents();
        EXPECT_EQ(reopened, 1);
        EXPECT_EQ(reopenedOn, EPropertyGroupID::view) << "on the tab it showed";
        // A second settings object that loads from the folder, so the comparison is with the
        // stored value and not with the one in memory.
        std::shared_ptr<Settings> reread = Settings::makeForTesting();
        reread->load();
        EXPECT_EQ(reread->confirmOrderPlacement, edited) << "saved before the window went";
        // Deferred deletions are not handled by processEvents when no event loop runs, so they are
        // sent explicitly. The window is then gone while the session it points to still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Draws each tab under both themes and saves the pictures, then compares the view tab of one theme
// with that of the other. The session and the window are built anew for each theme.
TEST(SettingsTabViewControllerPictures, TheTabsUnderBothThemes) {
    test::workspaceApplication();
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    QImage pictures[2];
    int index = 0;
    for (ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        PreferencesSession session(false);
        session.settings->setDefaultColorTheme(theme);
        // The reader, like the applied theme, is global to the process. It captures the theme by
        // value, so it stays valid after the loop has moved on.
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
        SettingsTabViewController window(session.services(), EPropertyGroupID::view, std::nullopt);
        window.show();
        QCoreApplication::processEvents();
        const std::string themeName = theme == ColorTheme::light ? "light" : "dark";
        for (int tab = 0; tab < window.tabView()->count(); ++tab) {
            window.tabView()->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            const std::string group(quantelo::title(window.tabGroup(tab).value_or(EPropertyGroupID::hidden)));
            test::saveWorkspacePicture(window, "preferences-" + group + "-" + themeName + ".png");
        }
        // The loop above ends on the last tab. Going back to the view tab makes both stored
        // pictures show the same page, so a difference comes from the theme and not from the
        // content.
        window.selectTab(EPropertyGroupID::view);
        QCoreApplication::processEvents();
        pictures[index] = test::saveWorkspacePicture(window, "preferences-view-" + themeName + ".png");
        ASSERT_FALSE(pictures[index].isNull());
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Preferences"));
        EXPECT_EQ(window.tabView()->tabText(0), QStringLiteral("General"));
        // Every tab of the full list has its theme's image in the bundle.
        for (int tab = 0; tab < window.tabView()->count(); ++tab) {
            EXPECT_FALSE(window.tabView()->tabIcon(tab).isNull()) << themeName << " tab " << tab;
        }
        window.done(0);
        ++index;
    }
    EXPECT_NE(pictures[0], pictures[1]) << "the themes draw differently";
    // An empty reader replaces the one from the loop, so later tests in this process are not tied
    // to the dark theme.
    installColorThemeReader({});
}

} // namespace
} // namespace quantelo

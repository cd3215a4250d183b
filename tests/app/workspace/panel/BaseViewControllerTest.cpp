/*
 * Drives the panel base class through probe panels over a fake session and checks what it does to
 * its surroundings: quote subscriptions, colour and account links, order commands, stored settings
 * and tab titles. The fakes note each call as a short string, and tests clear those notes after
 * their set-up so that only the step under test is compared. Session data such as accounts,
 * symbols and settings is shared by the panels of a test, which is how one panel's choice reaches
 * another. Work posted to the session's main queue waits until a test drains it.
 */
#include "workspace/panel/BaseViewController.h"

#include "accounts/Account.h"
#include "controls/buttons/ConfirmationPresenter.h"
#include "controls/buttons/QLButton.h"
#include "instruments/SymbolInfo.h"
#include "messages/LogonMessage.h"
#include "platform/AppFolders.h"
#include "properties/editors/PropertiesViewController.h"
#include "properties/model/PropertyManager.h"
#include "session/connection/SessionNotification.h"
#include "settings/PreferencesOpener.h"
#include "settings/Settings.h"
#include "settings/connection/InitialSymbolsManager.h"
#include "shell/PanelContextRoad.h"
#include "trading/Order.h"
#include "workspace/containers/TabItem.h"
#include "workspace/panel/LinkControl.h"
#include "workspace/panel/LinkManager.h"

#include "../PanelTestSupport.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

using test::PanelSession;
using test::ProbePanel;

constexpr auto kLevel1 = KXSubscriptionType::quoteLevel1;
constexpr auto kLevel2 = KXSubscriptionType::quoteLevel2;
// The noted calls print the three kinds as 1, 2 and 4, so a trades subscription shows up as "-4@1"
// although the enumerator is named quoteLevel3.
constexpr auto kTrades = KXSubscriptionType::quoteLevel3;

// Encoding returns ordered JSON, while the decoder is given the plain type here. Going through
// text converts one to the other and also gives the decoder what reading a saved file would.
nlohmann::json plainJson(const nlohmann::ordered_json& object) {
    return nlohmann::json::parse(object.dump());
}

class BaseViewControllerTest : public ::testing::Test {
protected:
    BaseViewControllerTest() { session.addAccount(1, true); }

    // Declared before the session, so the folders exist when the session is built and are still
    // there while it is torn down.
    test::WorkspaceFolders folders;
    PanelSession session;
};

TEST_F(BaseViewControllerTest, SubscriptionsMoveWithTheSymbolAndRenewAfterAReconnect) {
    struct Case {
        const char* what;
        std::vector<KXSubscriptionType> kinds;
        // No value means no symbol at all, which is a state of its own and not the same as leaving
        // the panel's first symbol alone.
        std::optional<std::int64_t> from;
        std::optional<std::int64_t> to; // ignored for a reconnect
        bool reconnect;
        // Each entry is a sign, the kind and the tradable id: "-1@1" drops kind 1 of tradable 1,
        // "+1@2" takes it for tradable 2. The order counts too: a move finishes one kind, dropping
        // and then taking it, before it turns to the next.
        std::vector<std::string> calls;
        // Runs of each hook, counted per update and not per kind: moving two kinds from 1 to 2
        // still gives 1.
        int hooks;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"another id moves every kind",
         {kLevel1, kLevel2},
         1,
         2,
         false,
         {"-1@1", "+1@2", "-2@1", "+2@2"},
         1,
         {}},
        {"an equal id subscribes nothing", {kLevel1}, 1, 1, false, {}, 0, {}},
        {"none over a set id unsubscribes every kind",
         {kLevel1, kTrades},
         1,
         std::nullopt,
         false,
         {"-1@1", "-4@1"},
         1,
         {}},
        {"none over none does nothing", {kLevel1}, std::nullopt, std::nullopt, false, {}, 0, {}},
        {"a reconnect subscribes without unsubscribing",
         {kLevel1, kLevel2},
         2,
         {},
         true,
         {"+1@2", "+2@2"},
         1,
         {}},
        {"no kinds runs neither hook", {}, 1, 2, false, {}, 0, {}},
        {"kind 7 is skipped with a log line",
         {kLevel1, static_cast<KXSubscriptionType>(7), kTrades},
         1,
         2,
         false,
         {"-1@1", "+1@2", "-4@1", "+4@2"},
         1,
         {"Unexpected subscription"}},
    };
    for (const Case& c : cases) {
        ProbePanel panel;
        panel.loadViewIfNeeded();
        panel.kinds = c.kinds;
        panel.setSelectedSymbolID(c.from ? std::optional(PanelSession::symbol(*c.from)) : std::nullopt);
        // Going to the start symbol may already subscribe and run the hooks, so both are reset
        // here. The log lines are not reset: the kind 7 case expects one line for the panel's
        // whole life.
        session.quotes->calls.clear();
        panel.willUpdate = panel.didUpdate = 0;
        if (c.reconnect) {
            // The symbol stays the same here, so the rule that an equal id subscribes nothing must
            // not apply. With kinds 1 and 2 on tradable 2 the panel sends "+1@2" and "+2@2", and
            // no "-" entry.
            panel.panelContext().notifications->post(SessionNotification::didFinishTransfer());
        } else {
            panel.setSelectedSymbolID(c.to ? std::optional(PanelSession::symbol(*c.to)) : std::nullopt);
        }
        EXPECT_EQ(session.quotes->calls, c.calls) << c.what;
        EXPECT_EQ(panel.willUpdate, c.hooks) << c.what;
        EXPECT_EQ(panel.didUpdate, c.hooks) << c.what;
        EXPECT_EQ(panel.logLines, c.log) << c.what;
    }
}

TEST_F(BaseViewControllerTest, APanelThatIsNoQuoteListenerGetsOnlyItsHooks) {
    struct Silent : test::FakePanel {
        Silent() : FakePanel("ChartPanelViewController") {}
        std::vector<KXSubscriptionType> subscriptionTypes() const override { return {kLevel1}; }
        void willUpdateSubscriptions() override { ++hooks; }
        void didUpdateSubscriptions() override { ++hooks; }
        // One counter serves both hooks, so a single symbol change gives 1 + 1 = 2. The panel
        // names a kind to subscribe, yet no call may reach the quotes, because it is no listener
        // that could take them.
        int hooks = 0;
    } panel;
    panel.setSelectedSymbolID(PanelSession::symbol(2));
    EXPECT_TRUE(session.quotes->calls.empty());
    EXPECT_EQ(panel.hooks, 2);
}

TEST_F(BaseViewControllerTest, DecodingFallsBackOnBadOrUnknownValues) {
    // The settings' fall-back instrument is the lowest id: tradable 1.
    struct Case {
        const char* what;
        const char* json;
        // A number outside the known colours gives none and does not throw: 7 is still read as
        // account, while 8 and -1 fall back.
        LinkColor color;
        // The symbol the panel shows, which need not be the stored one. A stored tradable 99 is
        // not in the cache, so the panel shows 1 and symbolRestored stays false; a stored 2 is
        // found, shown and reported as restored.
        std::optional<std::int64_t> shownTradable;
        bool symbolRestored;
        bool onTop;
        bool size;
    };
    const Case cases[] = {
        {"no key", "{}", LinkColor::none, 1, false, false, false},
        {"colour 8", R"({"instrumentLink": 8})", LinkColor::none, 1, false, false, false},
        {"colour -1", R"({"instrumentLink": -1})", LinkColor::none, 1, false, false, false},
        {"colour 7", R"({"instrumentLink": 7})", LinkColor::account, 1, false, false, false},
        {"a symbol the cache lacks",
         R"({"symbolId": {"tradableID": 99, "instrumentID": -1, "routeID": 7, "isContinuous": false}})",
         LinkColor::none, 1, false, false, false},
        {"a known symbol, on top, a size",
         R"({"symbolId": {"tradableID": 2, "instrumentID": -1, "routeID": 7, "isContinuous": false},
             "isOnTop": true, "preferedWindowSize": [640, 480]})",
         LinkColor::none, 2, true, true, true},
        {"a wrong size is ignored", R"({"preferedWindowSize": "big"})", LinkColor::none, 1, false, false,
         false},
        {"an account the cache lacks", R"({"accountID": 55})", LinkColor::none, 1, false, false, false},
        // Numbers no integer holds read as if the key were missing.
        {"colour 1.5", R"({"instrumentLink": 1.5})", LinkColor::none, 1, false, false, false},
        {"colour 1e300", R"({"instrumentLink": 1e300})", LinkColor::none, 1, false, false, false},
        {"account -1e300", R"({"accountID": -1e300})", LinkColor::none, 1, false, false, false},
        {"a symbol of route 1e19",
         R"({"symbolId": {"tradableID": 2, "instrumentID": -1, "routeID": 1e19, "isContinuous": false}})",
         LinkColor::none, 1, false, false, false},
        {"a symbol of tradable 2.5",
         R"({"symbolId": {"tradableID": 2.5, "instrumentID": -1, "routeID": 7, "isContinuous": false}})",
         LinkColor::none, 1, false, false, false},
    };
    for (const Case& c : cases) {
        ProbePanel panel;
        panel.initFromDecoder(nlohmann::json::parse(c.json));
        // Decoding marks the panel as not new even when the JSON is "{}". That flag later decides
        // whether the panel keeps its own stored values or takes the user's set.
        EXPECT_FALSE(panel.isNewController) << c.what;
        EXPECT_EQ(panel.linkControl()->instrumentLink(), c.color) << c.what;
        ASSERT_TRUE(panel.selectedSymbol()) << c.what;
        EXPECT_EQ(panel.selectedSymbol()->symbolID().tradableID(), c.shownTradable) << c.what;
        EXPECT_EQ(panel.symbolIdRestored.has_value(), c.symbolRestored) << c.what;
        EXPECT_FALSE(panel.accountIdRestored) << c.what;
        EXPECT_EQ(panel.linkControl()->onTopButton()->isChecked(), c.onTop) << c.what;
        EXPECT_EQ(panel.decodedWindowSize.has_value(), c.size) << c.what;
        EXPECT_TRUE(panel.propertyObject.keyValueProperties.empty()) << c.what;
    }
    // A symbol id the cache lacks keeps its value while the settings' one shows.
    ProbePanel stale;
    stale.setSelectedSymbolID(PanelSession::symbol(99));
    EXPECT_EQ(stale.selectedSymbol()->symbolID(), PanelSession::symbol(1));
    EXPECT_EQ(stale.selectedSymbolID(), PanelSession::symbol(99));

    // A value of the wrong JSON type throws, whereas a number that merely does not fit is read as
    // missing: instrumentLink 1.5 gives none, "red" ends the decoding. isOnTop takes a boolean
    // only, so 1 throws as well. The window size is the lenient one, as the "big" case above
    // shows.
    for (const char* wrong :
         {R"({"nibName": 4})", R"({"propertyObject": []})", R"({"instrumentLink": "red"})",
          R"({"symbolId": 3})", R"({"accountID": "1"})", R"({"isOnTop": 1})",
          R"({"symbolId": {"tradableID": "2", "instrumentID": -1, "routeID": 7, "isContinuous": false}})"}) {
        ProbePanel panel;
        EXPECT_THROW(panel.initFromDecoder(nlohmann::json::parse(wrong)), std::exception) << wrong;
    }
}

TEST_F(BaseViewControllerTest, EncodingWritesTheBaseKeysInOrder) {
    ProbePanel panel;
    panel.setSelectedSymbolID(PanelSession::symbol(2));
    panel.selectedAccountID = 1;
    panel.linkControl()->setInstrumentLink(LinkColor::green);
    panel.linkControl()->onTopButton()->setChecked(true);
    panel.resize(300, 200);
    // The size is written only for a panel that is in a window. Showing the panel makes it a
    // window of its own; without this line the last key in the list below would be absent.
    panel.show();
    const nlohmann::ordered_json written = panel.encoded();
    // The ordered type yields the keys as they were written. Plain JSON would sort them by name,
    // and the check of the order would mean nothing.
    std::vector<std::string> keys;
    for (const auto& item : written.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"propertyObject", "instrumentLink", "symbolId", "accountID",
                                              "isOnTop", "preferedWindowSize"}));
    // The colour is stored as its number, 3 for green, so renumbering the enum would change the
    // colours of workspaces already saved.
    EXPECT_EQ(written.at("instrumentLink"), 3);
    EXPECT_EQ(written.at("symbolId").at("tradableID"), 2);
    EXPECT_EQ(written.at("isOnTop"), true);

    // Read back: the same symbol, colour and on-top state.
    ProbePanel restored;
    restored.initFromDecoder(plainJson(written));
    EXPECT_EQ(restored.selectedSymbolID(), PanelSession::symbol(2));
    EXPECT_EQ(restored.accountIdRestored, std::optional<std::int64_t>(1));
    EXPECT_EQ(restored.linkControl()->instrumentLink(), LinkColor::green);

    // Not in a window: no size; no symbol: no "symbolId" but "accountID" -1.
    ProbePanel bare;
    bare.setSelectedSymbolID(std::nullopt);
    const nlohmann::ordered_json plain = bare.encoded();
    EXPECT_FALSE(plain.contains("preferedWindowSize"));
    EXPECT_FALSE(plain.contains("symbolId"));
    EXPECT_EQ(plain.at("accountID"), -1);
}

// A panel's instrument is kept for the next start only while the user's list
// of instruments is not fixed, and reaches the file the next logon reads.
TEST_F(BaseViewControllerTest, EncodingKeepsThePanelsInstrumentForTheNextStart) {
    InitialSymbolsManager initial;
    session.context.login = makeInitialSymbolsLogin(initial);
    for (const bool unfixed : {false, true}) {
        SCOPED_TRACE(unfixed ? "unfixed list" : "fixed list");
        // Both rounds share one manager, so whatever an earlier encoding left must go before the
        // count is checked.
        initial.instrumentIDs.clear();
        auto user = std::make_shared<UserMessage>();
        user->isUseUnfixedList = unfixed;
        session.cache().user.set(user);
        ProbePanel panel;
        panel.setSelectedSymbolID(PanelSession::symbol(2));
        // Called for its side effect alone: encoding a panel is what hands its instrument to the
        // manager, and the JSON is dropped.
        panel.encoded();
        // The manager keeps instrument ids, not tradable ids: tradable 2 belongs to instrument 102
        // in the session's data.
        EXPECT_EQ(initial.instrumentIDs.count(102), unfixed ? 1U : 0U);
        if (unfixed) {
            ASSERT_TRUE(initial.save(session.cache(), *session.context.settings));
            const auto read = initial.readInstrumentIDs();
            ASSERT_TRUE(read.has_value());
            EXPECT_NE(std::find(read->begin(), read->end(), 102), read->end());
        }
    }
    // The login was made over the local manager, which ends with this test while the fixture's
    // session lives on, so it is taken out of the context first.
    session.context.login = {};
    session.cache().user.set(nullptr);
}

TEST_F(BaseViewControllerTest, RestoredOwnValuesBeatTheUserSet) {
    ProbePanel templatePanel;
    templatePanel.flag->setValue(true);
    // With the folder given, the values go to the general set; without it, as in the next line,
    // they go to the user set. Both now say true, the opposite of what the saved panel stores.
    templatePanel.propertyManager().setAsDefault(templatePanel, generalPropertiesFolder());
    templatePanel.propertyManager().setAsDefault(templatePanel);

    ProbePanel saved;
    saved.flag->setValue(false);
    const nlohmann::json file = plainJson(saved.encoded());

    ProbePanel restored;
    restored.initFromDecoder(file);
    // Set to the wrong value on purpose. The false expected after the first showing can then come
    // only from the panel's own stored values being applied last, not from a flag nobody touched.
    restored.flag->setValue(true);
    restored.viewWillAppear();
    EXPECT_FALSE(restored.flag->value()) << "the panel's own value";

    ProbePanel fresh;
    fresh.flag->setValue(false);
    fresh.viewWillAppear();
    EXPECT_TRUE(fresh.flag->value()) << "a new panel takes the user set";
}

// A panel with a column and a flag that notes the hooks its settings load
// and change call.
class HookPanel : public ProbePanel {
public:
    QUANTELO_PROPERTY_HOLDER(HookPanel)

    HookPanel() {
        column = std::make_shared<CheckListDynProperty>(
            true, "hook.column", "Column", EPropertyGroupID::column, EPropertySubGroupID::general);
    }
    DynPropertyList getProperties() override { return {column, flag}; }
    void propertiesWillLoad() override { hooks.push_back("willLoad"); }
    void propertiesDidLoad() override { hooks.push_back("didLoad"); }
    // Noted so that a stray change call would show: the lists expected below hold "willLoad" and
    // "didLoad" only, both after loading and after a restore.
    void propertiesDidChange() override { hooks.push_back("didChange"); }

    std::shared_ptr<CheckListDynProperty> column;
    std::vector<std::string> hooks;
};

// A panel's stored settings load once, at its first showing, between its
// two hooks: general, user, then its own from the workspace (none for a new
// panel); panels of one class share one general and one user file. The
// columns' restore takes the general file's columns only, without hooks.
TEST_F(BaseViewControllerTest, APanelLoadsItsStoredSettingsOnceAtItsFirstShowing) {
    namespace fs = std::filesystem;
    // Writes one set of defaults through a panel that is then thrown away. A folder picks the
    // general set, none picks the user set.
    const auto stored = [](bool column, bool flag, const std::optional<std::string>& folder) {
        HookPanel values;
        values.column->setValue(column);
        values.flag->setValue(flag);
        values.propertyManager().setAsDefault(values, folder);
    };
    // The general set says false twice and the user set true twice. A new panel that ends at true
    // therefore proves the user set is applied after the general one, and the saved panel's false
    // proves its own values come after both.
    stored(false, false, generalPropertiesFolder());
    stored(true, true, std::nullopt);

    HookPanel saved;
    saved.column->setValue(false);
    saved.flag->setValue(false);
    const nlohmann::json file = plainJson(saved.encoded());

    struct Case {
        const char* what;
        bool fromWorkspace;
        bool column, flag;
    };
    for (const Case& c : {Case{"a panel of the workspace: its own values", true, false, false},
                          Case{"a new panel: the user's", false, true, true}}) {
        SCOPED_TRACE(c.what);
        HookPanel panel;
        if (c.fromWorkspace) {
            panel.initFromDecoder(file);
        }
        ASSERT_NE(panel.isNewController, c.fromWorkspace);
        panel.viewWillAppear();
        EXPECT_EQ(panel.column->value(), c.column);
        EXPECT_EQ(panel.flag->value(), c.flag);
        EXPECT_EQ(panel.hooks, (std::vector<std::string>{"willLoad", "didLoad"}));
        // Cleared by the first load; this is what keeps a second showing from overwriting changes
        // made since, such as the flipped flag below.
        EXPECT_FALSE(panel.shoudLoadProperties);

        // Shown again: nothing is loaded again.
        panel.flag->setValue(!c.flag);
        panel.viewWillAppear();
        EXPECT_EQ(panel.flag->value(), !c.flag);
        EXPECT_EQ(panel.hooks.size(), 2u);

        // Restoring the columns: the general file's column only.
        panel.column->setValue(true);
        panel.restoreMenuItem()->trigger();
        // The new panel's round is the telling one: its user set holds true for the column, so
        // false can only have come from the general file.
        EXPECT_FALSE(panel.column->value());
        // Here the workspace round is the telling one: the flag was flipped to true while the
        // general file says false, so a restore that took every setting would change it.
        EXPECT_EQ(panel.flag->value(), !c.flag) << "no other setting";
        EXPECT_EQ(panel.hooks.size(), 2u) << "a restore calls no hook";
    }
    std::vector<std::string> files;
    for (const char* folder : {"GeneralProperties", "UserProperties"}) {
        // A directory is listed in no fixed order. The comparison below holds because each folder
        // has a single file; storing settings of a second panel class in this test would call for
        // sorting first.
        for (const auto& entry : fs::directory_iterator(folders.data() / folder)) {
            files.push_back(std::string(folder) + "/" + entry.path().filename().string());
        }
    }
    EXPECT_EQ(files, (std::vector<std::string>{"GeneralProperties/PropertiesHookPanel.json",
                                               "UserProperties/PropertiesHookPanel.json"}));
}

TEST_F(BaseViewControllerTest, TwoRedPanelsFollowEachOtherOnce) {
    ProbePanel first, second;
    for (ProbePanel* panel : {&first, &second}) {
        panel->kinds = {kLevel1};
        panel->loadViewIfNeeded();
        panel->linkControl()->setInstrumentLink(LinkColor::red);
        // The test calls the panel's handler itself after setting the colour, so that both panels
        // have joined red before the first one changes its symbol.
        panel->instrumentLinkChanged(*panel->linkControl());
    }
    session.quotes->calls.clear();
    // The choice travels over the red link to the second panel, which shows it once in its
    // selector. It must not come back: the first panel's selector list stays empty.
    first.setSelectedSymbol(session.symbolInfo(2));
    ASSERT_TRUE(second.selectedSymbol());
    EXPECT_EQ(second.selectedSymbol()->symbolID(), PanelSession::symbol(2));
    EXPECT_EQ(second.selectorShown, std::vector<SymbolID>{PanelSession::symbol(2)});
    EXPECT_TRUE(first.selectorShown.empty());
    // Both panels go from tradable 1 to 2, and each gives one "-1@1", "+1@2" pair. The notes do
    // not say which panel a call came from.
    EXPECT_EQ(session.quotes->calls, (std::vector<std::string>{"-1@1", "+1@2", "-1@1", "+1@2"}));

    // A colour whose symbol no account may see: a joining panel keeps its own.
    ProbePanel blue, joining;
    blue.linkControl()->setInstrumentLink(LinkColor::blue);
    blue.registerInstrumentLink();
    session.links().setLinkedSymbol(session.symbolInfo(3), LinkColor::blue);
    joining.setSelectedSymbolID(PanelSession::symbol(2));
    joining.linkControl()->setInstrumentLink(LinkColor::blue);
    joining.registerInstrumentLink();
    EXPECT_EQ(joining.selectedSymbol()->symbolID(), PanelSession::symbol(2));
    // The colour keeps symbol 3 although neither panel shows it. Joining with symbol 2 must not
    // overwrite the link, and the panel already on blue stays on the fall-back symbol 1.
    EXPECT_EQ(session.links().instrumentByLinkDictionary().at(LinkColor::blue), PanelSession::symbol(3));
    EXPECT_EQ(blue.selectedSymbol()->symbolID(), PanelSession::symbol(1));
}

TEST_F(BaseViewControllerTest, TheAccountFollowsTheToolbarWhileLinked) {
    session.addAccount(2);
    // The link and the toolbar's account are set before the view loads, because loading is the
    // step that should move the panel to account 2.
    session.workspace().toolbarPreferences.storedLinkActive = true;
    session.workspace().toolbarPreferences.widgetAccountID = 2;
    ProbePanel panel;
    panel.loadViewIfNeeded();
    EXPECT_EQ(panel.selectedAccountID, 2);
    EXPECT_EQ(panel.selectedAccount()->accountID, 2);

    // The panel's choice moves the toolbar account (not forced: the link is on).
    panel.setSelectedAccount(session.cache().accountsDictionary.valueForKey(1).value_or(nullptr));
    EXPECT_EQ(session.workspace().toolbarPreferences.widgetAccountID, 1);
}

TEST_F(BaseViewControllerTest, ASingleAccountHidesTheAccountLinkElement) {
    for (const bool two : {false, true}) {
        // Each round has its own session with exactly one or two accounts, apart from the one the
        // fixture fills.
        test::PanelSession data;
        data.addAccount(1, true);
        if (two) {
            data.addAccount(2);
        }
        ProbePanel panel;
        panel.loadViewIfNeeded();
        panel.viewDidAppear();
        EXPECT_EQ(panel.linkControl()->styleMask.contains(LinkStyleMask::accountLink), two) << two;
    }
}

TEST_F(BaseViewControllerTest, TheSettingsHotKeyNeedsProperties) {
    ProbePanel panel;
    panel.withProperties = false;
    panel.showSettingsHotKey();
    EXPECT_TRUE(panel.findChildren<PropertiesViewController*>().isEmpty());
    // The action opens the dialog even for a panel without properties; only the hot key asks for
    // them first.
    PropertiesViewController* dialog = panel.showSettingsAction(nullptr);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(panel.findChildren<PropertiesViewController*>().size(), 1);
    // Deleting a child takes it off its parent's list, so the count of 1 below can only be the
    // dialog the hot key opens.
    delete dialog;

    panel.withProperties = true;
    panel.showSettingsHotKey();
    EXPECT_EQ(panel.findChildren<PropertiesViewController*>().size(), 1);
}

// Answers a question on the spot, inside the call, and shows nothing: the confirm or the cancel
// callback runs if one was passed, and no alert is returned. The outcome of an action is therefore
// complete when the action returns, and the message keys kept here tell how often it asked.
class AnsweringPresenter : public ConfirmationPresenter {
public:
    explicit AnsweringPresenter(bool confirm) : confirm_(confirm) {}
    std::shared_ptr<Alert> showConfirmation(const std::string& titleKey, const std::string& messageKey,
                                            std::optional<std::string>, std::optional<std::string>,
                                            std::optional<std::string>, std::function<void()> onConfirm,
                                            std::function<void()> onCancel, bool, QWidget*) override {
        (void)titleKey;
        asked.push_back(messageKey);
        if (confirm_ && onConfirm) {
            onConfirm();
        } else if (!confirm_ && onCancel) {
            onCancel();
        }
        return nullptr;
    }
    std::vector<std::string> asked;

private:
    bool confirm_;
};

TEST_F(BaseViewControllerTest, BulkActionsAskFirstAndCancelKeepsEverything) {
    struct Case {
        const char* what;
        void (BaseViewController::*action)();
        bool confirm;
        // Cancelling alone goes out for all orders. Together with closing it goes out second and
        // with a filter, because the closes create orders that must survive; the next test looks
        // at that filter.
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"cancel all, confirmed",
         &BaseViewController::cancelAllOrdersImmediatly,
         true,
         {"cancelOrders(all)"}},
        {"cancel all, cancelled", &BaseViewController::cancelAllOrdersImmediatly, false, {}},
        {"close all, confirmed",
         &BaseViewController::closeAllPositionsImmediatly,
         true,
         {"closePositions(all)"}},
        {"close and cancel, confirmed",
         &BaseViewController::clxAllImmediatly,
         true,
         {"closePositions(all)", "cancelOrders(filter)"}},
        {"close and cancel, cancelled", &BaseViewController::clxAllImmediatly, false, {}},
    };
    for (const Case& c : cases) {
        auto presenter = std::make_shared<AnsweringPresenter>(c.confirm);
        session.context.confirmations = presenter;
        session.orders->calls.clear();
        ProbePanel panel;
        (panel.*c.action)();
        // One question even for close and cancel, which sends two commands: a single answer covers
        // both.
        EXPECT_EQ(presenter->asked.size(), 1u) << c.what;
        EXPECT_EQ(session.orders->calls, c.calls) << c.what;
    }
}

// Close all and cancel all: the closes go first, and the cancels take the
// orders that were working when the command went, not the closes' own
// orders the platform reports meanwhile (on the trade queue, any time).
TEST_F(BaseViewControllerTest, CloseAndCancelAllCancelsTheOrdersOfThePressNotTheClosesOwn) {
    // That command both closes and cancels, so both questions are turned off to let it go straight
    // through.
    session.context.settings->confirmOrderCancelation = false;
    session.context.settings->confirmPositionClosing = false;
    const auto working = [this](std::int64_t id) {
        auto order = std::make_shared<Order>();
        order->orderID = id;
        order->accountID = 1;
        session.cache().ordersDictionary.setValue(order, id);
    };
    working(5001);
    working(5002);
    // Puts a new working order into the cache while the close is being sent, as the platform may
    // do. A list of orders read only after the close would include 900001 and cancel it.
    session.orders->whileClosing = [&] { working(900001); };
    ProbePanel panel;
    panel.clxAllImmediatly();
    ASSERT_EQ(session.orders->calls,
              (std::vector<std::string>{"closePositions(all)", "cancelOrders(filter)"}));
    // Calling an empty std::function throws, so the test stops here if no filter was passed.
    ASSERT_TRUE(session.orders->lastOrderFilter);
    Order order;
    for (const auto& [id, cancelled] :
         std::vector<std::pair<std::int64_t, bool>>{{5001, true}, {5002, true}, {900001, false}}) {
        // Nothing but the id is set on this order, so the filter has to decide by id: 5001 and
        // 5002 were working at the press, 900001 came later.
        order.orderID = id;
        EXPECT_EQ(session.orders->lastOrderFilter(order), cancelled) << id;
    }
    // The callback refers to locals of this test, while the session outlives them.
    session.orders->whileClosing = nullptr;
}

TEST_F(BaseViewControllerTest, CancellingTheSymbolsOrdersMatchesAccountAndSymbolOfTheMoment) {
    session.context.settings->confirmOrderCancelation = false;
    ProbePanel panel;
    panel.setSelectedSymbolID(std::nullopt);
    panel.cancelAllOrdersForSelectedSymbol();
    EXPECT_TRUE(session.orders->calls.empty()) << "no symbol, no command";

    panel.setSelectedSymbolID(PanelSession::symbol(2));
    panel.selectedAccountID = 1;
    panel.cancelAllOrdersForSelectedSymbol();
    // The panel moves on after the command went. The filter must still match account 1 and symbol
    // 2, the values of the press; one that read the panel when called would now look for symbol 1.
    panel.setSelectedSymbolID(PanelSession::symbol(1));
    ASSERT_EQ(session.orders->calls, std::vector<std::string>{"cancelOrders(filter)"});
    Order order;
    order.accountID = 1;
    order.symbolID = PanelSession::symbol(2);
    EXPECT_TRUE(session.orders->lastOrderFilter(order));
    order.accountID = 2;
    EXPECT_FALSE(session.orders->lastOrderFilter(order));
    order.accountID = 1;
    order.symbolID.reset();
    EXPECT_FALSE(session.orders->lastOrderFilter(order)) << "an order without a symbol";
}

TEST_F(BaseViewControllerTest, HotKeysPreferencesOpenOnTheGroupOfThePanelsKind) {
    struct TablePanel : test::FakePanel {
        explicit TablePanel(const PanelContext& context)
            : FakePanel(context, "FilledOrdersTableViewController") {}
        // This answer, not the kind's name, is what leads the panel to the tables group.
        bool isTablePanel() const override { return true; }
    };
    std::vector<std::optional<EPropertySubGroupID>> opened;
    PanelContext context;
    context.preferences = std::make_shared<PreferencesOpener>();
    context.preferences->setOpener([&](EPropertyGroupID tab, std::optional<EPropertySubGroupID> group) {
        EXPECT_EQ(tab, EPropertyGroupID::hotkeys);
        opened.push_back(group);
    });
    test::FakePanel watchList(context, "WatchListTableViewController");
    TablePanel filled(context);
    test::FakePanel orderEntry(context, "OrderEntryViewController");
    EXPECT_EQ(test::FakePanel("WatchListTableViewController").showHotKeysMenuItem(), nullptr)
        << "not offered without an opener in the context";
    EXPECT_NE(watchList.showHotKeysMenuItem(), nullptr) << "offered while something opens them";
    watchList.showHotkeysPreferences();
    filled.showHotkeysPreferences();
    orderEntry.showHotkeysPreferences();
    // The panels share this opener through the context's pointer, so clearing it also takes the
    // entry away from panels already built.
    context.preferences->setOpener(nullptr);
    // Order entry is neither a watch list nor a table, so the hot keys tab opens without a group.
    EXPECT_EQ(opened, (std::vector<std::optional<EPropertySubGroupID>>{
                          EPropertySubGroupID::watchlist, EPropertySubGroupID::tables, std::nullopt}));
    // Nothing opens them: the entry is not offered.
    EXPECT_EQ(watchList.showHotKeysMenuItem(), nullptr);
}

TEST_F(BaseViewControllerTest, ANameSetOffTheMainThreadRetitlesOnTheMainQueue) {
    ProbePanel panel;
    TabItem tab;
    panel.tabItem = &tab;
    // Joining at once means the name is already set when the next line looks, while the retitling
    // still waits in the queue.
    std::thread([&] { panel.setName(QStringLiteral("Watch")); }).join();
    EXPECT_TRUE(tab.labelString.isEmpty()) << "nothing touched off the main thread";
    session.main->drain();
    EXPECT_EQ(tab.labelString, QStringLiteral("Watch"));
    EXPECT_EQ(tab.rebuildCount(), 1);
    panel.setName(QStringLiteral("Watch"));
    EXPECT_EQ(tab.rebuildCount(), 1) << "the same name retitles nothing";

    // A queued retitling shows the name current when it runs.
    std::thread([&] { panel.setName(QStringLiteral("Depth")); }).join();
    // Set while the job queued for "Depth" is still waiting. That job reads the name when it runs,
    // so draining must not bring the older title back.
    panel.setName(QStringLiteral("Orders"));
    session.main->drain();
    EXPECT_EQ(tab.labelString, QStringLiteral("Orders"));
}

// Without a session the main queue is a stand-in thread of its own: a name
// set on the panel's thread (as its view loads) retitles there and then,
// never from that other thread while the panel may be going away.
TEST(BaseViewControllerOwnThreadTest, ANameSetOnThePanelsThreadRetitlesAtOnce) {
    // There is no fixture here, so the test has to set up the application itself before it creates
    // a widget.
    test::testApplication();
    ProbePanel panel;
    TabItem tab;
    panel.tabItem = &tab;
    panel.setName(QStringLiteral("Gainers"));
    // Nothing is drained before this check: the title has to be in place as soon as the setter
    // returns.
    EXPECT_EQ(tab.labelString, QStringLiteral("Gainers"));
    EXPECT_EQ(tab.rebuildCount(), 1);
}

} // namespace
} // namespace quantelo

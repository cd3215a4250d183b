/*
 * Drives a hot key manager with hand-built key events and checks which action reaches which panel.
 * A QKeyEvent becomes a KeyPress, handleKeyDown looks it up among the keys that work for the given
 * panel, and a fake panel records the action and value it is sent. Account rights, the active
 * window, modal dialogs and full-screen windows each decide whether a press gets through, so tests
 * set these up before they send one. The fixture builds a manager for each test, so changed keys
 * do not carry over, but the branding settings are shared by the whole process and have to be put
 * back.
 */
#include "settings/HotKeyManager.h"

#include "accounts/AccountRules.h"
#include "controls/keys/KeyPress.h"
#include "properties/kinds/HotkeyDynProperty.h"
#include "settings/HotKeyResponder.h"
#include "support/TestApplication.h"
#include "theme/branding/KXBrandingSettings.h"

#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTest>

#include <memory>
#include <tuple>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

// A panel that answers every action and records what it was sent.
class FakePanel : public QWidget, public HotKeyResponder {
public:
    // The name tells the manager which kind of panel this is and so which groups of keys apply to
    // it. With answers set to false the panel refuses every action.
    explicit FakePanel(std::optional<std::string> name, bool answers = true)
        : name_(std::move(name)), answers_(answers) {}
    std::optional<std::string> hotKeyRegistryName() const override { return name_; }
    bool performHotKeyAction(HotKeyAction action, std::optional<std::int64_t> value) override {
        // A refusal leaves before anything is recorded, so sent holds accepted actions only and
        // its size can be compared with the result of handleKeyDown.
        if (!answers_) {
            return false;
        }
        sent.emplace_back(action, value);
        return true;
    }
    void becomeHotKeyFirstResponder() override { ++became; }
    void resignHotKeyFirstResponder() override { ++resigned; }

    // Accepted actions in the order they came, each with the value passed along: a quantity for
    // the quantity keys, -1 for keys that carry none.
    std::vector<std::pair<HotKeyAction, std::optional<std::int64_t>>> sent;
    // Counters rather than flags, so that telling the same panel twice shows up as a 2.
    int became = 0;
    int resigned = 0;

private:
    std::optional<std::string> name_;
    bool answers_;
};

// Builds a real QKeyEvent so that modifiers and the auto-repeat flag go through
// KeyPress::fromEvent. The three zeros are the native scan code, virtual key and modifiers, and
// the text is empty, so the key has to be recognised from Qt's key value alone.
KeyPress press(int qtKey, Qt::KeyboardModifiers modifiers, bool repeat = false) {
    const QKeyEvent event(QEvent::KeyPress, qtKey, modifiers, 0, 0, 0, QString(), repeat);
    return KeyPress::fromEvent(event);
}

// Hot keys are looked up by their full name; key("ZoomIn") gives
// "general.settings.hotkeys.ZoomIn".
std::string key(const char* name) { return std::string("general.settings.hotkeys.") + name; }

class HotKeyManagerTest : public ::testing::Test {
protected:
    // Widgets can be made only once a QApplication exists. The manager member is constructed
    // before SetUp runs, so it is the test bodies, not its constructor, that can count on this
    // call.
    void SetUp() override { test::testApplication(); }
    HotKeyManager manager;
};

TEST_F(HotKeyManagerTest, SeventyTwoDefaultsInNineGroups) {
    // The sizes follow the order of groups(), so a group that moves fails here as well as one that
    // gains or loses a key. They add up to the 72 checked below.
    const std::vector<std::size_t> sizes = {8, 3, 3, 28, 18, 2, 2, 3, 5};
    std::size_t total = 0;
    for (std::size_t i = 0; i < HotKeyManager::groupCount; ++i) {
        EXPECT_EQ(manager.groups()[i]->entries().size(), sizes[i]) << i;
        total += manager.groups()[i]->entries().size();
    }
    EXPECT_EQ(total, 72U);
    const auto zoom = manager.group(EPropertySubGroupID::chart).hotKey(key("ZoomIn"));
    ASSERT_NE(zoom, nullptr);
    // keyCode is not Qt's number for the key: ZoomIn shows as Alt+X, and Qt::Key_X is 88, yet the
    // stored code is 7.
    EXPECT_EQ(zoom->keyCode, 7);
    EXPECT_EQ(manager.group(EPropertySubGroupID::general).hotKey(key("OpenChart"))->keyCode, 98);
    EXPECT_EQ(manager.group(EPropertySubGroupID::marketDepth).hotKey(key("PlaceSellOrderWithQty2"))->value,
              2);
}

// The defaults are on this platform's keys: Command's commands on Ctrl,
// Option's on Alt, Control's on Ctrl too except where they must stay apart
// from a Ctrl one or would take an editing key (then Meta). Ctrl+C copies.
TEST_F(HotKeyManagerTest, TheDefaultsAreOnThisPlatformsKeys) {
    using G = EPropertySubGroupID;
    // The group is part of each row because the same keys may serve two panels: ClearChart and
    // RemoveSymbol are both Ctrl+Backspace. CloseAllPositionsImidietly shows the Meta case: with
    // Ctrl it would meet ShowGeneralSettings on Ctrl+Shift+P.
    const std::tuple<G, const char*, const char*> shown[] = {
        {G::general, "Connections", "Meta+C"},
        {G::general, "ShowGeneralSettings", "Ctrl+Shift+P"},
        {G::general, "ShowHotkeys", "Alt+H"},
        {G::general, "OpenOrderEntry", "F9"},
        {G::tables, "OpenSymbolsLook", "Ctrl+L"},
        {G::tables, "WindowSearch", "Ctrl+F"},
        {G::tables, "ViewSettings", "Ctrl+P"},
        {G::trading, "CancelAllOrdersImidietly", "Ctrl+Shift+O"},
        {G::trading, "CloseAllPositionsImidietly", "Meta+Shift+P"},
        {G::trading, "CLXAll", "Ctrl+Shift+X"},
        {G::chart, "ZoomIn", "Alt+X"},
        {G::chart, "ClearChart", "Ctrl+Backspace"},
        {G::watchlist, "RemoveSymbol", "Ctrl+Backspace"},
        {G::marketDepth, "md.setQty", "Ctrl+Shift+R"},
    };
    for (const auto& [group, name, text] : shown) {
        const auto hotkey = manager.group(group).hotKey(key(name));
        ASSERT_NE(hotkey, nullptr) << name;
        EXPECT_EQ(hotkey->displayString(), text) << name;
    }
    // These three rights are off in a default AccountRules. Without them the keys of those groups
    // would be hidden, and the search below would pass without having looked at them.
    AccountRules all;
    all.allowWatchlist = all.allowMarketDepth = all.allowSuperDOM = true;
    manager.applyAccountRules(&all);
    for (const char* panel :
         {"ChartPanelViewController", "WatchListTableViewController", "MarketDepthTableViewController",
          "SuperDOMViewController", "PositionsTableViewController", "WorkingOrdersTableViewController"}) {
        // With Ctrl these letters are copy, paste, cut, select all and undo, which the defaults
        // must leave free for text editing.
        for (const int letter : {Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_A, Qt::Key_Z}) {
            EXPECT_EQ(manager.hotKeyForEvent(press(letter, Qt::ControlModifier), nullptr), nullptr)
                << panel << " " << QKeySequence(letter).toString().toStdString();
        }
    }
}

TEST_F(HotKeyManagerTest, APressActsInThePanelInUse) {
    const Qt::KeyboardModifiers shiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;
    struct Case {
        const char* panel;
        KeyPress press;
        // The action the panel must receive; nullopt means the press must be reported as unhandled
        // and the panel must receive nothing.
        std::optional<HotKeyAction> sent;
    };
    // The same press can mean different things by panel: Ctrl+Shift+3 cancels orders in the
    // SuperDOM but places one in the market depth, and Alt+X does nothing in the watchlist.
    // Shift+3 may arrive as Key_NumberSign or as Key_3, depending on the layout, and both must
    // find a key stored on 3. Trading keys such as Ctrl+Shift+O work in a panel of another kind,
    // and an auto-repeated press must not act.
    const Case cases[] = {
        {"ChartPanelViewController", press(Qt::Key_X, Qt::AltModifier), HotKeyAction::zoomIn},
        {"WatchListTableViewController", press(Qt::Key_X, Qt::AltModifier), std::nullopt},
        {"ChartPanelViewController", press(Qt::Key_NumberSign, shiftCtrl),
         HotKeyAction::cancelLastPriceBuyOrders},
        {"SuperDOMViewController", press(Qt::Key_3, shiftCtrl), HotKeyAction::cancelLastPriceBuyOrders},
        {"MarketDepthTableViewController", press(Qt::Key_3, shiftCtrl),
         HotKeyAction::placeBuyOrderAmountPosition},
        {"PositionsTableViewController", press(Qt::Key_1, Qt::AltModifier),
         HotKeyAction::closeSelectedAction},
        {"WorkingOrdersTableViewController", press(Qt::Key_1, Qt::AltModifier),
         HotKeyAction::cancelSelectedBtnAction},
        {"WatchListTableViewController", press(Qt::Key_Backspace, Qt::ControlModifier),
         HotKeyAction::removeSelectedSymbolsLeft},
        {"WatchListTableViewController", press(Qt::Key_O, shiftCtrl),
         HotKeyAction::cancelAllOrdersImmediatly},
        {"ChartPanelViewController", press(Qt::Key_X, Qt::NoModifier), std::nullopt},
        {"ChartPanelViewController", press(Qt::Key_X, Qt::AltModifier, true), std::nullopt},
        // A menu-bound key has no action until its menu item binds it.
        {"ChartPanelViewController", press(Qt::Key_F7, Qt::NoModifier), std::nullopt},
    };
    manager.applyAccountRules([] {
        // Static because the lambda returns its address: a plain local would be gone before
        // applyAccountRules reads it.
        static AccountRules all;
        all.allowWatchlist = all.allowMarketDepth = all.allowSuperDOM = true;
        return &all;
    }());
    for (const Case& c : cases) {
        // A new panel for each case, so that sent holds only what this one press caused.
        FakePanel panel(c.panel);
        EXPECT_EQ(manager.handleKeyDown(c.press, &panel), c.sent.has_value()) << c.panel;
        // An ASSERT, since front() on an empty vector below would be undefined.
        ASSERT_EQ(panel.sent.size(), c.sent ? 1U : 0U) << c.panel;
        if (c.sent) {
            EXPECT_EQ(panel.sent.front().first, *c.sent) << c.panel;
            // None of these actions carries a quantity. The manager then passes -1, not an empty
            // optional.
            EXPECT_EQ(panel.sent.front().second, -1) << c.panel;
        }
    }
    // F7 without modifiers still finds its hot key.
    const auto f7 = manager.hotKeyForEvent(press(Qt::Key_F7, Qt::NoModifier), nullptr);
    ASSERT_NE(f7, nullptr);
    EXPECT_EQ(f7->localizedString, key("OpenChart"));
}

TEST_F(HotKeyManagerTest, QuantityKeysSendTheirQuantity) {
    auto& depth = manager.group(EPropertySubGroupID::marketDepth);
    const std::pair<const char*, int> quantities[] = {{"PlaceBuyOrderWithQty1", Qt::Key_Q},
                                                      {"PlaceBuyOrderWithQty2", Qt::Key_W},
                                                      {"PlaceBuyOrderWithQty3", Qt::Key_E}};
    for (const auto& [name, qtKey] : quantities) {
        // hotKey hands out the object the group itself holds, so assigning Alt+Q, Alt+W or Alt+E
        // here changes what the manager matches, with no need to put the key back.
        depth.hotKey(key(name))->assignFromEvent(QKeyEvent(QEvent::KeyPress, qtKey, Qt::AltModifier));
    }
    AccountRules rules;
    // Market depth is off by default; without this right its keys are hidden and no press below
    // would be handled.
    rules.allowMarketDepth = true;
    manager.applyAccountRules(&rules);
    FakePanel panel("MarketDepthTableViewController");
    for (const auto& [name, qtKey] : quantities) {
        EXPECT_TRUE(manager.handleKeyDown(press(qtKey, Qt::AltModifier), &panel)) << name;
    }
    ASSERT_EQ(panel.sent.size(), 3U);
    // The number sent is the value stored in the hot key, not something read from the press: Alt+Q
    // sends 1, Alt+W sends 2 and Alt+E sends 3.
    EXPECT_EQ(panel.sent[0],
              std::pair(HotKeyAction::placeBuyOrderWorkingAmount, std::optional<std::int64_t>(1)));
    EXPECT_EQ(panel.sent[1].second, 2);
    EXPECT_EQ(panel.sent[2].second, 3);
}

// Where the broker forbids tick bars the Tick-period key (Alt+1) is neither
// offered among the chart's keys nor sent to a chart; where it allows them
// it is both.
TEST_F(HotKeyManagerTest, TheTickPeriodKeyFollowsTheBrokersAggregations) {
    KXBrandingSettings& branding = KXBrandingSettings::shared();
    // The branding object outlives this test, so its list is kept here and restored in the last
    // line. The checks in between are EXPECTs, which carry on after a failure; an ASSERT would
    // return early and leave the changed list to later tests.
    const auto allowedBefore = branding.allowedChartAggregations;
    using T = ChartAggregationType;
    const std::pair<const char*, std::vector<T>> brandings[] = {
        {"tick forbidden", {T::time, T::renko}},
        {"tick allowed", {T::tick, T::time, T::renko}},
        {"no kinds named", {}},
    };
    for (const auto& [what, kinds] : brandings) {
        SCOPED_TRACE(what);
        branding.allowedChartAggregations = kinds;
        // An empty list means the broker sets no limit, so tick bars are allowed. Otherwise only
        // the front is looked at, so a row that allows tick has to name it first.
        const bool offered = kinds.empty() || kinds.front() == T::tick;
        AccountRules rules;
        manager.applyAccountRules(&rules);
        // Its row in the chart's keys of the preferences shows while it is offered.
        bool listed = false;
        // A row that is missing and a row that is present but hidden both count as not offered.
        for (const auto& row : manager.group(EPropertySubGroupID::chart).dynProperties(&rules)) {
            listed = listed ||
                     (row->value() && row->value()->localizedString == key("PeriodTick") && !row->hidden());
        }
        EXPECT_EQ(listed, offered);
        FakePanel chart("ChartPanelViewController");
        EXPECT_EQ(manager.handleKeyDown(press(Qt::Key_1, Qt::AltModifier), &chart), offered);
        EXPECT_EQ(chart.sent.size(), offered ? 1U : 0U);
    }
    branding.allowedChartAggregations = allowedBefore;
}

TEST_F(HotKeyManagerTest, NothingFiresWhereItMustNot) {
    const KeyPress zoom = press(Qt::Key_X, Qt::AltModifier);
    FakePanel chart("ChartPanelViewController");

    AccountRules noCharts;
    // Charts are allowed by default, so this is the one right that differs from plain rules.
    // Taking it away reaches two groups: the chart's own keys stop working, and OpenChart in the
    // general group is hidden.
    noCharts.allowChart = false;
    manager.applyAccountRules(&noCharts);
    EXPECT_FALSE(manager.handleKeyDown(zoom, &chart));
    EXPECT_TRUE(manager.group(EPropertySubGroupID::general).hotKey(key("OpenChart"))->isHidden);
    EXPECT_TRUE(manager.group(EPropertySubGroupID::chart).dynProperties(&noCharts).empty());
    // The count takes in hidden rows: OpenChart is hidden at this point and all eight general keys
    // are still listed.
    EXPECT_EQ(manager.group(EPropertySubGroupID::general).dynProperties(nullptr).size(), 8U);

    // Without any account rules (signed out) the panel groups and the four
    // panel openers are hidden.
    manager.applyAccountRules(nullptr);
    EXPECT_TRUE(manager.group(EPropertySubGroupID::positions).isHidden());
    for (const char* opener : {"OpenChart", "OpenMD", "OpenPositions", "OpenWorkingOrders"}) {
        EXPECT_TRUE(manager.group(EPropertySubGroupID::general).hotKey(key(opener))->isHidden) << opener;
    }
    // Charts have to be allowed again before the next checks. Otherwise the presses would fail
    // because the key is hidden and not for the reason being tested.
    AccountRules rules;
    manager.applyAccountRules(&rules);
    EXPECT_FALSE(manager.group(EPropertySubGroupID::general).hotKey(key("OpenChart"))->isHidden);

    EXPECT_FALSE(manager.handleKeyDown(zoom, nullptr)) << "no responder";
    FakePanel refusing("ChartPanelViewController", false);
    EXPECT_FALSE(manager.handleKeyDown(zoom, &refusing)) << "an action the panel does not answer";

    {
        // The dialog lives in its own block, so its destructor takes the modal window down before
        // the press is tried again.
        QDialog modal;
        modal.setModal(true);
        modal.show();
        EXPECT_FALSE(manager.handleKeyDown(zoom, &chart)) << "while a modal window is up";
    }
    // The same press to the same panel now works, so the failures above came from their conditions
    // and not from the key. A single recorded action also shows that none of the refused presses
    // reached the panel.
    EXPECT_TRUE(manager.handleKeyDown(zoom, &chart));
    EXPECT_EQ(chart.sent.size(), 1U);
}

// A floating panel window is where the user works while it is active, as the
// main window is; a panel left behind in another window does not answer.
TEST_F(HotKeyManagerTest, APressGoesToThePanelsOfTheActiveWindowOnly) {
    const KeyPress zoom = press(Qt::Key_X, Qt::AltModifier);
    AccountRules rules;
    manager.applyAccountRules(&rules);
    // Each panel is declared after the window it is parented to and is therefore destroyed first.
    // In the other order the window would delete a child that lives on the stack.
    QWidget mainWindow;
    QWidget rootView(&mainWindow);
    // A view inside the main window stands for its window.
    manager.setMainWindow(&rootView);
    FakePanel inMain("ChartPanelViewController");
    inMain.setParent(&mainWindow);
    QWidget floating;
    FakePanel inFloating("ChartPanelViewController");
    inFloating.setParent(&floating);
    QWidget other;
    FakePanel inOther("ChartPanelViewController");
    inOther.setParent(&other);
    // Sends the press and also checks that the result is honest: the panel gets exactly one action
    // when the press is reported as handled, and none when it is not.
    const auto answers = [&](FakePanel& panel) {
        const std::size_t before = panel.sent.size();
        const bool handled = manager.handleKeyDown(zoom, &panel);
        EXPECT_EQ(panel.sent.size(), before + (handled ? 1U : 0U));
        return handled;
    };

    // No window active: the main window's panels answer.
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    EXPECT_TRUE(answers(inMain));
    EXPECT_FALSE(answers(inFloating));

    // All three windows are shown up front, so that from here on the checks differ only in which
    // window is active.
    for (QWidget* window : {&mainWindow, &floating, &other}) {
        window->resize(200, 100);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    // Activation is carried out by the window system and may come later than the call, so the
    // result is that of waiting for it.
    const auto activate = [](QWidget& window) {
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    };
    ASSERT_TRUE(activate(floating));
    EXPECT_TRUE(answers(inFloating)) << "the active floating window's panel";
    EXPECT_FALSE(answers(inMain)) << "the main window's panel while a floating window is active";
    EXPECT_FALSE(answers(inOther)) << "another floating window's panel";
    ASSERT_TRUE(activate(mainWindow));
    EXPECT_TRUE(answers(inMain));
    EXPECT_FALSE(answers(inFloating));

    // A full-screen window's host hands its panel the presses itself.
    ASSERT_TRUE(activate(other));
    // While a window is listed as full screen, handleKeyDown refuses its panels even though the
    // window is active, and handleFullScreenKeyDown is the way in. If both answered, one press
    // could act twice.
    manager.addFullScreenWindow(&other);
    EXPECT_FALSE(answers(inOther)) << "a full-screen window's panel";
    EXPECT_TRUE(manager.handleFullScreenKeyDown(zoom, &inOther));
    manager.removeFullScreenWindow(&other);
    EXPECT_TRUE(answers(inOther)) << "the window back from full screen";
    {
        // A window that goes is forgotten with it.
        auto gone = std::make_unique<QWidget>();
        // The window is destroyed while still listed, and a null window is added after it. Neither
        // may stop the active window's panel from answering.
        manager.addFullScreenWindow(gone.get());
        gone.reset();
        manager.addFullScreenWindow(nullptr);
        EXPECT_TRUE(answers(inOther));
    }
}

// Each of the four panel-opening keys of the general group follows its own
// panel's right: one right off hides that key alone, and its key press then
// finds nothing.
TEST_F(HotKeyManagerTest, EachPanelOpeningKeyFollowsItsOwnRight) {
    struct Opener {
        const char* name;
        // A pointer to the member, so one loop can switch any of the four rights on or off.
        bool AccountRules::*right;
        Qt::Key key;
    };
    const Opener openers[] = {
        {"OpenChart", &AccountRules::allowChart, Qt::Key_F7},
        {"OpenMD", &AccountRules::allowMarketDepth, Qt::Key_F8},
        {"OpenPositions", &AccountRules::allowPositions, Qt::Key_F5},
        {"OpenWorkingOrders", &AccountRules::allowWorkingOrders, Qt::Key_F6},
    };
    const auto opener = [&](const Opener& o) {
        return manager.group(EPropertySubGroupID::general).hotKey(key(o.name));
    };
    for (const Opener& off : openers) {
        SCOPED_TRACE(off.name);
        AccountRules rules;
        // All four rights are set by hand because they do not share a default: market depth starts
        // off, charts start on. Then exactly one is taken away.
        for (const Opener& o : openers) {
            rules.*o.right = true;
        }
        rules.*off.right = false;
        manager.applyAccountRules(&rules);
        for (const Opener& o : openers) {
            // Compares addresses, which works because both loops walk the same openers array by
            // reference.
            const bool allowed = &o != &off;
            ASSERT_NE(opener(o), nullptr) << o.name;
            EXPECT_EQ(opener(o)->isHidden, !allowed) << o.name;
            const auto found = manager.hotKeyForEvent(press(o.key, Qt::NoModifier), nullptr);
            // An allowed key must be found as the very object in the group, and the hidden one
            // must not be found. With allowChart off, F7 must not give OpenChart, while F8, F5 and
            // F6 still give theirs.
            EXPECT_EQ(found == opener(o), allowed) << o.name;
        }
    }
    // Every right on: every key shows again.
    AccountRules all;
    for (const Opener& o : openers) {
        all.*o.right = true;
    }
    manager.applyAccountRules(&all);
    for (const Opener& o : openers) {
        EXPECT_FALSE(opener(o)->isHidden) << o.name;
    }
}

TEST_F(HotKeyManagerTest, ConflictsStayWithinTheAreasAKeyWorksIn) {
    auto& general = manager.group(EPropertySubGroupID::general);
    auto& chart = manager.group(EPropertySubGroupID::chart);
    // ClosePositions and CancelOrder are both on Alt+1 by default, as is the chart's PeriodTick,
    // so this test starts with real overlaps between panel groups.
    const auto positionsClose = manager.group(EPropertySubGroupID::positions).hotKey(key("ClosePositions"));
    const auto ordersCancel = manager.group(EPropertySubGroupID::workingOrders).hotKey(key("CancelOrder"));
    // Option+1 in two panel groups is no conflict.
    EXPECT_EQ(manager.conflictingHotKey(*ordersCancel), nullptr);
    EXPECT_EQ(manager.conflictingHotKey(*positionsClose), nullptr);
    // The same action in two groups is the same function.
    EXPECT_EQ(manager.conflictingHotKey(*chart.hotKey(key("md.cancelLast"))), nullptr);

    // A general key on Option+1 conflicts with each panel's Option+1.
    const auto showHotkeys = general.hotKey(key("ShowHotkeys"));
    // Moves ShowHotkeys from Alt+H to Alt+1. A general key works whichever panel is in use, so it
    // now overlaps each panel's own Alt+1.
    showHotkeys->assignFromEvent(QKeyEvent(QEvent::KeyPress, Qt::Key_1, Qt::AltModifier));
    EXPECT_EQ(manager.conflictingHotKey(*ordersCancel), showHotkeys);
    EXPECT_EQ(manager.conflictingHotKey(*chart.hotKey(key("PeriodTick"))), showHotkeys);
    // Only the panel's key is marked: a global key's search leaves panel groups out.
    EXPECT_EQ(manager.conflictingHotKey(*showHotkeys), nullptr);
    // Checking an enabled key ignores disabled ones, and the other way round.
    showHotkeys->enabled = false;
    EXPECT_EQ(manager.conflictingHotKey(*ordersCancel), nullptr);
    const auto lookup = manager.group(EPropertySubGroupID::tables).hotKey(key("OpenSymbolsLook"));
    // Keys in the tables group are searched when a general key is checked, so this one can
    // conflict with ShowHotkeys. It is passed over while it is enabled and ShowHotkeys is not, and
    // found once both are disabled.
    lookup->assignFromEvent(QKeyEvent(QEvent::KeyPress, Qt::Key_1, Qt::AltModifier));
    EXPECT_EQ(manager.conflictingHotKey(*showHotkeys), nullptr);
    lookup->enabled = false;
    EXPECT_EQ(manager.conflictingHotKey(*showHotkeys), lookup);
}

TEST_F(HotKeyManagerTest, APropertyChangeReachesItsGroup) {
    AccountRules rules;
    const auto properties = manager.dynProperties(&rules);
    // Market depth, watchlist and SuperDOM are not allowed by default rules.
    EXPECT_EQ(properties.size(), 72U - 18U - 2U - 5U);
    const auto replacement = std::make_shared<HotKey>(HotKey::optionFlag, "Y", 16, "y");
    // The replacement keeps the name and the action of the key it stands in for, so only the key
    // combination differs.
    replacement->localizedString = key("ZoomIn");
    replacement->selector = HotKeyAction::zoomIn;
    for (const auto& property : properties) {
        if (property->value()->localizedString == key("ZoomIn")) {
            property->hotkeyEdited(replacement);
        }
    }
    // Compares pointers: the group must now hold the object that was handed in, not a copy with
    // the same contents.
    EXPECT_EQ(manager.group(EPropertySubGroupID::chart).hotKey(key("ZoomIn")), replacement);
}

TEST_F(HotKeyManagerTest, TheLastResponderChangesOnceAndTheRecorderComesFirst) {
    FakePanel first("ChartPanelViewController");
    FakePanel second("PositionsTableViewController");
    int posted = 0;
    QObject::connect(&manager, &HotKeyManager::lastResponderChangedNotification, [&posted] { ++posted; });
    manager.setLastResponder(&first);
    manager.lastResponderChanged(nullptr);
    manager.setLastResponder(&second);
    manager.lastResponderChanged(&first);
    manager.lastResponderChanged(&second);
    // Of the five calls above only two count as a change. The null call and the repeats must add
    // no notification, and no panel may be told twice.
    EXPECT_EQ(posted, 2);
    EXPECT_EQ(first.became, 1);
    EXPECT_EQ(first.resigned, 1);
    EXPECT_EQ(second.became, 1);

    int recorded = 0;
    manager.installKeyDownMonitor([&recorded](const QKeyEvent&) { return ++recorded > 0; });
    // A second monitor must not replace the one in place. If it did, its false would let the press
    // below go on to the panel and recorded would stay 0.
    manager.installKeyDownMonitor([](const QKeyEvent&) { return false; });
    // keyDown is given no panel and uses the last responder, here second. The monitor is asked
    // first, and its true ends the press there, so second receives nothing.
    EXPECT_TRUE(manager.keyDown(QKeyEvent(QEvent::KeyPress, Qt::Key_1, Qt::AltModifier)));
    EXPECT_EQ(recorded, 1);
    EXPECT_TRUE(second.sent.empty());
    manager.removeKeyDownMonitor();
    // Removing a monitor that is already gone must do no harm; the next press then reaches the
    // panel.
    manager.removeKeyDownMonitor();
    EXPECT_TRUE(manager.keyDown(QKeyEvent(QEvent::KeyPress, Qt::Key_1, Qt::AltModifier)));
    EXPECT_EQ(second.sent.size(), 1U);
}

} // namespace
} // namespace quantelo

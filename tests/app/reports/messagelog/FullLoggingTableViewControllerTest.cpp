// The message log panel over a stand-in of the session's logging: what is
// recorded, in which order, under which filter; the statistics, colouring,
// hand-over at close and the overflow popover.

#include "MessageLogTestSupport.h"

#include "codec/wire/Group.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "controls/buttons/AlternativeButton.h"
#include "controls/buttons/KXAlternativeToggleButton.h"
#include "controls/inputs/KXPopUpButton.h"
#include "controls/inputs/KXTextEdit.h"
#include "controls/views/TransientPopover.h"
#include "platform/NotificationCenter.h"
#include "reports/messagelog/FullLoggingRowItem.h"
#include "reports/messagelog/FullLoggingTableAdapter.h"
#include "reports/messagelog/FullLoggingTableViewController.h"
#include "reports/messagelog/MessageDetailViewController.h"
#include "reports/messagelog/MessageStatisticViewController.h"
#include "reports/messagelog/SelectMessageTypeView.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "workspace/containers/TabItem.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using test::loggedMessage;
using Panel = FullLoggingTableViewController;

// A record takes this path: the session passes it on, draining the world delivers it, the panel
// holds it as pending, and a flush moves it to the table. Tests step through that by hand instead
// of waiting for the timer. Panels are destroyed before the world, which matters because a closing
// panel still talks to the session.
class FullLoggingPanelTest : public ::testing::Test {
protected:
    // Returned as a unique_ptr so that a test can close the panel at a chosen moment with reset().
    std::unique_ptr<Panel> makePanel() {
        auto panel = std::make_unique<Panel>(world.context);
        panel->isNewController = true;
        panel->resize(900, 400);
        panel->loadViewIfNeeded();
        return panel;
    }
    // Does what a click does: the button's state first, then the handler. The state is flipped
    // just when it differs, but the handler runs either way.
    static void setLogging(Panel& panel, bool on) {
        if (panel.btnLoggingToggle->onState() != on) {
            panel.btnLoggingToggle->toggleState();
        }
        panel.toggleLogging();
    }
    // Logs the records through the session and lets them reach the table.
    void logAndFlush(Panel& panel, const std::vector<std::shared_ptr<KXMessageWrapper>>& records) {
        for (const auto& record : records) {
            world.session->log(record);
        }
        // Delivery has to come before the flush; the other way round the records would still be
        // pending when the helper returns.
        world.drain();
        panel.flushPendingRows();
    }
    // Gives the records' addresses from the top row down, so comparisons are by identity and two
    // records with equal content stay distinct. The pointers are good while the rows exist.
    static std::vector<const KXMessageWrapper*> shown(const Panel& panel) {
        std::vector<const KXMessageWrapper*> records;
        for (const auto& row : panel.adapter()->arrayRowItems) {
            records.push_back(FullLoggingRowItem::wrapperOf(*row).get());
        }
        return records;
    }

    test::MessageLogWorld world;
};

TEST_F(FullLoggingPanelTest, MessagesOfOneTickArriveTogetherNewestOnTop) {
    auto panel = makePanel();
    // The panel listens from the moment it is loaded, before any logging is switched on.
    EXPECT_FALSE(world.session->listener.expired());
    setLogging(*panel, true);
    EXPECT_EQ(panel->btnLoggingToggle->text(), QStringLiteral("Stop logging"));
    const auto first = loggedMessage(3);
    // One row is in the table beforehand, to show that the later batch goes above it.
    logAndFlush(*panel, {first});

    const auto a = loggedMessage(4);
    const auto b = loggedMessage(5);
    const auto c = loggedMessage(6);
    for (const auto& record : {a, b, c}) {
        world.session->log(record);
    }
    world.drain();
    // Nothing shows before the tick.
    EXPECT_EQ(shown(*panel).size(), 1u);
    EXPECT_EQ(panel->pendingRowCount(), 3u);
    panel->flushPendingRows();
    // Logged as a, b, c and shown as c, b, a: the batch is reversed and put on top of the older
    // row.
    EXPECT_EQ(shown(*panel), (std::vector<const KXMessageWrapper*>{c.get(), b.get(), a.get(), first.get()}));
    // The flushes above were made by hand; in use the timer makes one every 500 ms while logging
    // is on.
    EXPECT_EQ(panel->updateTimer()->interval(), 500);
    EXPECT_TRUE(panel->updateTimer()->isActive());

    setLogging(*panel, false);
    world.session->log(loggedMessage(7));
    world.drain();
    // With logging off, the record does not even become pending.
    EXPECT_EQ(panel->pendingRowCount(), 0u);
}

TEST_F(FullLoggingPanelTest, TheTypeTextReadsAsNumbersSeparatedByACommaAndABlank) {
    using Types = std::optional<std::vector<std::int16_t>>;
    // The text is cut at a comma followed by a blank. "42,43" therefore stays one piece that is no
    // number, and 40000 is beyond the 16-bit maximum of 32767. Unreadable pieces are dropped,
    // repeats and signs are accepted. When no number is left the result is no filter, not an empty
    // list.
    const std::vector<std::pair<const char*, Types>> cases = {
        {"42, 43", std::vector<std::int16_t>{42, 43}},
        {"42,43", std::nullopt},
        {"40000", std::nullopt},
        {"42, abc, 43", std::vector<std::int16_t>{42, 43}},
        {"42, 42", std::vector<std::int16_t>{42, 42}},
        {"-5, +7", std::vector<std::int16_t>{-5, 7}},
        {"0", std::vector<std::int16_t>{0}},
        {"", std::nullopt},
        {" 42", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Panel::parseMessageTypes(QString::fromLatin1(text)), expected) << text;
    }
    // The whole text must be a number, so "12a" does not give 12. The range is 64 bits: eleven
    // nines fit, twenty are beyond the limit of about 9.2 times 10 to the 18th and give nothing.
    EXPECT_EQ(Panel::parseInteger(QStringLiteral("abc")), std::nullopt);
    EXPECT_EQ(Panel::parseInteger(QStringLiteral("12a")), std::nullopt);
    EXPECT_EQ(Panel::parseInteger(QStringLiteral("99999999999")), std::optional<std::int64_t>(99999999999));
    EXPECT_EQ(Panel::parseInteger(QStringLiteral("99999999999999999999")), std::nullopt);
}

TEST_F(FullLoggingPanelTest, TheFilterReadsTheMessagesOwnFieldsOnly) {
    // Carries the three ids a filter can ask for directly in the message, so each of those filters
    // has something to match.
    const auto order =
        loggedMessage(static_cast<std::int16_t>(rawValue(MessageID::newOrder)), [](Message& m) {
            setInt64(m, FieldID::tradableInstrumentId, 1001);
            setInt32(m, FieldID::routeId, 7);
            setInt32(m, FieldID::accountId, 5);
        });
    // The account only inside a group.
    const auto grouped = loggedMessage(static_cast<std::int16_t>(rawValue(MessageID::newOrder)),
                                       [](Message& m) { setInt32(*m.addGroup(1), FieldID::accountId, 5); });
    // Has neither a known type nor any field, so a filter by instrument, route or account must
    // reject it.
    const auto unknown = loggedMessage(999);
    // One filter with the answer expected for each of the three messages above.
    struct Case {
        const char* name;
        Panel::Filter filter;
        bool order;
        bool grouped;
        bool unknown;
    };
    const auto types = [](std::vector<std::int16_t> list) { return std::optional(std::move(list)); };
    // The filter's values stand in the order types, instrument, route, account, and an empty one
    // restricts nothing. Type 0 accepts a message whose type has no case, here 999. A route beyond
    // 32 bits is kept as it is and equals no message's route, instead of being cut down to one
    // that might match.
    const Case cases[] = {
        {"no filter", {}, true, true, true},
        {"by type",
         {types({static_cast<std::int16_t>(rawValue(MessageID::newOrder))}), {}, {}, {}},
         true,
         true,
         false},
        {"type 0: unknown types only", {types({0}), {}, {}, {}}, false, false, true},
        {"instrument", {std::nullopt, 1001, {}, {}}, true, false, false},
        {"other instrument", {std::nullopt, 1002, {}, {}}, false, false, false},
        {"route", {std::nullopt, {}, 7, {}}, true, false, false},
        {"route beyond 32 bits", {std::nullopt, {}, 99999999999, {}}, false, false, false},
        {"account: field 89 of the message", {std::nullopt, {}, {}, 5}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called without a panel: the answer depends on the message and the filter passed in.
        EXPECT_EQ(Panel::messagePassesFilter(*order, c.filter), c.order);
        EXPECT_EQ(Panel::messagePassesFilter(*grouped, c.filter), c.grouped);
        EXPECT_EQ(Panel::messagePassesFilter(*unknown, c.filter), c.unknown);
    }
}

TEST_F(FullLoggingPanelTest, FiltersTypedWhileLoggingApplyAtTheNextStart) {
    auto panel = makePanel();
    // Set before the start, because starting is when the fields are read into the filter.
    panel->tfSelectedInstrument->setText(QStringLiteral("abc"));
    setLogging(*panel, true);
    // Letters: no instrument filter.
    EXPECT_FALSE(panel->filter.tradableId.has_value());
    // The types and the statistic switch are locked while logging. The route field stays open, but
    // what is typed there waits for the next start, as the following steps show.
    EXPECT_FALSE(panel->tfMessageTypes->isEnabled());
    EXPECT_FALSE(panel->cbxUseStatistic->isEnabled());
    EXPECT_FALSE(panel->viewMessageType->isEnabled());
    EXPECT_TRUE(panel->tfSelectedRoute->isEnabled());
    // The running filter was read before this text, so the message with route 7 still passes.
    panel->tfSelectedRoute->setText(QStringLiteral("99999999999"));
    logAndFlush(*panel, {loggedMessage(3, [](Message& m) { setInt32(m, FieldID::routeId, 7); })});
    EXPECT_EQ(shown(*panel).size(), 1u);

    setLogging(*panel, false);
    setLogging(*panel, true);
    // The same kind of message is now rejected under the new route. The count stays 1 and not 0,
    // since a restart leaves the rows in the table.
    logAndFlush(*panel, {loggedMessage(3, [](Message& m) { setInt32(m, FieldID::routeId, 7); })});
    // A route beyond 32 bits records nothing.
    EXPECT_EQ(shown(*panel).size(), 1u);
}

TEST_F(FullLoggingPanelTest, AddingATypeAppendsItUnlessTheTextHoldsIt) {
    auto panel = makePanel();
    // No type has been picked yet, so there is nothing to add and the field stays empty.
    panel->addMessageTypeToFilter();
    EXPECT_TRUE(panel->tfMessageTypes->text().isEmpty());
    panel->viewMessageType->messageTypeId = 42;
    panel->addMessageTypeToFilter();
    EXPECT_EQ(panel->tfMessageTypes->text(), QStringLiteral("42"));
    // The look-up is in the text, not in the parsed numbers: "4" occurs in "42", so nothing is
    // added, while "43" below does not occur and is.
    panel->viewMessageType->messageTypeId = 4;
    panel->addMessageTypeToFilter();
    EXPECT_EQ(panel->tfMessageTypes->text(), QStringLiteral("42"));
    panel->viewMessageType->messageTypeId = 43;
    panel->addMessageTypeToFilter();
    // Joined with a comma and a blank, the form parseMessageTypes cuts at.
    EXPECT_EQ(panel->tfMessageTypes->text(), QStringLiteral("42, 43"));
}

TEST_F(FullLoggingPanelTest, RoutesPickAndFollowTheirIds) {
    auto panel = makePanel();
    panel->puSelectRoute->setCurrentIndex(panel->puSelectRoute->findText(QStringLiteral("SIMSTOCKS")));
    // Changing the index in code is followed by the handler by hand, as a user's choice would run
    // it.
    panel->didSelectedRoute();
    EXPECT_EQ(panel->tfSelectedRoute->text(), QStringLiteral("8"));
    // The first entry stands for no route and empties the field.
    panel->puSelectRoute->setCurrentIndex(0);
    panel->didSelectedRoute();
    EXPECT_TRUE(panel->tfSelectedRoute->text().isEmpty());
    panel->tfSelectedRoute->setText(QStringLiteral("7"));
    // The other direction: ending the edit looks the typed id up and selects the route's name, 7
    // giving SIMDEMO.
    panel->controlTextDidEndEditing(panel->tfSelectedRoute);
    EXPECT_EQ(panel->puSelectRoute->currentText(), QStringLiteral("SIMDEMO"));
    panel->tfSelectedRoute->setText(QStringLiteral("99999999999"));
    panel->controlTextDidEndEditing(panel->tfSelectedRoute);
    EXPECT_EQ(panel->puSelectRoute->currentText(), QStringLiteral("None"));
    // An id without a route moves the list to "None" but leaves the typed text, so a later start
    // still filters by it.
    EXPECT_EQ(panel->tfSelectedRoute->text(), QStringLiteral("99999999999"));
}

TEST_F(FullLoggingPanelTest, ClearingWhileLoggingKeepsItOnAndRestartsTheFigures) {
    auto panel = makePanel();
    // Setting the box in code emits no click, so the handler is called by hand. This has to happen
    // before logging starts, which locks the box.
    panel->cbxUseStatistic->setChecked(true);
    panel->useStatisticClicked();
    EXPECT_TRUE(panel->btnShowStatistic->isEnabled());
    setLogging(*panel, true);
    // As the wire carries them: the type a field of its own.
    const auto bareLogon = [](Message& m) { setInt16(m, FieldID::messageType, 42); };
    // The same message with one more field, so that the two logons differ in length.
    const auto withLogin = [](Message& m) {
        setInt16(m, FieldID::messageType, 42);
        setString(m, FieldID::login, "demo");
    };
    logAndFlush(*panel, {loggedMessage(42, bareLogon), loggedMessage(42, withLogin), loggedMessage(999)});
    // Figures are kept by type name, so three messages make two entries; the unknown type counts
    // under "none".
    ASSERT_EQ(panel->statisticDictionary.size(), 2u);
    EXPECT_EQ(panel->statisticDictionary.at("logon").count, 2);
    // The length counts each message's bytes on the wire: the frame's 4-byte
    // length, the type field (2-byte id, 2-byte value), and the login (2-byte
    // id, 2-byte length, 4 bytes of text).
    constexpr std::int64_t bare = 4 + 2 + 2;
    // The bare message takes 4 + 2 + 2 = 8 bytes and this one 8 + 2 + 2 + 4 = 16, so the entry's
    // length must be 24.
    constexpr std::int64_t withTheLogin = bare + 2 + 2 + 4;
    EXPECT_EQ(panel->statisticDictionary.at("logon").length, bare + withTheLogin);
    EXPECT_EQ(panel->statisticDictionary.at("none").count, 1);

    // A row accepted but not shown yet goes with the clear as well.
    panel->acceptMessage(loggedMessage(42));
    ASSERT_EQ(panel->pendingRowCount(), 1u);
    // Forgets the switch from the start, so that what remains was caused by the clear.
    world.session->switches.clear();
    panel->clearLogs();
    world.drain();
    // Flushing after the clear shows that the pending row was dropped too; otherwise it would
    // appear in the emptied table now.
    panel->flushPendingRows();
    EXPECT_TRUE(shown(*panel).empty());
    EXPECT_TRUE(panel->statisticDictionary.empty());
    EXPECT_TRUE(world.session->enabled);
    // The clear switches the logging off and then on again, in that order, and so ends with it on.
    EXPECT_EQ(world.session->switches, (std::vector<bool>{false, true}));

    logAndFlush(*panel, {loggedMessage(42)});
    // Counted from the start again: 1, not 3.
    EXPECT_EQ(panel->statisticDictionary.at("logon").count, 1);
    setLogging(*panel, false);
    // Off and on again: the figures are gone.
    panel->cbxUseStatistic->setChecked(false);
    panel->useStatisticClicked();
    EXPECT_FALSE(panel->btnShowStatistic->isEnabled());
    panel->cbxUseStatistic->setChecked(true);
    panel->useStatisticClicked();
    EXPECT_TRUE(panel->statisticDictionary.empty());
}

TEST_F(FullLoggingPanelTest, NoFiguresSayNoDataForOneSecond) {
    auto panel = makePanel();
    // Without figures no window opens; the button itself carries the message for a while.
    panel->showStatistic();
    EXPECT_EQ(panel->btnShowStatistic->text(), QStringLiteral("No data"));
    EXPECT_EQ(panel->statisticWindow(), nullptr);
    QElapsedTimer clock;
    clock.start();
    // The text returns by a timer, which needs the events processed. The 3000 ms limit ends the
    // loop if the text does not come back, and the check after it then fails.
    while (panel->btnShowStatistic->text() != QStringLiteral("View statistic") && clock.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    EXPECT_EQ(panel->btnShowStatistic->text(), QStringLiteral("View statistic"));
    // The clock was started after the button changed, so it may show slightly less than the full
    // second; 900 leaves room for that.
    EXPECT_GE(clock.elapsed(), 900);

    // The second number is the count, as the check of the copy below shows.
    panel->statisticDictionary["logon"] = {120, 2};
    panel->showStatistic();
    ASSERT_NE(panel->statisticWindow(), nullptr);
    EXPECT_EQ(panel->statisticWindow()->chartDescription, QStringLiteral("MESSAGES STATISTIC CHART"));
    EXPECT_EQ(panel->statisticWindow()->statisticDictionary, panel->statisticDictionary);
    // The window keeps its copy.
    panel->statisticDictionary["logon"].count = 9;
    EXPECT_EQ(panel->statisticWindow()->statisticDictionary.at("logon").count, 2);
}

TEST_F(FullLoggingPanelTest, ColouringMatchesTheChosenColumnsExactText) {
    auto panel = makePanel();
    setLogging(*panel, true);
    const auto received = loggedMessage(42);
    const auto sent = loggedMessage(42, {}, KXMessageWrapperDirection::output);
    logAndFlush(*panel, {received, sent});
    const auto& rows = panel->adapter()->arrayRowItems;
    ASSERT_EQ(rows.size(), 2u);
    // A column other than the one matched against, to show that the colour goes to the row's other
    // cells as well.
    auto timeColumn = panel->adapter()->columnsDictionary.column("Time");
    // Index 5 makes the direction's text the one compared, as the cases below show.
    panel->selectedColumnIndex = 5;
    struct Case {
        const char* value;
        bool receivedColoured;
        bool sentColoured;
    };
    // The match is exact in case and length: "Input" colours the received row, "input" neither.
    for (const Case& c :
         {Case{"Input", true, false}, Case{"input", false, false}, Case{"Output", false, true}}) {
        SCOPED_TRACE(c.value);
        panel->valueForColoredRow = c.value;
        // rows[0] is the newest: the sent one.
        const auto sentColours = panel->quickTableCellColors(*panel->quickTable(), *timeColumn, *rows[0]);
        const auto receivedColours = panel->quickTableCellColors(*panel->quickTable(), *timeColumn, *rows[1]);
        EXPECT_EQ(receivedColours.first.has_value(), c.receivedColoured);
        EXPECT_EQ(sentColours.first.has_value(), c.sentColoured);
        // The pair's second colour stays empty; colouring changes just the text's colour.
        EXPECT_FALSE(receivedColours.second.has_value());
        // Guards the access: if the colour is missing, the comparison above has already reported
        // it.
        if (receivedColours.first) {
            EXPECT_EQ(*receivedColours.first, panel->coloredRowTextColor.currentColor());
        }
    }
    panel->valueForColoredRow = "Input";
    // Same row and same value, but another index chosen: no colour.
    panel->selectedColumnIndex = 7;
    EXPECT_FALSE(panel->quickTableCellColors(*panel->quickTable(), *timeColumn, *rows[1]).first.has_value());
}

TEST_F(FullLoggingPanelTest, ClosingHandsOverOrStopsByTheSessionsState) {
    {
        // Connecting: logging left on, listener cleared, rows newest first.
        world.session->status = SessionStatus::connecting;
        auto panel = makePanel();
        setLogging(*panel, true);
        const auto older = loggedMessage(3);
        const auto newer = loggedMessage(4);
        logAndFlush(*panel, {older, newer});
        // Cleared after the start, so an empty list later proves that closing did not touch the
        // switch.
        world.session->switches.clear();
        // Destroying the panel is the closing under test.
        panel.reset();
        EXPECT_TRUE(world.session->enabled);
        EXPECT_TRUE(world.session->switches.empty());
        EXPECT_TRUE(world.session->listener.expired());
        ASSERT_EQ(world.session->handedOver.size(), 1u);
        // The records go over in one piece and in table order. They are shared, so they outlive
        // the panel that showed them.
        EXPECT_EQ(world.session->handedOver[0],
                  (std::vector<std::shared_ptr<KXMessageWrapper>>{newer, older}));
    }
    {
        // Ready: the logging stops, nothing is handed over.
        world.session->status = SessionStatus::ready;
        world.session->handedOver.clear();
        auto panel = makePanel();
        setLogging(*panel, true);
        panel.reset();
        EXPECT_FALSE(world.session->enabled);
        EXPECT_TRUE(world.session->handedOver.empty());
    }
}

// The session has one listener at a time, and loading the second panel takes the place of the
// first.
TEST_F(FullLoggingPanelTest, TheNewestPanelListensAndAnOlderOneClosingChangesNothing) {
    auto first = makePanel();
    auto second = makePanel();
    setLogging(*second, true);
    logAndFlush(*second, {loggedMessage(3)});
    // Flushes the older panel too, so its empty table cannot be explained by rows still pending.
    first->flushPendingRows();
    EXPECT_TRUE(shown(*first).empty());
    EXPECT_EQ(shown(*second).size(), 1u);
    world.session->switches.clear();
    // The older panel is no longer the listener, so closing it must not stop the logging or clear
    // the listener, both of which now serve the second panel.
    first.reset();
    EXPECT_TRUE(world.session->enabled);
    EXPECT_TRUE(world.session->switches.empty());
    EXPECT_FALSE(world.session->listener.expired());
    logAndFlush(*second, {loggedMessage(4)});
    EXPECT_EQ(shown(*second).size(), 2u);
}

TEST_F(FullLoggingPanelTest, TheTableKeepsTheNewestRowsOnly) {
    // The table's limit: filled exactly to it, then one more row is added.
    constexpr std::size_t kRows = 100'000;
    auto panel = makePanel();
    for (std::size_t i = 0; i < kRows; ++i) {
        // Handed to the panel directly, which needs neither the session nor logging switched on;
        // one flush then moves the whole lot.
        panel->acceptMessage(loggedMessage(3));
    }
    panel->flushPendingRows();
    const auto newest = loggedMessage(4);
    panel->acceptMessage(newest);
    panel->flushPendingRows();
    EXPECT_EQ(panel->adapter()->arrayRowItems.size(), kRows);
    // The size stayed the same and the new record is in front, so the row that made room came from
    // the old end.
    EXPECT_EQ(FullLoggingRowItem::wrapperOf(*panel->adapter()->arrayRowItems.front()), newest);
}

TEST_F(FullLoggingPanelTest, ADoubleClickOpensTheMessagesTreeTitledByItsCase) {
    std::vector<BaseViewController*> opened;
    // Opening a tab is announced by a notification; the panel to show travels as its object, and
    // this collects it.
    auto observer = observe(world.context.notifications, TabItem::shouldOpenTabInWindowNotification,
                            [&](const Notification& note) {
                                if (const auto* panel = note.objectAs<BaseViewController*>()) {
                                    opened.push_back(*panel);
                                }
                            });
    auto panel = makePanel();
    setLogging(*panel, true);
    logAndFlush(*panel, {loggedMessage(42)});
    // Calls the row handler directly in place of the mouse.
    panel->quickTableRowClicked(*panel->quickTable(), *panel->adapter()->arrayRowItems.front());
    ASSERT_EQ(opened.size(), 1u);
    auto* detail = dynamic_cast<MessageDetailViewController*>(opened.front());
    ASSERT_NE(detail, nullptr);
    // The title has no blank before the bracket, "logon(42)", unlike the table's cell, "logon
    // (42)".
    EXPECT_EQ(detail->windowTitle(), QStringLiteral("logon(42)"));
    EXPECT_EQ(panel->adapter()
                  ->arrayRowItems.front()
                  ->cellFor(*panel->adapter()->columnsDictionary.column("Message name"))
                  ->stringValue(),
              std::optional<std::string>("logon (42)"));
    world.drain();
    // Objects handed to deleteLater wait for an event loop that the test does not enter, so their
    // deletion is sent here, before the world goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(FullLoggingPanelTest, APopoverClosedElsewhereIsOnlyForgottenByTheNextPress) {
    auto panel = makePanel();
    // Narrow: most of the toolbar overflows.
    panel->resize(300, 300);
    panel->show();
    // Laid out by hand so that the overflow is known at once, without waiting for the resize to be
    // processed.
    panel->toolBar()->layoutItems();
    ASSERT_FALSE(panel->toolBar()->invisibleViews().empty());
    panel->presentPopover();
    ASSERT_TRUE(panel->presentedAsPopover.has_value());
    // Two questions: the optional says that the panel counts a popover as presented, the pointer
    // inside whether it still exists. They part when the popover closes by itself.
    ASSERT_TRUE(*panel->presentedAsPopover);
    // Just for comparing with the views' window and for the close below; it must not be used once
    // the deletion has been sent.
    TransientPopover* popover = *panel->presentedAsPopover;
    // The overflowing views are in the popover while it shows.
    EXPECT_EQ(panel->toolBar()->invisibleViews().front()->window(), popover);
    // Closed by a click elsewhere.
    popover->close();
    // Carries out the popover's deletion now, so the checks see the state after it has gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The panel has not noticed the closing and still counts the popover as presented.
    EXPECT_TRUE(panel->presentedAsPopover.has_value());
    // The views went back to the toolbar.
    EXPECT_EQ(panel->toolBar()->invisibleViews().front()->window(), panel->window());
    // This press clears the stale state without opening anything; the one after it opens a new
    // popover.
    panel->presentPopover();
    EXPECT_FALSE(panel->presentedAsPopover.has_value());
    panel->presentPopover();
    EXPECT_TRUE(panel->presentedAsPopover.has_value());
    // Starting to resize the window withdraws the popover and forgets it in one step, so no extra
    // press is needed.
    panel->windowStartResize();
    EXPECT_FALSE(panel->presentedAsPopover.has_value());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace quantelo

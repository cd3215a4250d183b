// The gainers and losers panel over a fake scanner port: deliveries from
// another thread fill the sides through the panel's queue, the pickers
// follow the scanner, a click links the row's symbol, and the choices are
// saved and restored.

#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "controls/inputs/CheckedPopUpButton.h"
#include "controls/inputs/SelectorObject.h"
#include "foundation/locale/LanguageSwitch.h"
#include "info/scanners/GainersLosersListViewController.h"
#include "instruments/SymbolInfo.h"
#include "platform/BundleResources.h"
#include "platform/QtMainQueue.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/PopUpDynProperty.h"
#include "session/connection/SessionNotification.h"
#include "support/SymbolBuilder.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableGridRenderer.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "workspace/panel/PanelScannerStore.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>

#include <gtest/gtest.h>

#include <thread>

namespace quantelo {
namespace {

// Puts a fake scanner port behind the gainers and losers panel and follows a delivery up to the
// rows shown. The fake offers its records by type, notes the ids of a subscription and remembers
// the latest receiver; deliver calls that receiver on a second thread, and the panel brings the
// rows over to the widgets' thread through its queue. The tests therefore process events until the
// expected names appear or a time limit passes. A panel has to subscribe before deliver is called,
// as the subscription supplies the receiver.
class FakeScanners final : public PanelScannerStore {
public:
    std::vector<Available> availableAlgorithms(AlgorithmType type,
                                               const std::vector<std::int64_t>&) const override {
        // The ids passed in are ignored: what is offered depends on the type alone, in the order
        // the records were added.
        std::vector<Available> made;
        for (const auto& record : records) {
            if (record->type == type) {
                made.push_back(record);
            }
        }
        return made;
    }
    std::vector<Available>
    availableAlgorithmsOfTypes(const std::vector<AlgorithmType>& types) const override {
        std::vector<Available> made;
        // The result follows the order of the types asked for, not the order in which the records
        // were added.
        for (const AlgorithmType type : types) {
            const auto some = availableAlgorithms(type, {});
            made.insert(made.end(), some.begin(), some.end());
        }
        return made;
    }
    // Does nothing, so a subscription made this way leaves current as it was and adds nothing to
    // the list the tests count.
    void subscribe(AlgorithmType, const Receiver&) override {}
    // Keeps one entry per call, so a test can check both how often the panel subscribed and for
    // which ids. A later call replaces the receiver, and deliveries go to the newest.
    void subscribeToAlgorithms(const std::vector<std::int64_t>& ids, const Receiver& receiver) override {
        subscriptions.push_back(ids);
        current = receiver;
    }
    // The call is counted and nothing more; current still points at the receiver.
    void unsubscribe(const Receiver&) override { ++unsubscriptions; }

    void add(std::int64_t id, AlgorithmType type, const std::string& name,
             std::vector<AlgorithmTimeRange> ranges) {
        auto record = std::make_shared<AlgorithmAvailable>();
        record->id = id;
        record->type = type;
        record->name = name;
        record->status = AlgorithmStatus::running;
        // Left empty for the real-time scanners here; the historical one lists day and week, which
        // the panel then offers.
        record->timeRanges = std::move(ranges);
        records.push_back(record);
    }

    // Delivers from another thread, as the store does.
    void deliver(const AlgorithmDelegate::Infos& infos, AlgorithmSubType subType) {
        // Fails once the receiver has been destroyed. The assertion ends deliver alone, and the
        // calling test runs on with the failure recorded.
        const auto receiver = current.lock();
        ASSERT_TRUE(receiver);
        // The thread works on its own copies of the rows. After the join the receiver's call has
        // returned, but what the panel queued for the widgets' thread still waits for events to be
        // processed.
        std::thread([receiver, infos, subType] { receiver->algorithmInfosChanged(infos, subType); }).join();
    }

    std::vector<std::shared_ptr<AlgorithmAvailable>> records;
    std::vector<std::vector<std::int64_t>> subscriptions;
    int unsubscriptions = 0;
    // Weak, so the fake does not keep a panel's receiver alive after the panel is gone.
    std::weak_ptr<AlgorithmDelegate> current;
};

// Used both for the ranges a scanner offers and for marking rows, so that a chosen range compares
// equal to the range of its rows.
const AlgorithmTimeRange kDay(AlgorithmTimeRangeType::day, 1);
const AlgorithmTimeRange kWeek(AlgorithmTimeRangeType::week, 1);

// Gives each test a fresh cache, fake scanner and context, so subscriptions and requests are
// counted from nothing. The panels are made from this context and talk to the outside through it.
class GainersLosersPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application comes first, and the main queue is made after it. That is why mainQueue
        // is a pointer filled here: a plain member would be built before SetUp runs.
        test::testApplication();
        // Work the panel hands to the main queue runs on the widgets' thread.
        mainQueue = std::make_unique<ScopedQtMainQueue>();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        // The dictionary starts empty. A row's symbol is unknown until a test puts it in, which
        // the click test relies on.
        cache->symbolsDictionary.set(std::make_shared<DataCache::SymbolDictionary>());
        context.lookups = SessionLookups::over(cache);
        // Requests are noted and not answered. The two kinds of id go into separate lists, so a
        // test can see which way the panel asked.
        context.lookups.requests.requestInstrument = [this](std::int32_t id) {
            requestedByInstrumentID.push_back(id);
        };
        context.lookups.requests.requestInstrumentByTradableID = [this](std::int64_t id) {
            requested.push_back(id);
        };
        context.scanners = scanners;
        // One name stands for two records, 31 in real time and 34 with history, so the panel must
        // list it once and subscribe to both. "Z other" has no historical partner.
        scanners->add(31, AlgorithmType::gainersLosers, "Top movers", {});
        scanners->add(34, AlgorithmType::historicalGainersLosers, "Top movers", {kDay, kWeek});
        scanners->add(35, AlgorithmType::gainersLosers, "Z other", {});
    }

    std::unique_ptr<GainersLosersListViewController> makePanel(const nlohmann::json* saved = nullptr) {
        auto panel = std::make_unique<GainersLosersListViewController>(context);
        // Either the saved state or the mark of a new panel is set before the view loads, so that
        // loading already finds the choices.
        if (saved != nullptr) {
            panel->initFromDecoder(*saved);
        } else {
            panel->isNewController = true;
        }
        panel->resize(600, 300);
        panel->loadViewIfNeeded();
        return panel;
    }

    static std::shared_ptr<AlgorithmInfo>
    row(const std::string& name, double change, const std::string& exchange,
        const AlgorithmTimeRange& range = AlgorithmTimeRange::intraday(), std::int64_t top = 3) {
        // The counter is shared by all calls in the process, so no two rows made here have the
        // same symbol. Tradable and instrument id get the same number; a test that needs them to
        // differ replaces the symbol id.
        static std::int32_t next = 100;
        ++next;
        // Rows carry the id 31 whatever their range. A historical row differs by its timeRange and
        // by the subtype it is delivered under.
        auto info = std::make_shared<AlgorithmInfo>(31, SymbolID(1, next, false, next));
        info->algorithmName = "Top movers";
        info->instrumentName = name;
        info->changeInPercent = change;
        info->mdExchangeName = exchange;
        // The scanner's top count travels with the rows, 3 unless a test sets another.
        info->algorithmTop = top;
        info->timeRange = range;
        return info;
    }

    // Waits until the side shows the names.
    static bool shows(GainersLosersListViewController& panel, GainersLosersSide side,
                      const std::vector<std::string>& names) {
        // Polls for up to 3 s and returns at the first match, so only a failing check takes the
        // full time. Names must match in order and number. An empty list matches at once while
        // nothing is shown, so it proves a change only where rows were visible before.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 3000) {
            // Runs what the panel has queued for this thread; without it the rows would never
            // arrive, however long the wait.
            QApplication::processEvents();
            std::vector<std::string> shown;
            for (const auto& info : panel.shownInfos(side)) {
                shown.push_back(info->instrumentName);
            }
            if (shown == names) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Waits until the exchange picker lists `count` exchanges.
    static bool exchangesCollected(GainersLosersListViewController& panel, std::size_t count) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 3000 && panel.exchangePicker()->values.size() != count) {
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Compared again, because the loop ends both on success and at the time limit.
        return panel.exchangePicker()->values.size() == count;
    }

    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<FakeScanners> scanners = std::make_shared<FakeScanners>();
    PanelContext context;
    std::vector<std::int64_t> requested;
    std::vector<std::int32_t> requestedByInstrumentID;
    // Declared last, so it is the first member to go when the fixture is destroyed. The panels are
    // locals of the test bodies and are gone by then.
    std::unique_ptr<ScopedQtMainQueue> mainQueue;
};

// The names offered once, in order; the chosen one subscribed (its real-time
// and historical algorithms); its ranges offered, the default first; the
// first delivery collects the exchanges, checked, and the next shows the top
// rises and falls; a range shows only its rows; unchecking every exchange
// leaves the waiting text; another name leaves and subscribes once.
TEST_F(GainersLosersPanelTest, DeliveriesFillBothSidesUnderTheChoices) {
    const auto panel = makePanel();
    // Three records give two names, since 31 and 34 share one.
    EXPECT_EQ(panel->algorithmNames(), (std::vector<std::string>{"Top movers", "Z other"}));
    EXPECT_EQ(panel->selectedAlgoName(), "Top movers");
    ASSERT_EQ(scanners->subscriptions.size(), 1U);
    EXPECT_EQ(scanners->subscriptions.back(), (std::vector<std::int64_t>{31, 34}));
    EXPECT_EQ(panel->timeRanges(),
              (std::vector<AlgorithmTimeRange>{AlgorithmTimeRange::intraday(), kDay, kWeek}));
    EXPECT_FALSE(panel->waitingLabel(GainersLosersSide::gainers)->isHidden());
    EXPECT_FALSE(panel->quickTableLeft()->emptyContentIsHidden());
    EXPECT_EQ(panel->waitingLabel(GainersLosersSide::gainers)->text(), "Waiting for data…");

    const AlgorithmDelegate::Infos gainers{row("A", 1, "SIM"), row("B", 4, "SIM"), row("C", 2, "XET"),
                                           row("D", 3, "SIM")};
    scanners->deliver(gainers, AlgorithmSubType::gainers);
    // Keeps the two deliveries apart: rows pass once their exchange is known and checked, so the
    // second must not be sent before the picker holds both exchanges.
    ASSERT_TRUE(exchangesCollected(*panel, 2U));
    scanners->deliver(gainers, AlgorithmSubType::gainers);
    // A has the smallest rise, 1, and drops out below B with 4, D with 3 and C with 2.
    EXPECT_TRUE(shows(*panel, GainersLosersSide::gainers, {"B", "D", "C"})) << "top 3 by change";
    // Two rows under a count of 3 are not cut and so not sorted either: M fell further but stays
    // second.
    scanners->deliver({row("L", -2, "SIM"), row("M", -5, "SIM")}, AlgorithmSubType::losers);
    EXPECT_TRUE(shows(*panel, GainersLosersSide::losers, {"L", "M"}))
        << "within the top count: delivered order";

    // Both ranges come in one delivery, so choosing the day has to separate H from W.
    scanners->deliver({row("H", 9, "SIM", kDay), row("W", 8, "SIM", kWeek)},
                      AlgorithmSubType::historicalGainers);
    // The choice is made by the displayed name, so the test takes that from the range itself and
    // holds in any language.
    panel->chooseTimeRange(kDay.localizedName());
    EXPECT_EQ(panel->selectedTimeRange(), kDay);
    EXPECT_TRUE(shows(*panel, GainersLosersSide::gainers, {"H"})) << "only the day's rows";
    panel->chooseTimeRange(AlgorithmTimeRange::intraday().localizedName());
    // The intraday rows come back without another delivery, so the panel has kept them while it
    // showed the day.
    EXPECT_TRUE(shows(*panel, GainersLosersSide::gainers, {"B", "D", "C"}));

    // The flags are changed on the picker's own values first; selectionChanged then makes the
    // panel filter by them.
    for (const auto& value : panel->exchangePicker()->values) {
        value->selected = false;
    }
    panel->selectionChanged(*panel->exchangePicker(), {});
    EXPECT_TRUE(shows(*panel, GainersLosersSide::gainers, {}));
    EXPECT_FALSE(panel->waitingLabel(GainersLosersSide::gainers)->isHidden());
    EXPECT_FALSE(panel->quickTableLeft()->emptyContentIsHidden());

    // The count is compared with its former value, because the steps so far may have unsubscribed
    // as well.
    const int left = scanners->unsubscriptions;
    panel->chooseAlgorithm("Z other");
    EXPECT_EQ(scanners->unsubscriptions, left + 1);
    ASSERT_EQ(scanners->subscriptions.size(), 2U);
    // No historical record has this name, so a single id is subscribed.
    EXPECT_EQ(scanners->subscriptions.back(), (std::vector<std::int64_t>{35}));
    // The picker follows with the rebuild that comes back from the queue.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3000 && !panel->timeRangePicker()->isHidden()) {
        QApplication::processEvents();
    }
    EXPECT_TRUE(panel->timeRangePicker()->isHidden()) << "a real-time scanner offers no ranges";
    EXPECT_EQ(panel->selectedTimeRange(), AlgorithmTimeRange::intraday());
}

// The scanner's top count cuts each side to its best rows from 1 up; below
// 1 it cuts nothing and the rows keep the delivered order.
TEST_F(GainersLosersPanelTest, EachSideShowsTheScannersTopCountOfRows) {
    const auto panel = makePanel();
    const auto deliver = [&](std::int64_t top) {
        // Three rows for each side with the given count; the best of each side, B and M, stands in
        // the middle, so a sorted result differs from the delivered order.
        const AlgorithmTimeRange intraday = AlgorithmTimeRange::intraday();
        scanners->deliver({row("A", 1, "SIM", intraday, top), row("B", 4, "SIM", intraday, top),
                           row("C", 2, "SIM", intraday, top)},
                          AlgorithmSubType::gainers);
        scanners->deliver({row("L", -2, "SIM", intraday, top), row("M", -5, "SIM", intraday, top),
                           row("N", -1, "SIM", intraday, top)},
                          AlgorithmSubType::losers);
    };
    // The first delivery makes the exchange known and checked, so the cases below see their rows
    // at once.
    deliver(3);
    ASSERT_TRUE(exchangesCollected(*panel, 1U));
    const struct {
        std::int64_t top;
        std::vector<std::string> gainers;
        std::vector<std::string> losers;
    } cases[] = {
        {-1, {"A", "B", "C"}, {"L", "M", "N"}},
        {0, {"A", "B", "C"}, {"L", "M", "N"}},
        {1, {"B"}, {"M"}},
        {2, {"B", "C"}, {"M", "L"}},
        {3, {"A", "B", "C"}, {"L", "M", "N"}},
    };
    // Sorting comes with cutting. With a count of 2 the gainers are B 4 and C 2 and the losers M
    // -5 and L -2, while three rows under a count of 3 need no cut and stay as delivered.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        // A delivery replaces the side's former rows; if it added to them, the expected names
        // would not match from the second case on.
        deliver(c.top);
        EXPECT_TRUE(shows(*panel, GainersLosersSide::gainers, c.gainers));
        EXPECT_TRUE(shows(*panel, GainersLosersSide::losers, c.losers));
    }
}

// A known row links at once; an unknown one is asked for and links once
// when announced; a later known click is not taken back by a later
// announcement.
TEST_F(GainersLosersPanelTest, AClickLinksTheRowsSymbol) {
    const auto panel = makePanel();
    const auto knownRow = row("K", 1, "SIM");
    // Built with the row's own ids, so that looking the row's symbol up in the cache finds it.
    const auto known = test::SymbolBuilder()
                           .id(knownRow->infoSymbolID)
                           .instrumentID(knownRow->infoSymbolID.instrumentID())
                           .shared();
    cache->symbolsDictionary.get()->setValue(known, known->symbolID());
    panel->rowClicked(knownRow);
    EXPECT_EQ(panel->selectedSymbol(), known);

    // Its tradable and instrument ids differ, as USD/JPY's do in the demo.
    const auto unknownRow = row("U", 1, "SIM");
    // With 1003 as the tradable id and 103 as the instrument id, the request shows which of the
    // two was sent.
    unknownRow->infoSymbolID = SymbolID(1, 1003, false, 103);
    panel->rowClicked(unknownRow);
    EXPECT_EQ(requested, std::vector<std::int64_t>{1003});
    EXPECT_TRUE(requestedByInstrumentID.empty());
    EXPECT_EQ(panel->selectedSymbol(), known) << "nothing linked before the answer";
    const auto unknown = test::SymbolBuilder()
                             .id(unknownRow->infoSymbolID)
                             .instrumentID(unknownRow->infoSymbolID.instrumentID())
                             .shared();
    // The symbol is in the cache before the announcement goes out. The notification is built
    // without an id, so the panel has to look for the symbol it waits for by itself.
    cache->symbolsDictionary.get()->setValue(unknown, unknown->symbolID());
    context.notifications->post(StoreNotification::instrumentNew());
    QApplication::processEvents();
    EXPECT_EQ(panel->selectedSymbol(), unknown);
    // The waiting id is cleared with the link, so the next announcement finds nothing to link.
    EXPECT_FALSE(panel->tempSelectedSymbolID());

    // The announcement after this click must not bring the earlier unknown symbol back.
    panel->rowClicked(knownRow);
    context.notifications->post(StoreNotification::instrumentNew());
    QApplication::processEvents();
    EXPECT_EQ(panel->selectedSymbol(), known) << "the user's later choice stays";
}

// The name, the range and the exchange checks come back; a panel saved
// before its view loaded loses none of them.
TEST_F(GainersLosersPanelTest, TheChoicesSurviveARestart) {
    // Outlives the block below, so the first panel is destroyed before another one is built from
    // its saved state.
    nlohmann::json saved;
    {
        const auto panel = makePanel();
        scanners->deliver({row("A", 1, "SIM"), row("C", 2, "XET")}, AlgorithmSubType::gainers);
        ASSERT_TRUE(exchangesCollected(*panel, 2U));
        for (const auto& value : panel->exchangePicker()->values) {
            // Leaves XET alone checked. Newly collected exchanges come checked, so this state
            // cannot be mistaken for the default.
            value->selected = value->key == "XET";
        }
        panel->selectionChanged(*panel->exchangePicker(), {"XET"});
        panel->chooseTimeRange(kWeek.localizedName());
        saved = panel->encoded();
    }
    EXPECT_EQ(saved["selectedAlgoName"], "Top movers");
    {
        // Restored, hidden (never loaded), saved again.
        GainersLosersListViewController unloaded(context);
        // The view is not loaded here, so the second save can draw on the decoded state alone.
        // Values read from pickers that do not exist yet would be lost.
        unloaded.initFromDecoder(saved);
        const nlohmann::json again = unloaded.encoded();
        EXPECT_EQ(again["exchangePickerValues"], saved["exchangePickerValues"]);
        EXPECT_EQ(again["selectedTimeRange"], saved["selectedTimeRange"]);
    }
    const auto restored = makePanel(&saved);
    EXPECT_EQ(restored->selectedAlgoName(), "Top movers");
    EXPECT_EQ(restored->selectedTimeRange(), kWeek);
    std::vector<std::pair<std::string, bool>> checks;
    for (const auto& value : restored->exchangePicker()->values) {
        checks.emplace_back(value->key, value->selected);
    }
    // Nothing has been delivered to this panel yet, so both exchanges and their checks come from
    // the saved state.
    EXPECT_EQ(checks, (std::vector<std::pair<std::string, bool>>{{"SIM", false}, {"XET", true}}));
    // A and C are intraday rows and A's exchange is unchecked, so W alone passes the week and the
    // XET check. One delivery is enough, because the exchanges are already known.
    scanners->deliver({row("A", 1, "SIM"), row("C", 2, "XET"), row("W", 5, "XET", kWeek)},
                      AlgorithmSubType::historicalGainers);
    EXPECT_TRUE(shows(*restored, GainersLosersSide::gainers, {"W"})) << "the restored choices filter at once";
}

// A connection stop, then two finished transfers within 500 ms: both sides
// empty at once and one subscription follows, 500 ms later.
TEST_F(GainersLosersPanelTest, AReconnectionSubscribesOnceAfterThePause) {
    const auto panel = makePanel();
    const AlgorithmDelegate::Infos gainers{row("A", 1, "SIM")};
    scanners->deliver(gainers, AlgorithmSubType::gainers);
    ASSERT_TRUE(exchangesCollected(*panel, 1U));
    // Delivered again because the first one served to collect the exchange; the rows must be on
    // screen for their removal to prove anything.
    scanners->deliver(gainers, AlgorithmSubType::gainers);
    ASSERT_TRUE(shows(*panel, GainersLosersSide::gainers, {"A"}));
    const std::size_t before = scanners->subscriptions.size();
    context.notifications->post(SessionNotification::connectionStop());
    QApplication::processEvents();
    // Two calls in a row stand for the two finished transfers; the second falls into the pause
    // begun by the first.
    panel->updateAfterReconnect();
    EXPECT_TRUE(panel->shownInfos(GainersLosersSide::gainers).empty()) << "emptied at once";
    panel->updateAfterReconnect();
    QElapsedTimer clock;
    clock.start();
    // Runs the full 800 ms instead of stopping at the first subscription, so that a second one,
    // due 500 ms after its call, would still be counted.
    while (clock.elapsed() < 800) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(scanners->subscriptions.size(), before + 1);
}

// The settings follow the active table (neither: gainers' colours, the four
// panel-wide settings once, losers' colours); the grid reaches both tables;
// the toolbar setting and its menu item agree; grouping by exchange groups
// both tables and the checked item ungroups them; a save leaves neither table
// active and keeps the toolbar, whose broken entry refuses the restore.
TEST_F(GainersLosersPanelTest, SettingsMenusAndGrouping) {
    const auto panel = makePanel();
    // Asks the panel anew at each call, so the result follows the table that is active at that
    // moment.
    const auto keys = [&] {
        std::vector<std::string> made;
        for (const auto& property : panel->getProperties()) {
            made.push_back(property->key.value_or(""));
        }
        return made;
    };
    const std::vector<std::string> wide{"property.gridShow", "property.ShowToolbar",
                                        "property.gainersSymbolColor", "property.losersSymbolColor"};
    const auto all = keys();
    // Finds the four keys as one unbroken run, so a setting slipped in between them or a changed
    // order fails here.
    const auto first = std::search(all.begin(), all.end(), wide.begin(), wide.end());
    ASSERT_NE(first, all.end()) << "the panel-wide settings in order";
    for (const auto& key : wide) {
        EXPECT_EQ(std::count(all.begin(), all.end(), key), 1) << key;
    }
    const auto before = static_cast<std::size_t>(first - all.begin());
    // What is left after the run. With no table active it must match the part before it, because
    // both tables offer the same number of colours.
    const std::size_t after = all.size() - before - wide.size();
    EXPECT_GT(before, 0U) << "the gainers table's colours first";
    EXPECT_EQ(after, before) << "then the losers table's";
    panel->setActiveQuickTable(panel->quickTableRight());
    // With one table active, a single set of colours remains beside the four shared settings.
    EXPECT_EQ(keys().size(), before + wide.size());

    // Held in a local for the rest of the test: grid and toolbar are plain pointers into these
    // properties, and this list keeps them alive.
    auto properties = panel->getProperties();
    const auto named = [&](const std::string& key) {
        // The key must be in the list, since the result of the search is dereferenced directly.
        return *std::find_if(properties.begin(), properties.end(),
                             [&](const auto& property) { return property->key == key; });
    };
    auto* grid = dynamic_cast<PopUpDynProperty*>(named("property.gridShow").get());
    ASSERT_NE(grid, nullptr);
    // The value 2 has to arrive as the vertical grid in both tables, although the right one is the
    // active table.
    ASSERT_TRUE(grid->setValue(2));
    EXPECT_EQ(panel->quickTableLeft()->gridType, GridType::vertical);
    EXPECT_EQ(panel->quickTableRight()->gridType, GridType::vertical);
    // The renderer has a gridType of its own, so the table's field alone would not show that the
    // choice reaches the drawing.
    EXPECT_EQ(panel->quickTableRight()->gridRenderer().gridType, GridType::vertical);
    auto* toolbar = dynamic_cast<BoolDynProperty*>(named("property.ShowToolbar").get());
    ASSERT_NE(toolbar, nullptr);
    toolbar->setValue(false);
    EXPECT_FALSE(panel->toolBar()->toolBarShown());
    // The setting was changed, not the menu, so the item's check mark must follow by itself.
    EXPECT_FALSE(panel->toolBar()->toolBarItem()->isChecked());

    ASSERT_EQ(panel->tableMenu()->actions().front()->text(), "Group by");
    ASSERT_EQ(panel->groupByMenu()->actions().size(), 1);
    QAction* byExchange = panel->groupByMenu()->actions().front();
    EXPECT_EQ(byExchange->text(), "Exchange");
    // The same action works both ways: the first trigger groups and checks it, the second ungroups
    // and unchecks it.
    byExchange->trigger();
    EXPECT_TRUE(panel->quickTableLeft()->isGrouped());
    EXPECT_TRUE(panel->quickTableRight()->isGrouped());
    // Grouping goes by the column's key and not by the "Exchange" shown in the menu.
    EXPECT_EQ(panel->quickTableRight()->groupByIdentifier(), "panel.gainersLosers.exchange");
    EXPECT_TRUE(byExchange->isChecked());
    byExchange->trigger();
    EXPECT_FALSE(panel->quickTableLeft()->isGrouped());
    EXPECT_FALSE(panel->quickTableRight()->isGrouped());
    EXPECT_FALSE(byExchange->isChecked());

    // Saving also changes the panel: the right table was made active above, and afterwards none
    // is.
    const nlohmann::json saved = panel->encoded();
    EXPECT_EQ(panel->activeQuickTable(), nullptr);
    ASSERT_TRUE(saved.contains("toolBar"));
    GainersLosersListViewController broken(context);
    // A copy of a good state with one entry of the wrong type, so the refusal can come from the
    // toolbar alone.
    nlohmann::json bad = saved;
    bad["toolBar"] = 3;
    EXPECT_THROW(broken.initFromDecoder(bad), std::exception);
}

// Pictures, light and dark: the waiting text, both sides with rows, and the
// exchange picker's choice (left in the "scanners" test artefacts).
TEST_F(GainersLosersPanelTest, PicturesInBothThemes) {
    const auto folder = test::artefactFolder("scanners");
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
        const std::string suffix = theme == ColorTheme::dark ? "-dark.png" : "-light.png";
        // A new panel for each theme, made after the theme is applied, so the first picture shows
        // the waiting text again and not the rows of the round before.
        const auto panel = makePanel();
        panel->show();
        QApplication::processEvents();
        panel->grab().save(QString::fromStdString((folder / ("gainers-waiting" + suffix)).string()));
        const AlgorithmDelegate::Infos gainers{row("EUR/USD", 0.62, "SIM"), row("AAPL", 1.35, "NASDAQ")};
        scanners->deliver(gainers, AlgorithmSubType::gainers);
        ASSERT_TRUE(exchangesCollected(*panel, 2U));
        scanners->deliver(gainers, AlgorithmSubType::gainers);
        scanners->deliver({row("GBP/USD", -0.48, "SIM")}, AlgorithmSubType::losers);
        // Both sides must be filled before the second picture is taken, as the deliveries arrive
        // through the queue.
        ASSERT_TRUE(shows(*panel, GainersLosersSide::losers, {"GBP/USD"}));
        // AAPL rose more yet comes second: two rows under a count of 3 keep the delivered order.
        ASSERT_TRUE(shows(*panel, GainersLosersSide::gainers, {"EUR/USD", "AAPL"}));
        QApplication::processEvents();
        panel->grab().save(QString::fromStdString((folder / ("gainers-rows" + suffix)).string()));
        // Both exchanges are still checked, so the title sums them up instead of naming them.
        EXPECT_EQ(panel->exchangePicker()->titleFor(panel->exchangePicker()->values), "All exchanges");
    }
    // Without this, later tests in the same process would run under the dark theme of the last
    // round.
    installColorThemeReader({});
    ColorManager::applyTheme(ColorTheme::light);
}

} // namespace
} // namespace quantelo

// End to end over the demo platform: a time and sales panel over the
// application root's context fills from the quote node's prints of its
// instrument, classified and named by their venues; another instrument
// starts a fresh tape; on a route that reports counterparties the buyer and
// seller show instead of the venue.

#include "ShellTestSupport.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include "cache/DataCache.h"
#include "instruments/SymbolInfo.h"
#include "market/timesales/TimeSalesRowItem.h"
#include "market/timesales/TimeSalesTableAdapter.h"
#include "market/timesales/TimeSalesTableViewController.h"
#include "platform/QtMainQueue.h"
#include "session/Session.h"
#include "shell/ApplicationRoot.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <set>

namespace quantelo {
namespace {

// Runs the time and sales panel against the simulated platform without a main window. Each test
// calls open(), which starts the simulator, builds an application root, logs on and shows the
// panel on one instrument. Prints then reach the panel's rows through the Qt event loop, so they
// appear only while waitFor() or drain() pumps it. The tests read the rows back as copied records
// and compare fields and visible columns.
constexpr std::int32_t kTapeRoute = 1;
// Checked against the source column in one test and against buyer and seller in the other.
const std::set<std::string> kTapeVenues{"ALPHA", "BRAVO", "DELTA"};

class TimeSalesPanelSimulatorTest : public test::SimulatorFixture {
protected:
    // The Qt application must exist before the main queue, and both before the simulator fixture
    // starts.
    void SetUp() override {
        test::shellApplication();
        mainQueue_ = std::make_unique<ScopedQtMainQueue>();
        SimulatorFixture::SetUp();
    }

    // Reverse of the set-up: the panel goes before the root whose context it was built on. The
    // drain after the simulator's teardown delivers events still posted while the main queue
    // exists.
    void TearDown() override {
        panel_.reset();
        root_.reset();
        SimulatorFixture::TearDown();
        drain();
        mainQueue_.reset();
    }

    // Hides the fixture's waitFor so that Qt events are delivered before each look at the
    // condition; without the drain the rows could not change while waiting.
    bool waitFor(const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        return SimulatorFixture::waitFor(
            [&] {
                drain();
                return condition();
            },
            timeout);
    }

    void drain() {
        // Handling one event may post another, so a single pass can leave work behind. The fixed
        // count keeps a steady stream of prints from holding the loop forever.
        for (int pass = 0; pass < 5; ++pass) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // Logs on and opens a panel on the instrument, the toolbar on the main account.
    void open(sim::Scenario scenario, std::int64_t tradable) {
        startSimulator(std::move(scenario));
        root_ =
            std::make_unique<ApplicationRoot>(test::session(), ApplicationRoot::Options::composedElsewhere());
        // Replaces the list with one workspace, which the front() below relies on.
        root_->workspaces()->workspaces = {std::make_shared<Workspace>()};
        ASSERT_NO_FATAL_FAILURE(logOn("demo", "time-sales-panel-test"));
        const auto cache = test::session().dataCache();
        // The account and the symbol arrive after logon; both are dereferenced or handed to the
        // panel below, so neither may still be null.
        ASSERT_TRUE(waitFor([&] {
            return cache->mainUsersAccount() != nullptr &&
                   cache->symbolWithID(SymbolID(kTapeRoute, tradable));
        }));
        root_->workspaces()->workspaces.front()->toolbarPreferences.widgetAccountID =
            cache->mainUsersAccount()->accountID;
        panel_ = std::make_unique<TimeSalesTableViewController>(root_->panelContext());
        panel_->isNewController = true;
        panel_->setSelectedSymbol(cache->symbolWithID(SymbolID(kTapeRoute, tradable)));
        panel_->resize(800, 300);
        panel_->show();
        drain();
    }

    // Returns copies, so a caller's loop stays valid when the tape changes. Each call is a new
    // snapshot, and two calls may differ once events have run between them.
    std::vector<TimeSales> records() const {
        std::vector<TimeSales> all;
        for (const auto& row : panel_->adapter()->arrayRowItems) {
            all.push_back(*TimeSalesRowItem::timeSalesOf(*row));
        }
        return all;
    }
    std::set<TimeSalesTradePresentType> classes() const {
        std::set<TimeSalesTradePresentType> seen;
        for (const TimeSales& record : records()) {
            seen.insert(record.tradePresentType);
        }
        return seen;
    }
    // A missing column counts as not shown, so a false result does not tell hidden from absent.
    bool shown(TimeSalesInfoData field) const {
        const auto column = panel_->adapter()->columnsDictionary.column(std::string(captionKey(field)));
        return column && !column->hidden;
    }

    test::ShellSandbox sandbox_;
    std::unique_ptr<ScopedQtMainQueue> mainQueue_;
    std::unique_ptr<ApplicationRoot> root_;
    std::unique_ptr<TimeSalesTableViewController> panel_;
};

TEST_F(TimeSalesPanelSimulatorTest, TheTapeFollowsTheWalksPrintsAndStartsAfreshForAnotherInstrument) {
    ASSERT_NO_FATAL_FAILURE(open(test::scenario("demo.json"), 1001));
    ASSERT_TRUE(shown(TimeSalesInfoData::source));
    EXPECT_FALSE(shown(TimeSalesInfoData::buyer));
    // Prints of every kind of place against the spread arrive in classes.
    ASSERT_TRUE(waitFor([&] { return records().size() >= 12 && classes().size() >= 3; }))
        << records().size() << " rows";
    for (const TimeSales& record : records()) {
        EXPECT_EQ(record.type, TimeSalesType::trade);
        EXPECT_TRUE(kTapeVenues.contains(record.source)) << record.source;
    }
    const auto eurusd = test::session().dataCache()->symbolWithID(SymbolID(kTapeRoute, 1001));
    // The wait above guarantees a front row.
    EXPECT_EQ(records().front().symbolName, eurusd->fullSymbolName());

    // Another instrument: the table empties, and what comes is of it alone.
    const auto future = test::session().dataCache()->symbolWithID(SymbolID(kTapeRoute, 2001));
    ASSERT_TRUE(future);
    panel_->instrumentView->selectSymbol(future->symbolID());
    // Checked with no drain after the selection, so the table must empty within the call itself;
    // rows left to be cleared by a later event would fail here.
    EXPECT_TRUE(records().empty());
    EXPECT_TRUE(panel_->name().endsWith(QString::fromStdString(future->fullSymbolName())));
    // Waiting for three rows keeps the loop below from passing on an empty tape.
    ASSERT_TRUE(waitFor([&] { return records().size() >= 3; }));
    for (const TimeSales& record : records()) {
        EXPECT_EQ(record.symbolName, future->fullSymbolName());
    }
}

TEST_F(TimeSalesPanelSimulatorTest, ARouteThatReportsCounterpartiesShowsBuyerAndSeller) {
    ASSERT_NO_FATAL_FAILURE(open(test::scenario("demo.json",
                                                [](nlohmann::ordered_json& json) {
                                                    for (auto& item : json["transfer"]) {
                                                        // The type is tested first because operator[] on a
                                                        // mutable json object inserts missing keys; the
                                                        // short circuit keeps routeId from being added to
                                                        // entries that are not routes.
                                                        if (item["type"] == "route" &&
                                                            item["fields"]["routeId"] == kTapeRoute) {
                                                            item["fields"]["clientShowMode"] = 1;
                                                        }
                                                    }
                                                }),
                                 1001));
    // No wait is needed: the columns must already be settled when open() returns, before any print
    // is required.
    EXPECT_TRUE(shown(TimeSalesInfoData::buyer));
    EXPECT_TRUE(shown(TimeSalesInfoData::seller));
    EXPECT_FALSE(shown(TimeSalesInfoData::source));
    ASSERT_TRUE(waitFor([&] { return records().size() >= 5; }));
    for (const TimeSales& record : records()) {
        EXPECT_TRUE(kTapeVenues.contains(record.buyer)) << record.buyer;
        EXPECT_TRUE(kTapeVenues.contains(record.seller)) << record.seller;
        // Membership in the venue set alone would accept the same name on both sides.
        EXPECT_NE(record.buyer, record.seller);
    }
}

} // namespace
} // namespace quantelo

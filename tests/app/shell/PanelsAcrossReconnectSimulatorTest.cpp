// End to end over the demo platform: every panel kind the terminal registers,
// and the dialogs that show a position's or an order's figures (Modify
// Position, Exercise, Modify Order), made while logged on and kept open while
// the platform goes away and the session reconnects by itself with a fresh
// data cache. Afterwards each shows what the same panel or dialog made afresh
// shows (prices, profits, rows and totals), and still does after the next
// quotes; nothing shows the former session's figures, or its rows beside the
// new ones.

#include "QtMainQueueSimulatorFixture.h"
#include "ShellTestSupport.h"
#include "support/TestSession.h"

#include "cache/DataCache.h"
#include "controls/views/TooltipMenuItem.h"
#include "market/timesales/TimeSalesTableViewController.h"
#include "platform/NotificationCenter.h"
#include "session/Session.h"
#include "session/connection/SessionNotification.h"
#include "session/connection/SessionStatus.h"
#include "shell/ApplicationRoot.h"
#include "shell/PanelKinds.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/RowItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableAdapter.h"
#include "tables/engine/view/QuickTableButtonRenderer.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "tables/panel/TableViewController.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/orderentry/ModifyOrderViewController.h"
#include "trading/orders/WorkingOrdersTableViewController.h"
#include "trading/positions/ExercisePositionViewController.h"
#include "trading/positions/ModifyPositionViewController.h"
#include "trading/positions/PositionsTableViewController.h"
#include "trading/quote/CenterInfoView.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t kAcrossAccount = 1001;
constexpr std::int64_t kAcrossFuturePosition = 7002;
constexpr std::int64_t kAcrossOptionPosition = 7003;

// What a panel or dialog shows of the session: a table's rows cell by cell
// and the sums its total row draws, else the texts of its labels in view.
using AcrossFigures = std::vector<std::string>;

AcrossFigures acrossFigures(QWidget& shown) {
    AcrossFigures figures;
    if (auto* table = dynamic_cast<TableViewController*>(&shown)) {
        const std::shared_ptr<QuickTableAdapter> adapter = table->quickTable()->adapter();
        if (adapter) {
            const auto columns = adapter->columnsDictionary.orderedColumns();
            const auto add = [&](const RowItemPtr& row, const char* what) {
                std::string line = what;
                const bool total = std::string_view(what) == "total";
                for (const auto& column : columns) {
                    // A total shows its sums only; its date is the moment it
                    // was summed, not a figure.
                    if (column && !column->hidden &&
                        !(total && (!column->showsTotal() || column->filterType == ColumnFilterType::date))) {
                        const std::shared_ptr<CellItem> cell = row->cellItem(*column);
                        line += " | " + (cell ? cell->stringValue().value_or("") : std::string());
                    }
                }
                figures.push_back(std::move(line));
            };
            for (const RowItemPtr& row : adapter->filteredArrayRowItems) {
                add(row, "row");
            }
            // The rows as a set: which of them the session holds, with their
            // figures (rows of equal sort keys may stand either way).
            std::sort(figures.begin(), figures.end());
            if (adapter->totalRowItem) {
                add(adapter->totalRowItem, "total");
            }
            return figures;
        }
    }
    for (const QLabel* label : shown.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&shown) && !label->text().isEmpty()) {
            figures.push_back(label->objectName().toStdString() + "=" + label->text().toStdString());
        }
    }
    return figures;
}

std::string acrossPrinted(const AcrossFigures& figures) {
    std::string text;
    for (const std::string& line : figures) {
        text += "\n  " + line;
    }
    return text;
}

// A visible dialog of the type other than the one given.
template <typename Dialog>
Dialog* acrossShownDialog(const QWidget* other) {
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* dialog = dynamic_cast<Dialog*>(widget);
        if (dialog != nullptr && dialog != other && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// The rectangle of the row's button in the column, for the first row the
// predicate takes; none while the table draws none.
std::optional<QRectF> acrossRowButton(QuickTable& table, const std::function<bool(const RowItem&)>& takes) {
    table.grab();
    for (const QuickTableCellRect& image : table.buttonRenderer().cellImgRects) {
        if (image.row && image.column && takes(*image.row)) {
            return image.rect;
        }
    }
    return std::nullopt;
}

class PanelsAcrossReconnectSimulatorTest : public test::QtMainQueueSimulatorFixture {
protected:
    void SetUp() override {
        QtMainQueueSimulatorFixture::SetUp();
        sim_ = std::make_unique<sim::Simulator>(demoScenario(), options_);
        root_ = std::make_unique<ApplicationRoot>(test::session());
        root_->workspaces()->workspaces = {std::make_shared<Workspace>()};
        registerPanelKinds(root_->registry());
        ASSERT_NO_FATAL_FAILURE(logOn("demo", "panels-across-reconnect-test"));
        ASSERT_TRUE(waitFor([] {
            const auto cache = test::session().dataCache();
            return cache && cache->positionsDictionary.valueForKey(kAcrossFuturePosition) &&
                   cache->positionsDictionary.valueForKey(kAcrossOptionPosition) &&
                   cache->ordersDictionary.count() > 0;
        }));
    }

    void TearDown() override {
        // Dialogs first: they are children of their panels' windows.
        kept_.clear();
        fresh_.clear();
        drain();
        QtMainQueueSimulatorFixture::TearDown();
        root_.reset();
    }

    // A panel of the kind as the menus open it, shown.
    std::unique_ptr<BaseViewController> open(std::string_view kind) {
        std::unique_ptr<BaseViewController> panel = makePanelController(root_->registry(), kind);
        if (!panel) {
            panel = makeModalController(root_->registry(), kind);
        }
        if (panel) {
            panel->resize(900, 500);
            panel->show();
            panel->loadViewIfNeeded();
        }
        return panel;
    }

    // The panel kinds the terminal registers, each made and shown.
    std::map<std::string, std::unique_ptr<BaseViewController>> openEveryKind() {
        std::map<std::string, std::unique_ptr<BaseViewController>> panels;
        for (const std::string_view kind : PanelRegistry::panelNames()) {
            if (root_->registry().factory(kind) == nullptr) {
                continue;
            }
            std::unique_ptr<BaseViewController> panel = open(kind);
            EXPECT_NE(panel, nullptr) << kind << " is registered but not made";
            if (panel) {
                panels.emplace(std::string(kind), std::move(panel));
            }
        }
        drain();
        return panels;
    }

    // Right-clicks the row and triggers the menu's item, as the trader does:
    // the row's button drawn, the item visible and enabled before the press.
    void chooseFromRowMenu(QuickTable& table, const std::function<bool(const RowItem&)>& takes,
                           QAction* item) {
        // The row's menu up, holding the item: pressed again while the row
        // moved under the press (a table sorts its rows as figures change).
        QMenu* menu = nullptr;
        const auto menuUp = [&] {
            menu = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* shown = qobject_cast<QMenu*>(widget);
                if (shown && shown->isVisible() && shown->actions().contains(item)) {
                    menu = shown;
                }
            }
            return menu != nullptr && item->isVisible() && item->isEnabled();
        };
        ASSERT_TRUE(waitFor([&] {
            if (menuUp()) {
                return true;
            }
            const std::optional<QRectF> button = acrossRowButton(table, takes);
            if (button) {
                // Each press away from the last one's place: two presses there
                // in a row would make a double click (a dialog of its own).
                const int x = (++presses_ % 2) == 0 ? 12 : 60;
                QTest::mouseClick(&table, Qt::RightButton, Qt::NoModifier,
                                  QPoint(x, button->toRect().center().y()));
            }
            return menuUp();
        })) << item->text().toStdString()
            << ": " << item->toolTip().toStdString();
        item->trigger();
        menu->close();
    }

    // The figure dialogs over the panels: Modify Position and Exercise from
    // the two positions panels' menus, Modify Order from working orders'.
    struct Dialogs {
        QPointer<ModifyPositionViewController> modifyPosition;
        QPointer<ExercisePositionViewController> exercise;
        QPointer<ModifyOrderViewController> modifyOrder;
    };
    // `other`: the dialogs opened before, left open.
    void openDialogs(PositionsTableViewController& positions, PositionsTableViewController& options,
                     WorkingOrdersTableViewController& orders, const Dialogs& other, Dialogs& dialogs) {
        const auto positionRow = [](std::int64_t id) {
            return [id](const RowItem& row) { return row.position() && row.position()->positionID == id; };
        };
        ASSERT_NO_FATAL_FAILURE(chooseFromRowMenu(*positions.quickTable(), positionRow(kAcrossFuturePosition),
                                                  positions.modifyItem));
        ASSERT_TRUE(waitFor([&] {
            return (dialogs.modifyPosition =
                        acrossShownDialog<ModifyPositionViewController>(other.modifyPosition)) != nullptr;
        }));
        ASSERT_NO_FATAL_FAILURE(chooseFromRowMenu(*options.quickTable(), positionRow(kAcrossOptionPosition),
                                                  options.exerciseItem));
        ASSERT_TRUE(waitFor([&] {
            return (dialogs.exercise = acrossShownDialog<ExercisePositionViewController>(other.exercise)) !=
                   nullptr;
        }));
        // The platform's first open (not protective) order.
        const auto openOrder = [](const RowItem& row) { return row.order() && row.order()->isOpen; };
        ASSERT_NO_FATAL_FAILURE(chooseFromRowMenu(*orders.quickTable(), openOrder, orders.modifyItem));
        ASSERT_TRUE(waitFor([&] {
            return (dialogs.modifyOrder = acrossShownDialog<ModifyOrderViewController>(other.modifyOrder)) !=
                   nullptr;
        }));
    }

    // Waits for each kept one to show what its fresh twin shows; answers the
    // names of those that never did, with both sets of figures.
    using Twins = std::vector<std::pair<std::string, std::pair<QWidget*, QWidget*>>>;
    std::vector<std::string> unequal(const Twins& pairs) {
        std::vector<std::string> differing;
        for (const auto& [name, twins] : pairs) {
            QWidget* kept = twins.first;
            QWidget* fresh = twins.second;
            if (!waitFor([&] { return acrossFigures(*kept) == acrossFigures(*fresh); }, 8s)) {
                differing.push_back(name + "\n kept:" + acrossPrinted(acrossFigures(*kept)) +
                                    "\n fresh:" + acrossPrinted(acrossFigures(*fresh)));
            }
        }
        return differing;
    }

    // The demo, trading with prices that move, with an option position to
    // exercise and stop losses allowed on the account.
    static sim::Scenario demoScenario() {
        return test::scenario("demo.json", [](nlohmann::ordered_json& json) {
            test::makeDemoTradable(json, kAcrossAccount);
            json["quotes"]["randomWalkMilliseconds"] = 250;
            auto& transfer = json["transfer"];
            transfer.push_back({{"type", "openPosition"},
                                {"fields",
                                 {{"positionId", kAcrossOptionPosition},
                                  {"lastOrderId", 4992},
                                  {"accountId", kAcrossAccount},
                                  {"tradableInstrumentId", 3001},
                                  {"routeId", 1},
                                  {"amount", 1.0},
                                  {"openPrice", 120.5},
                                  {"operationType", 0},
                                  {"date", 1797434400000}}}});
            for (auto it = transfer.begin(); it != transfer.end(); ++it) {
                if ((*it)["type"] == "property" && (*it)["fields"]["value"] == "FUNCTION_TRADING=1" &&
                    (*it)["fields"]["id"] == kAcrossAccount) {
                    auto rule = *it;
                    rule["fields"]["value"] = "FUNCTION_SLTP=1";
                    transfer.insert(it + 1, rule);
                    break;
                }
            }
        });
    }

    void keptAcross(const std::function<void()>& goAway);

    test::ShellSandbox sandbox_;
    // The platform's options: its tokens in a file of the sandbox's, and the
    // same addresses for a restart.
    sim::SimulatorOptions options_ = [this] {
        sim::SimulatorOptions options = test::simulatorOptions();
        options.tokenFile = sandbox_.root() / "sim-tokens.json";
        options.tokenScope = "demo";
        test::pinPortsBelowTheEphemeralRange(options);
        return options;
    }();
    std::unique_ptr<ApplicationRoot> root_;
    int presses_ = 0;
    std::map<std::string, std::unique_ptr<BaseViewController>> kept_;
    std::map<std::string, std::unique_ptr<BaseViewController>> fresh_;
    std::unique_ptr<BaseViewController> keptOptions_;
    std::unique_ptr<BaseViewController> freshOptions_;
};

// Opens every kind and the figure dialogs, lets `goAway` take the platform
// away, and compares each kept one with the same made afresh once the session
// is back with a fresh cache, and again after the next quotes.
void PanelsAcrossReconnectSimulatorTest::keptAcross(const std::function<void()>& goAway) {
    kept_ = openEveryKind();
    ASSERT_TRUE(kept_.count(PositionsTableViewController::kRegistryName));
    ASSERT_TRUE(kept_.count(WorkingOrdersTableViewController::kRegistryName));
    auto* keptPositions = dynamic_cast<PositionsTableViewController*>(
        kept_.at(PositionsTableViewController::kRegistryName).get());
    auto* keptOrders = dynamic_cast<WorkingOrdersTableViewController*>(
        kept_.at(WorkingOrdersTableViewController::kRegistryName).get());
    keptOptions_ = open(PositionsTableViewController::kRegistryName);
    auto* keptOptions = dynamic_cast<PositionsTableViewController*>(keptOptions_.get());
    ASSERT_TRUE(keptPositions && keptOrders && keptOptions);
    Dialogs keptDialogs;
    ASSERT_NO_FATAL_FAILURE(openDialogs(*keptPositions, *keptOptions, *keptOrders, {}, keptDialogs));
    const std::size_t orderRows = keptOrders->displayedOrders().size();
    ASSERT_GT(orderRows, 0u);

    // The platform goes away for a second; the session reconnects by itself
    // and publishes a fresh cache.
    const std::shared_ptr<DataCache> former = test::session().dataCache();
    int reconnects = 0;
    const auto ended = observe(test::session().notifications(), SessionNotification::endOfReconnect(),
                               [&](const Notification&) { ++reconnects; });
    goAway();
    ASSERT_TRUE(waitFor(
        [&] {
            return reconnects > 0 && test::session().sessionStatus() == SessionStatus::ready &&
                   test::session().dataCache() != former;
        },
        40s));
    ASSERT_TRUE(keptDialogs.modifyPosition && keptDialogs.exercise && keptDialogs.modifyOrder)
        << "the figure dialogs stay open across the reconnect";

    fresh_ = openEveryKind();
    freshOptions_ = open(PositionsTableViewController::kRegistryName);
    auto* freshPositions = dynamic_cast<PositionsTableViewController*>(
        fresh_.at(PositionsTableViewController::kRegistryName).get());
    auto* freshOrders = dynamic_cast<WorkingOrdersTableViewController*>(
        fresh_.at(WorkingOrdersTableViewController::kRegistryName).get());
    Dialogs freshDialogs;
    auto* freshOptions = dynamic_cast<PositionsTableViewController*>(freshOptions_.get());
    ASSERT_NO_FATAL_FAILURE(
        openDialogs(*freshPositions, *freshOptions, *freshOrders, keptDialogs, freshDialogs));

    Twins twins;
    for (const auto& [kind, panel] : kept_) {
        // A tape lists the trades it received while open: one opened later
        // holds fewer by design.
        if (kind != TimeSalesTableViewController::kRegistryName) {
            twins.push_back({kind, {panel.get(), fresh_.at(kind).get()}});
        }
    }
    twins.push_back({"Modify Position", {keptDialogs.modifyPosition, freshDialogs.modifyPosition}});
    twins.push_back({"Exercise", {keptDialogs.exercise, freshDialogs.exercise}});
    twins.push_back({"Modify Order", {keptDialogs.modifyOrder, freshDialogs.modifyOrder}});

    const auto marketPrice = [](CommonPositionOperationViewController& dialog) {
        return dialog.currentPriceInfoPart ? dialog.currentPriceInfoPart->rightLabel->text() : QString();
    };
    const std::vector<std::string> afterReconnect = unequal(twins);
    EXPECT_TRUE(afterReconnect.empty()) << testing::PrintToString(afterReconnect);
    EXPECT_EQ(keptOrders->displayedOrders().size(), freshOrders->displayedOrders().size())
        << "working orders shows each of the session's orders once";

    // The next quotes move the fresh ones' figures; the kept ones follow.
    const AcrossFigures positionsNow = acrossFigures(*freshPositions);
    const QString priceNow = marketPrice(*freshDialogs.modifyPosition);
    ASSERT_TRUE(waitFor(
        [&] {
            return acrossFigures(*freshPositions) != positionsNow &&
                   marketPrice(*freshDialogs.modifyPosition) != priceNow;
        },
        20s))
        << "the positions' figures move with the quotes";
    const std::vector<std::string> afterQuotes = unequal(twins);
    EXPECT_TRUE(afterQuotes.empty()) << testing::PrintToString(afterQuotes);
    EXPECT_FALSE(marketPrice(*keptDialogs.modifyPosition).isEmpty());
    EXPECT_NE(marketPrice(*keptDialogs.modifyPosition), QStringLiteral("—"));
}

TEST_F(PanelsAcrossReconnectSimulatorTest, ABriefOutage) {
    keptAcross([this] { sim_->outage(1s); });
}

// quantelo-sim stopped and started again on the same addresses: a new
// platform's figures (its prices start again), its orders and positions.
TEST_F(PanelsAcrossReconnectSimulatorTest, ARestartedPlatform) {
    keptAcross([this] {
        sim_.reset();
        sim_ = std::make_unique<sim::Simulator>(demoScenario(), options_);
    });
}

} // namespace
} // namespace quantelo

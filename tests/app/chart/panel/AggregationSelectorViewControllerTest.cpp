// The editor of the shared aggregations: adding, removing and reordering
// the list, Apply handing the selected one to the chart panel, and closing
// handing the edited list on.
#include "../ChartTestApplication.h"

#include "cache/DataCache.h"
#include "chart/panel/AggregationSelectorViewController.h"
#include "chart/panel/ChartPanelViewController.h"
#include "chart/view/Chart.h"
#include "platform/NotificationCenter.h"
#include "properties/editors/PropertyTabPageMaker.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/PropertyManager.h"
#include "support/ManualMainQueue.h"
#include "workspace/panel/PropertyTabViewController.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace quantelo {
namespace {

// The editor's page is the workspace's settings page, as in the application.
class AggregationSelectorViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::chartApplication();
        installPropertyTabPageMaker(makeWorkspacePropertyTabPage);
        context_.notifications = std::make_shared<NotificationCenter>();
        context_.properties = std::make_shared<PropertyManager>();
        context_.lookups = SessionLookups([] { return std::shared_ptr<DataCache>(); });
    }
    void TearDown() override { installPropertyTabPageMaker({}); }

    static ChartAggregationList twoAggregations() {
        return {ChartAggregation::make(ChartAggregationType::tick, 1, 0),
                ChartAggregation::make(ChartAggregationType::time, 1, 1)};
    }

    static void selectRow(AggregationSelectorViewController& window, int row) {
        QTableView* view = window.table()->tableView();
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    static std::vector<std::pair<ChartAggregationType, std::int64_t>>
    shape(const ChartAggregationList& list) {
        std::vector<std::pair<ChartAggregationType, std::int64_t>> out;
        for (const auto& aggregation : list) {
            out.emplace_back(aggregation->type(), aggregation->value());
        }
        return out;
    }

    test::ScopedManualMainQueue main_;
    PanelContext context_;
};

// Add appends five minutes and selects it; remove takes the selected row
// and selects the one before; a reorder with a stranger in it changes
// nothing; the table always lists the collection.
TEST_F(AggregationSelectorViewControllerTest, TheTableEditsTheList) {
    auto collection = std::make_shared<ChartAggregationsCollection>();
    collection->aggregationsList = twoAggregations();
    AggregationSelectorViewController window(context_.properties, collection);
    ASSERT_NE(window.table(), nullptr);
    EXPECT_FALSE(window.tabView()->tabBar()->isVisibleTo(&window));
    EXPECT_EQ(window.setAsDefaultButton()->text(), QStringLiteral("Apply"));
    EXPECT_EQ(window.table()->dynProperties().size(), 2u);

    window.addButtonDidClicked(*window.table());
    using T = ChartAggregationType;
    EXPECT_EQ(shape(collection->aggregationsList),
              (std::vector<std::pair<T, std::int64_t>>{{T::tick, 1}, {T::time, 1}, {T::time, 5}}));
    EXPECT_EQ(collection->aggregationsList.back()->period(), 1);
    EXPECT_EQ(window.tableViewSelection, 2);
    ASSERT_NE(window.table(), nullptr);
    EXPECT_EQ(window.table()->dynProperties().size(), 3u);

    selectRow(window, 0);
    window.removeButtonDidClicked(*window.table());
    EXPECT_EQ(shape(collection->aggregationsList),
              (std::vector<std::pair<T, std::int64_t>>{{T::time, 1}, {T::time, 5}}));
    EXPECT_EQ(window.tableViewSelection, 0);
    selectRow(window, 1);
    window.removeButtonDidClicked(*window.table());
    EXPECT_EQ(shape(collection->aggregationsList), (std::vector<std::pair<T, std::int64_t>>{{T::time, 1}}));
    EXPECT_EQ(window.tableViewSelection, 0);

    collection->aggregationsList = twoAggregations();
    window.reloadTabs();
    const ChartAggregationList before = collection->aggregationsList;
    auto stranger = std::make_shared<BoolDynProperty>(true, DynProperty::Init{});
    window.dynPropertiesDidReorder(*window.table(), {before[1], stranger, before[0]});
    EXPECT_EQ(collection->aggregationsList, before);
    window.dynPropertiesDidReorder(*window.table(), {before[1], before[0]});
    EXPECT_EQ(collection->aggregationsList, (ChartAggregationList{before[1], before[0]}));
}

// Over a chart panel: Apply makes the selected aggregation the panel's (the
// window stays open), no selection applies nothing; closing hands the
// edited list to the store once.
TEST_F(AggregationSelectorViewControllerTest, ApplyReachesThePanelAndClosingStoresTheList) {
    ChartPanelServices services;
    services.aggregations = twoAggregations;
    ChartPanelViewController panel(context_, services);
    panel.resize(600, 400);
    panel.loadViewIfNeeded();
    ASSERT_TRUE(panel.chart);

    std::vector<ChartAggregationList> stored;
    auto collection = std::make_shared<ChartAggregationsCollection>();
    collection->aggregationsList = twoAggregations();
    collection->notifications = context_.notifications;
    const ChartAggregationList list = collection->aggregationsList;
    const std::weak_ptr<ChartAggregationsCollection> held(collection);
    collection->ownerDidChange = [&stored, held] { stored.push_back(held.lock()->aggregationsList); };
    QPointer<AggregationSelectorViewController> window = openAggregationsEditor(panel, collection);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowModality(), Qt::WindowModal);

    window->table()->tableView()->clearSelection();
    window->applyBtnAction();
    EXPECT_EQ(panel.currentAggregation->type(), ChartAggregationType::time);
    EXPECT_EQ(panel.currentAggregation->value(), 5);

    selectRow(*window, 0);
    window->applyBtnAction();
    EXPECT_EQ(panel.currentAggregation->type(), ChartAggregationType::tick);
    EXPECT_EQ(panel.currentAggregation->value(), 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(stored.empty());

    window->addButtonDidClicked(*window->table());
    window->resize(520, 440);
    QApplication::processEvents();
    window->grab().save(QString::fromStdString(
        (test::chartArtefactFolder() / "chart-panel-aggregations-editor.png").string()));
    window->close();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().size(), 3u);
    EXPECT_EQ(stored.front()[0], list[0]);
}

} // namespace
} // namespace quantelo

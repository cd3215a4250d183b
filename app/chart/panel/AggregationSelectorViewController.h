#pragma once

#include "chart/panel/ChartAggregationsCollection.h"
#include "chart/panel/ChartAggregationsManager.h"
#include "properties/editors/DynPropertyTableView.h"
#include "properties/editors/PropertiesViewController.h"
#include "properties/model/IProperty.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <string>

namespace quantelo {

class AlertEnvironment;
class PropertyTabViewController;

// The editor of the shared aggregations: one page listing them (add, remove,
// reorder by drag; the selected one's settings beside the list) and an Apply
// button that hands the selected aggregation to `aggregationSelected`; the
// window stays open. Closing it ends the editing (the collection's
// propertiesDidChange). Main thread.
class AggregationSelectorViewController : public PropertiesViewController,
                                          public DynPropertyTableViewDelegate {
public:
    AggregationSelectorViewController(std::shared_ptr<PropertyManager> properties,
                                      std::shared_ptr<ChartAggregationsCollection> aggregations,
                                      QWidget* parent = nullptr);

    // The aggregation Apply hands on (a live entry of the list).
    std::function<void(const ChartAggregation& aggregation)> aggregationSelected;
    // The row the table selects when the page is (re)built.
    int tableViewSelection = 0;
    // The page's sizes: the tab area's height, the editors' column and the
    // list's width.
    static constexpr int tabHeight = 356;
    static constexpr double pageStackWidth = 300;
    static constexpr int tableWidth = 160;

    // Restores the shared list from its stored files (the user's first
    // unless the factory's only are asked for) and answers the list's
    // collection afterwards. The reset pull-down is offered only with one.
    using RestoreList = std::function<std::shared_ptr<ChartAggregationsCollection>(bool factoryOnly)>;
    void setRestoreList(RestoreList restore);
    // 1: the user's list (the general one without a user file); 2: after a
    // confirmation, the general list. The editor then shows the restored list.
    void resetSelected(int index) override;
    // Asks whether the factory list should replace the present one; the
    // confirmation box by default.
    std::function<bool()> confirmFactoryReset;
    // What the default confirmation box plays and opens over (the chart
    // panel's); none: it plays nothing and opens on its own.
    std::shared_ptr<AlertEnvironment> alertEnvironment;

    void applyBtnAction();
    void applyAccessibilityIdentifiers() override;
    // Rebuilds the page from the list, on the remembered row.
    void reloadTabs() override;
    // The page and its table; none before the page is built.
    PropertyTabViewController* page() const;
    DynPropertyTableView* table() const;

    // ---- DynPropertyTableViewDelegate
    // Appends a five-minute aggregation and selects it.
    void addButtonDidClicked(DynPropertyTableView& table) override;
    // Removes the selected aggregation; the row before it is selected.
    void removeButtonDidClicked(DynPropertyTableView& table) override;
    // The list takes the new order when every entry is an aggregation.
    void dynPropertiesDidReorder(DynPropertyTableView& table, const DynPropertyList& properties) override;
    void dynPropertyDidSelect(DynPropertyTableView& table,
                              const std::shared_ptr<DynProperty>& property) override;

private:
    void configurePage();
    int selectedRow() const;
    void restore(bool factoryOnly);

    std::shared_ptr<ChartAggregationsCollection> aggregations_;
    RestoreList restoreList_;
};

class ChartPanelViewController;

// Opens the editor over the collection as a window-modal window of the
// panel: Apply applies the selected aggregation to the panel; closing ends
// the collection's edit (its propertiesDidChange stores and tells).
AggregationSelectorViewController*
openAggregationsEditor(ChartPanelViewController& panel,
                       std::shared_ptr<ChartAggregationsCollection> collection,
                       AggregationSelectorViewController::RestoreList restore = {});

} // namespace quantelo

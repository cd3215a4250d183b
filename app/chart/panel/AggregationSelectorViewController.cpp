#include "chart/panel/AggregationSelectorViewController.h"

#include "chart/panel/ChartPanelViewController.h"
#include "foundation/locale/LanguageSwitch.h"
#include "properties/editors/PropertyTabTableMask.h"
#include "workspace/panel/PropertyTabViewController.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>
#include <utility>

namespace quantelo {

// ---- AggregationSelectorViewController

AggregationSelectorViewController::AggregationSelectorViewController(
    std::shared_ptr<PropertyManager> properties, std::shared_ptr<ChartAggregationsCollection> aggregations,
    QWidget* parent)
    : PropertiesViewController(std::move(properties), parent), aggregations_(std::move(aggregations)) {
    setPropertyHolder(aggregations_);
    // The set-as-default button becomes Apply.
    QPushButton* apply = setAsDefaultButton();
    QObject::disconnect(apply, &QPushButton::clicked, this, nullptr);
    apply->setText(QString::fromStdString(localized("general.button.apply")));
    connect(apply, &QPushButton::clicked, this, [this] { applyBtnAction(); });
    // Resetting the shared list to the stored files is not offered yet (the
    // base would reset a holder file of its own).
    resetPopUpButton()->hide();
    applyAccessibilityIdentifiers();
    // One page, no tabs.
    tabView()->tabBar()->hide();
    tabView()->setDocumentMode(true);
    configurePage();
}

void AggregationSelectorViewController::applyAccessibilityIdentifiers() {
    PropertiesViewController::applyAccessibilityIdentifiers();
    setObjectName(QStringLiteral("AggregationSelectorViewController_windowID"));
    setAsDefaultButton()->setObjectName(QStringLiteral("ChartAggregationPreferencesApplyBtn"));
    resetPopUpButton()->setObjectName(QStringLiteral("ChartAggregationPreferencesResetBtn"));
}

PropertyTabViewController* AggregationSelectorViewController::page() const {
    return tabView()->count() > 0 ? dynamic_cast<PropertyTabViewController*>(tabView()->widget(0)) : nullptr;
}

DynPropertyTableView* AggregationSelectorViewController::table() const {
    PropertyTabViewController* shown = page();
    return shown ? shown->tableView.data() : nullptr;
}

void AggregationSelectorViewController::configurePage() {
    DynPropertyTableView* rows = table();
    if (rows == nullptr) {
        return;
    }
    page()->stackWidth = 300;
    rows->propertyTableDelegate = this;
    rows->setTableMask(
        PropertyTabTableMask{PropertyTabTableMask::tableControls, PropertyTabTableMask::dragAndDrop});
    rows->selectedIndex = tableViewSelection;
    rows->reloadData();
    const DynPropertyList& listed = rows->dynProperties();
    if (tableViewSelection >= 0 && static_cast<std::size_t>(tableViewSelection) < listed.size()) {
        // The page shows the selected aggregation's settings.
        page()->dynPropertyDidSelect(*rows, listed[static_cast<std::size_t>(tableViewSelection)]);
    }
}

void AggregationSelectorViewController::reloadTabs() {
    PropertiesViewController::reloadTabs();
    tabView()->tabBar()->hide();
    configurePage();
}

int AggregationSelectorViewController::selectedRow() const {
    const DynPropertyTableView* rows = table();
    const QItemSelectionModel* selection =
        rows && rows->tableView() ? rows->tableView()->selectionModel() : nullptr;
    if (selection == nullptr) {
        return -1;
    }
    const QModelIndexList selected = selection->selectedRows();
    return selected.isEmpty() ? -1 : selected.front().row();
}

void AggregationSelectorViewController::applyBtnAction() {
    const int row = selectedRow();
    if (row < 0 || static_cast<std::size_t>(row) >= aggregations_->aggregationsList.size() ||
        !aggregationSelected) {
        return;
    }
    // Held: the receiver may refill lists.
    const std::shared_ptr<ChartAggregation> chosen =
        aggregations_->aggregationsList[static_cast<std::size_t>(row)];
    aggregationSelected(*chosen);
}

void AggregationSelectorViewController::addButtonDidClicked(DynPropertyTableView&) {
    ChartAggregationList& list = aggregations_->aggregationsList;
    tableViewSelection = static_cast<int>(list.size());
    list.push_back(ChartAggregation::make(ChartAggregationType::time, 5, 1,
                                          ChartPanelViewController::allowedAggregationTypes()));
    reloadTabs();
}

void AggregationSelectorViewController::removeButtonDidClicked(DynPropertyTableView&) {
    ChartAggregationList& list = aggregations_->aggregationsList;
    const int row = selectedRow();
    if (row >= 0 && static_cast<std::size_t>(row) < list.size()) {
        list.erase(list.begin() + row);
    }
    tableViewSelection = row < 1 ? 0 : row - 1;
    reloadTabs();
}

void AggregationSelectorViewController::dynPropertiesDidReorder(DynPropertyTableView&,
                                                                const DynPropertyList& properties) {
    ChartAggregationList reordered;
    for (const auto& property : properties) {
        auto aggregation = std::dynamic_pointer_cast<ChartAggregation>(property);
        if (!aggregation) {
            return;
        }
        reordered.push_back(std::move(aggregation));
    }
    aggregations_->aggregationsList = std::move(reordered);
}

void AggregationSelectorViewController::dynPropertyDidSelect(DynPropertyTableView& table,
                                                             const std::shared_ptr<DynProperty>& property) {
    if (PropertyTabViewController* shown = page()) {
        shown->dynPropertyDidSelect(table, property);
    }
}

AggregationSelectorViewController*
openAggregationsEditor(ChartPanelViewController& panel,
                       std::shared_ptr<ChartAggregationsCollection> collection) {
    if (!collection) {
        return nullptr;
    }
    auto* window =
        new AggregationSelectorViewController(panel.panelContext().properties, std::move(collection), &panel);
    window->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<ChartPanelViewController> target(&panel);
    window->aggregationSelected = [target](const ChartAggregation& aggregation) {
        if (target) {
            target->aggregationsEditorClosed(&aggregation);
        }
    };
    window->setWindowModality(Qt::WindowModal);
    window->open();
    return window;
}

} // namespace quantelo

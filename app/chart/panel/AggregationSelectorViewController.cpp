/*
 * Edits a shared aggregation list in a window of one page. The collection serves as the property
 * holder and its entries are the table's rows. Adding and removing change aggregationsList
 * directly, set tableViewSelection and call reloadTabs, so the page is rebuilt from the list
 * rather than patched. Apply takes the table's current selection instead and hands that entry to
 * aggregationSelected. A reset may swap aggregations_ for another collection, after which later
 * edits go to that one.
 */
#include "chart/panel/AggregationSelectorViewController.h"

#include "chart/panel/ChartPanelViewController.h"
#include "chart/renderers/ChartAggregation.h"
#include "controls/buttons/Alert.h"
#include "foundation/locale/LanguageSwitch.h"
#include "properties/editors/DynPropertyTableView.h"
#include "properties/editors/PropertyTabTableMask.h"
#include "workspace/panel/PropertyTabViewController.h"

#include <QColorDialog>
#include <QItemSelectionModel>
#include <QPointer>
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
    // The member is used because the parameter of nearly the same name was moved from above and is
    // null by now.
    setPropertyHolder(aggregations_);
    // The set-as-default button becomes Apply.
    QPushButton* apply = setAsDefaultButton();
    // Drops whatever this object had connected to the click, which would otherwise run along with
    // Apply. It has to come before the connect below, since it would remove that one too.
    QObject::disconnect(apply, &QPushButton::clicked, this, nullptr);
    apply->setText(QString::fromStdString(localized("general.button.apply")));
    connect(apply, &QPushButton::clicked, this, [this] { applyBtnAction(); });
    // The reset goes to the shared list's own files, through whoever owns
    // the list; without that there is nothing to offer.
    resetPopUpButton()->hide();
    confirmFactoryReset = [this] {
        Alert alert(AlertStyle::confirmationStyle, alertEnvironment);
        alert.setMessage(
            QString::fromStdString(localized("aggregation.selector.controller.confirmation.message")));
        bool confirmed = false;
        // The callback writes to a local, so it has to run before show returns; without it the
        // answer is no.
        alert.show(this, [&confirmed] { confirmed = true; });
        return confirmed;
    };
    // Virtual calls made during the base's construction do not reach this override, so it is
    // called here.
    applyAccessibilityIdentifiers();
    // One page, no tabs.
    tabView()->tabBar()->hide();
    tabView()->setDocumentMode(true);
    tabView()->setFixedHeight(tabHeight);
    configurePage();
}

void AggregationSelectorViewController::setRestoreList(RestoreList restore) {
    restoreList_ = std::move(restore);
    // An empty function hides the button again.
    resetPopUpButton()->setVisible(static_cast<bool>(restoreList_));
}

void AggregationSelectorViewController::resetSelected(int index) {
    if (!restoreList_ || (index != 1 && index != 2)) {
        return;
    }
    // A colour dialog left open would write into a rebuilt page.
    for (QColorDialog* dialog : findChildren<QColorDialog*>()) {
        dialog->close();
    }
    if (index == 1) {
        restore(false);
        return;
    }
    // The window can be closed and deleted while the question is open, so the guard is tested
    // after the answer and before the restore.
    const QPointer<AggregationSelectorViewController> self(this);
    if (confirmFactoryReset && confirmFactoryReset() && self) {
        self->restore(true);
    }
}

// Needs a non-empty restoreList_, which resetSelected has checked; calling an empty std::function
// throws.
void AggregationSelectorViewController::restore(bool factoryOnly) {
    // The restored list is a new collection: the editor moves to it, so
    // that its edits and its closing reach the shared list.
    if (std::shared_ptr<ChartAggregationsCollection> restored = restoreList_(factoryOnly)) {
        aggregations_ = std::move(restored);
    }
    // Runs also when the callback gave no collection; the page is then set up again on the present
    // one.
    replacePropertyHolder(aggregations_);
}

void AggregationSelectorViewController::applyAccessibilityIdentifiers() {
    PropertiesViewController::applyAccessibilityIdentifiers();
    setObjectName(QStringLiteral("AggregationSelectorViewController_windowID"));
    // The base names both buttons for accessibility too.
    for (const auto& [button, name] :
         {std::pair<QPushButton*, QString>{setAsDefaultButton(),
                                           QStringLiteral("ChartAggregationPreferencesApplyBtn")},
          {resetPopUpButton(), QStringLiteral("ChartAggregationPreferencesResetBtn")}}) {
        button->setObjectName(name);
        button->setAccessibleName(name);
    }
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
    page()->stackWidth = pageStackWidth;
    // The editors share the column with their captions.
    page()->settingsControlWidth = pageStackWidth - page()->minLabelWidth - 40;
    rows->setFixedWidth(tableWidth);
    // Selections now arrive here and not at the page, which is why dynPropertyDidSelect passes
    // them on.
    rows->propertyTableDelegate = this;
    rows->setTableMask(
        PropertyTabTableMask{PropertyTabTableMask::tableControls, PropertyTabTableMask::dragAndDrop});
    rows->selectedIndex = tableViewSelection;
    rows->reloadData();
    const DynPropertyList& listed = rows->dynProperties();
    // A row names its aggregation as the page edits it.
    for (const std::shared_ptr<DynProperty>& row : listed) {
        if (auto* aggregation = dynamic_cast<ChartAggregation*>(row.get())) {
            // The aggregation is shared and can outlive this table, so the callback holds a
            // guarded pointer and does nothing once the table is gone. A rebuild replaces it with
            // one for the new table.
            aggregation->displayNameChanged = [shown = QPointer<DynPropertyTableView>(rows)] {
                if (shown) {
                    shown->labelsChanged();
                }
            };
        }
    }
    // An empty list fails this test even at row 0 (0 < 0), and no settings are selected.
    if (tableViewSelection >= 0 && static_cast<std::size_t>(tableViewSelection) < listed.size()) {
        // The page shows the selected aggregation's settings.
        page()->dynPropertyDidSelect(*rows, listed[static_cast<std::size_t>(tableViewSelection)]);
    }
}

void AggregationSelectorViewController::reloadTabs() {
    PropertiesViewController::reloadTabs();
    // The constructor's page setup is repeated for the rebuilt page.
    tabView()->tabBar()->hide();
    configurePage();
}

// Answers -1 without a table, a selection model or a selected row. Callers use the row as an index
// into aggregationsList, which holds only while that list has no null entries, as getProperties
// leaves those out.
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
    // Taken before the append, the size is the new entry's index: with three entries it is 3.
    tableViewSelection = static_cast<int>(list.size());
    // Offering the broker's kinds, as every row does.
    list.push_back(ChartAggregation::make(ChartAggregationType::time, 5, 1));
    reloadTabs();
}

void AggregationSelectorViewController::removeButtonDidClicked(DynPropertyTableView&) {
    ChartAggregationList& list = aggregations_->aggregationsList;
    const int row = selectedRow();
    if (row >= 0 && static_cast<std::size_t>(row) < list.size()) {
        list.erase(list.begin() + row);
    }
    // Removing row 3 selects row 2. Removing row 0 selects the new row 0, and so does having no
    // selection (-1), where nothing was erased but the page is still rebuilt.
    tableViewSelection = row < 1 ? 0 : row - 1;
    reloadTabs();
}

void AggregationSelectorViewController::dynPropertiesDidReorder(DynPropertyTableView&,
                                                                const DynPropertyList& properties) {
    // Gathered aside, so that the early return below leaves the present order untouched.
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

// Answers null without a collection. Otherwise the window belongs to the panel and deletes itself
// on closing, so a caller must not keep the plain pointer beyond that.
AggregationSelectorViewController*
openAggregationsEditor(ChartPanelViewController& panel,
                       std::shared_ptr<ChartAggregationsCollection> collection,
                       AggregationSelectorViewController::RestoreList restore) {
    if (!collection) {
        return nullptr;
    }
    auto* window =
        new AggregationSelectorViewController(panel.panelContext().properties, std::move(collection), &panel);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setRestoreList(std::move(restore));
    window->alertEnvironment = panel.panelContext().alertEnvironment;
    const QPointer<ChartPanelViewController> target(&panel);
    window->aggregationSelected = [target](const ChartAggregation& aggregation) {
        if (target) {
            // The address is good for the length of this call, during which applyBtnAction holds
            // the entry.
            target->aggregationsEditorClosed(&aggregation);
        }
    };
    window->setWindowModality(Qt::WindowModal);
    window->open();
    return window;
}

} // namespace quantelo

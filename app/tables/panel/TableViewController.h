#pragma once

// The base of every panel whose content is a QuickTable: the toolbar with its
// search bar, the table's context menu with its View and Group by submenus,
// the title with row counts, the table's own settings, the account filter of
// account-linked panels, the reload after a reconnection, the table and
// toolbar in the panel's saved form, and the table's delegate, whose events
// reach the hooks below for panels to override.
//
// A panel gives the table its adapter (QuickTable::setAdapter) before its view
// loads, so that the saved filters and columns find their live columns; in
// its own viewDidLoad it sets the name, the flags and the Group by items.
// Main thread only.

#include "controls/inputs/FilterView.h"
#include "platform/NotificationCenter.h"
#include "tables/engine/view/QuickTableDelegate.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/panel/ToolBarView.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <span>
#include <vector>

class QAction;
class QMenu;
class QVBoxLayout;

namespace quantelo {

class QuickTable;
class RowItem;

class TableViewController : public BaseViewController, public QuickTableDelegate, public FilterViewDelegate {
public:
    using Rows = QuickTableDelegate::Rows;
    using ModelObjects = std::vector<std::shared_ptr<const void>>;

    explicit TableViewController(const PanelContext& context, QWidget* parent = nullptr,
                                 std::optional<std::string> nibName = std::nullopt);
    explicit TableViewController(QWidget* parent = nullptr,
                                 std::optional<std::string> nibName = std::nullopt);
    ~TableViewController() override;

    QuickTable* quickTable() const { return quickTable_; }
    ToolBarView* toolBar() const { return toolBar_; }
    double widthShortOfWholeTexts() override;

    // ---- Fields
    // The column the table is grouped by, as chosen in the Group by menu.
    std::optional<QString> groupedByString;
    QAction* viewItem = nullptr;
    QAction* groupByItem = nullptr;
    QMenu* viewMenu = nullptr;
    QMenu* groupByMenu = nullptr;
    QAction* showTotalsItem = nullptr;
    QAction* displayTradesItem = nullptr;
    QAction* symbolInfoItem = nullptr;
    // The table's context menu, composed once when the view loads.
    QMenu* tableViewMenu = nullptr;
    // The title without counts; the first name the panel gets, then fixed.
    std::optional<QString> tableName;
    std::optional<std::string> tableIdentifierPanel;
    bool needCount = true;
    bool needFilter = true;
    // The table and toolbar state read from the saved panel.
    std::unique_ptr<QuickTable> quickTableRestored;
    std::optional<ToolBarView::Decoded> toolBarRestored;
    bool availableShowTotalDynProperty = true;
    bool availableAllowAutoResortingDynProperty = true;

    // Sets the name and, while the panel has no table name, makes it the
    // table name (updateTitle).
    void setName(const QString& name);

    // ---- Traits of the kinds of panels (the base's answers)
    // The context menu offers "Symbol info" (the order, position and report panels).
    virtual bool hasSymbolInfoItem() const { return false; }
    // The context menu has a View submenu with "Show totals" (working orders, positions).
    virtual bool hasViewMenu() const { return false; }
    // The View submenu also offers "Display trades" (positions).
    virtual bool hasDisplayTrades() const { return false; }
    // The context menu offers "Show totals" itself (all but the View-menu panels and the watchlist).
    virtual bool showsTotalsInContextMenu() const { return true; }
    // The context menu ends with the settings item (all but the event log).
    virtual bool hasSettingsItem() const { return true; }
    // A reconnection removes every row before reloading (orders history).
    virtual bool clearsRowsOnReconnect() const { return false; }
    // A filtered account-linked table counts its shown rows while the search
    // bar is closed (all but the watchlist).
    virtual bool countsFilteredWithSearchClosed() const { return true; }
    // Showing the panel filters its rows by the toolbar's account (all but
    // the symbol information, whose table shows one instrument).
    virtual bool filtersByToolbarAccount() const { return true; }

    // ---- Own operations
    virtual void changeColorTheme();
    virtual void timeZoneChanged();
    virtual void showSymbolInfo();
    virtual void applyRestoredFilters();
    virtual void addGroupByItem(const std::string& key);
    virtual void selectGroupBy(const std::string& key);
    virtual void groupByAction(QAction* item);
    // The model objects of the rows that pass the filters, in row order.
    virtual ModelObjects displayedObjects() const;
    virtual ModelObjects rightSelectedObjects() const;
    virtual ModelObjects selectedObjects() const;
    virtual void showHideTotal(QAction* item);
    virtual void showHideDisplayTrades(QAction* item);
    // The search field changed; any other sender is ignored.
    virtual void textDidChange(QObject* sender);
    virtual void setShowTotals(bool show);
    virtual DynPropertyList tableProperties(bool isDefault);
    virtual void menuDidClose();
    virtual void updateRowsCount();
    void updateTitle();
    void applyFilterAvailability();
    // Hides the row items of the context menu when there are no rows.
    void updateMenuItemsVisibility(QuickTable& table, const Rows& rows);
    // Opens the search bar when the panel offers it.
    void showSearch() override;
    // Subscribes the panel's quote kinds again and reloads its rows.
    virtual void updateSubscriptions();

    // ---- Hooks (the table's events)
    virtual void quickTableDidReload(QuickTable& table);
    void quickTableDidSelectRows(QuickTable& table, const Rows& rows) override;
    virtual void showInstrumentNotAvailable() {}
    // A double click on a row.
    virtual void quickTableRowClicked(QuickTable& /*table*/, RowItem& /*row*/) {}
    virtual void quickTableRowsRightClicked(QuickTable& table, const Rows& rows, const QInputEvent* event);
    virtual void quickTableClickedOutsideRows(QuickTable& /*table*/) {}
    void quickTableDidFilterRows(QuickTable& /*table*/,
                                 std::span<const std::shared_ptr<RowItem>> /*rows*/) override {}
    virtual void quickTableDidClearFilter(QuickTable& /*table*/) {}
    void quickTableColumnVisibilityChanged(QuickTable& /*table*/, QAction* /*item*/) override {}
    virtual void quickTableComboBoxCellClicked(QuickTable& /*table*/, CellItem& /*cell*/,
                                               const QRectF& /*rect*/) {}
    void quickTableWillHandleMouse(QuickTable& /*table*/) override {}
    CellColors quickTableCellColors(QuickTable& /*table*/, ColumnItem& /*column*/,
                                    RowItem& /*row*/) override {
        return {};
    }
    virtual void quickTableCellImageClicked(const QInputEvent* /*event*/, CellItem& /*cell*/) {}
    virtual void quickTableGroupInfoClicked(QuickTable& /*table*/, const TableGroup& /*group*/,
                                            const QInputEvent* /*event*/) {}
    virtual void quickTableButtonCellClicked(RowItem& /*row*/) {}
    // A stop cell pressed; by default the row's own button.
    virtual void quickTableStopCellPressed(RowItem& row, const ColumnItem* /*column*/) {
        quickTableButtonCellClicked(row);
    }

    // ---- BaseViewController
    void encode(nlohmann::ordered_json& object) override;
    // A "quickTable" or "toolBar" value that cannot be read fails the panel
    // (throws, as the base does for its own keys).
    void initFromDecoder(const nlohmann::json& object) override;
    // "DID_FINISH_TRANSFER": updateSubscriptions.
    void updateAfterReconnect() override;
    void accountLinkChanged() override;
    void propertiesDidChange() override;
    DynPropertyList getProperties() override { return tableProperties(false); }
    DynPropertyList getDefaultProperties() override { return tableProperties(true); }
    std::string propertiesKey() const override;
    bool isTablePanel() const override { return true; }

    // ---- FilterViewDelegate
    void filterClosed(FilterView& view) override;
    void filterSelectResult(FilterView& view, int result) override;

protected:
    void viewDidLoad() override;
    void showEvent(QShowEvent* event) override;
    // The toolbar account filters the rows of an account-linked panel.
    void applyToolbarAccount();
    // The main account's rules allow trading; without a main account they do not.
    bool quickTableTradingAllowed(QuickTable& table) override;

private:
    // The table's own events, answered by the hooks above.
    void quickTableDoubleClickRow(QuickTable& table, RowItem& row) override {
        quickTableRowClicked(table, row);
    }
    void quickTableShowContextMenu(QuickTable& table, const Rows& rows, const QInputEvent* event) override {
        quickTableRowsRightClicked(table, rows, event);
    }
    void quickTableDidClickEmptyArea(QuickTable& table) override { quickTableClickedOutsideRows(table); }
    void quickTableDidResetFilter(QuickTable& table) override { quickTableDidClearFilter(table); }
    void quickTableDidClickCell(QuickTable& table, CellItem& cell, const QRectF& rect) override {
        quickTableComboBoxCellClicked(table, cell, rect);
    }
    void quickTableDidToggleCheckBox(const QInputEvent* event, CellItem& cell) override {
        quickTableCellImageClicked(event, cell);
    }
    void quickTableDidClickGroupInfo(QuickTable& table, const TableGroup& group,
                                     const QInputEvent* event) override {
        quickTableGroupInfoClicked(table, group, event);
    }
    void quickTableDidPressButtonCell(RowItem& row, const ColumnItem* column) override {
        quickTableStopCellPressed(row, column);
    }

    void composeContextMenu();
    bool offersAccountLink() const;

    QVBoxLayout* layout_ = nullptr;
    ToolBarView* toolBar_ = nullptr;
    QuickTable* quickTable_ = nullptr;
    std::vector<ObserverRegistration> tableObservers_;
};

} // namespace quantelo

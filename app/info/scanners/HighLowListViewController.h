#pragma once

// The high and low list: the symbols the platform's high/low scanners report
// at new lows (left) and new highs (right), narrowed by the checked
// instruments, the checked exchanges and the search text, each side cut to
// its row limit. A delivery (the store's thread) copies the list, registers
// its exchanges and hands the side to the panel's queue, which filters, ranks
// and cuts it over an immutable snapshot of the choices; the main thread
// makes the kept rows' items. A click links the row's symbol, asked of the
// server first when unknown. The exchange choice is saved with the panel; a
// finished transfer subscribes again 500 ms later.

#include "controls/inputs/CheckedPopUpButton.h"
#include "controls/inputs/FilterView.h"
#include "info/scanners/HighLowRows.h"
#include "lookup/SelectInstrumentView.h"
#include "platform/NotificationCenter.h"
#include "tables/engine/view/QuickTableDelegate.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/panel/ToolBarView.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QLabel;
class QMenu;

namespace quantelo {

class HighLowListTableAdapter;
class HighLowSelectInstrumentView;
class PanelRegistry;
class QuickTable;

class HighLowListViewController : public BaseViewController,
                                  public CheckedPopUpButtonDelegate,
                                  public FilterViewDelegate,
                                  public QuickTableDelegate,
                                  public SelectInstrumentViewDelegate {
public:
    QUANTELO_PROPERTY_HOLDER(HighLowListViewController)

    static constexpr const char* kRegistryName = "HighLowListViewController";
    static constexpr const char* kIdentifier = "panel.highLowList.name";
    static constexpr const char* kClearTableItem = "panel.time&sales.ClearTable";
    static constexpr const char* kRowsLimitLow = "panel.HighLowList.rowsLimit";
    static constexpr const char* kRowsLimitHigh = "panel.HighLowList.rowsLimit.secondary";

    explicit HighLowListViewController(const PanelContext& context, QWidget* parent = nullptr);
    ~HighLowListViewController() override;

    // Fills the registry's "HighLowListViewController" slot.
    static bool registerIn(PanelRegistry& registry);

    QuickTable* quickTableLeft() const { return quickTableLeft_; }
    QuickTable* quickTableRight() const { return quickTableRight_; }
    QuickTable* table(HighLowSide side) const {
        return side == HighLowSide::lows ? quickTableLeft_ : quickTableRight_;
    }
    QLabel* waitingLabel(HighLowSide side) const;
    ToolBarView* toolBar() const { return toolBar_; }
    CheckedPopUpButton* exchangePicker() const { return exchangePicker_; }
    HighLowSelectInstrumentView* instrumentView() const { return instrumentView_; }
    QMenu* tableMenu() const { return tableMenu_; }
    // The table last right-clicked; none after a save.
    QuickTable* activeQuickTable() const { return activeQuickTable_; }
    void setActiveQuickTable(QuickTable* table) { activeQuickTable_ = table; }
    const std::optional<SymbolID>& tempSelectedSymbolID() const { return tempSelectedSymbolID_; }
    std::set<std::string> allExchanges() const;
    std::set<std::string> selectedExchanges() const;
    std::size_t maxNumberOfRows(HighLowSide side) const;
    // The kept results a side shows now.
    const highLowRows::Infos& shownInfos(HighLowSide side) const;

    // Both sides again over the current lists and choices; a limit change rebuilds its own side.
    void rebuildBoth();
    void setMaxNumberOfRows(HighLowSide side, std::int64_t limit);
    // The context menu's clear-table command: empties the active table.
    void clearTableViewMenuItemClicked();
    // The search field's text to both tables; the filter bar counts the lows.
    void applySearchText(const QString& text);
    // A click on a row of the result.
    void rowClicked(const std::shared_ptr<const AlgorithmInfo>& info);

    void encode(nlohmann::ordered_json& object) override;
    void initFromDecoder(const nlohmann::json& object) override;
    void updateAfterReconnect() override;
    void showHideToolbar(QAbstractButton* sender) override;
    void showSearch() override;

    // IProperty
    DynPropertyList getProperties() override;
    std::string propertiesKey() const override;

    // CheckedPopUpButtonDelegate
    void selectionChanged(CheckedPopUpButton& popUp, const std::vector<std::string>& keys) override;
    // FilterViewDelegate
    void filterClosed(FilterView& view) override;
    void filterSelectResult(FilterView& view, int result) override;
    // QuickTableDelegate
    void quickTableDidSelectRows(QuickTable& table, const Rows& rows) override;
    void quickTableShowContextMenu(QuickTable& table, const Rows& rows, const QInputEvent* event) override;
    void quickTableWillShowHeaderMenu(QuickTable& table) override;
    void quickTableDidClickEmptyArea(QuickTable& table) override;
    void quickTableWillHandleMouse(QuickTable& table) override;
    // SelectInstrumentViewDelegate
    void instrumentSelected(const std::shared_ptr<const SymbolInfo>& symbol) override;
    void checkedInstrumentsChanged(const std::optional<std::unordered_set<SymbolID>>& symbols,
                                   bool allSelected) override;

protected:
    void viewDidLoad() override;

private:
    class Receiver;
    struct Feed;

    void buildMenus();
    void updateExchangePicker();
    // Replaces the snapshot of the choices the queue reads.
    void publishChoices();
    void showRows(HighLowSide side, highLowRows::Infos rows);
    void handleNewInstrument();
    DynPropertyList tableProperties(HighLowSide side);

    std::shared_ptr<HighLowListTableAdapter> leftAdapter_;
    std::shared_ptr<HighLowListTableAdapter> rightAdapter_;
    ToolBarView* toolBar_ = nullptr;
    QuickTable* quickTableLeft_ = nullptr;
    QuickTable* quickTableRight_ = nullptr;
    QuickTable* activeQuickTable_ = nullptr;
    QLabel* lowLabel_ = nullptr;
    QLabel* highLabel_ = nullptr;
    QLabel* leftWaiting_ = nullptr;
    QLabel* rightWaiting_ = nullptr;
    CheckedPopUpButton* exchangePicker_ = nullptr;
    HighLowSelectInstrumentView* instrumentView_ = nullptr;
    QMenu* tableMenu_ = nullptr;
    QAction* clearTableItem_ = nullptr;

    std::size_t maxNumberOfRowsLow_ = 100;
    std::size_t maxNumberOfRowsHigh_ = 100;
    std::optional<std::string> tableName_;
    std::optional<ToolBarView::Decoded> toolBarRestored_;
    std::optional<SymbolID> tempSelectedSymbolID_;
    bool algorithmSubscribed_ = false;
    highLowRows::Infos shownLeft_;
    highLowRows::Infos shownRight_;

    std::shared_ptr<Feed> feed_;
    std::shared_ptr<Receiver> receiver_;
    std::vector<ObserverRegistration> observers_;
};

} // namespace quantelo

#pragma once

// The gainers and losers panel: the platform's gainers and losers scanner of
// the chosen name, its top rises on the left and falls on the right, narrowed
// by the checked exchanges and the chosen time range (real time, or the
// historical scanner's days, weeks or months). A delivery (the store's
// thread) only copies the list and hands it to the panel's queue, which
// filters, sorts and cuts it over an immutable snapshot of the choices; the
// main thread makes the row items of the rows kept. A click links the row's
// symbol, asked of the server first when unknown. The choices are saved with
// the panel; a finished transfer subscribes again 500 ms later.

#include "controls/inputs/CheckedPopUpButton.h"
#include "foundation/concurrency/Mutex.h"
#include "foundation/concurrency/ThreadAnnotations.h"
#include "info/scanners/GainersLosersRows.h"
#include "platform/NotificationCenter.h"
#include "properties/editors/PopUpControl.h"
#include "tables/engine/view/QuickTableDelegate.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/panel/ToolBarView.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;

namespace quantelo {

class GainersLosersListTableAdapter;
class PanelRegistry;
class QuickTable;
class SerialQueue;

class GainersLosersListViewController : public BaseViewController,
                                        public CheckedPopUpButtonDelegate,
                                        public PopUpControlDelegate,
                                        public QuickTableDelegate {
public:
    QUANTELO_PROPERTY_HOLDER(GainersLosersListViewController)

    static constexpr const char* kRegistryName = "GainersLosersListViewController";
    static constexpr const char* kIdentifier = "panel.gainersLosers";

    explicit GainersLosersListViewController(const PanelContext& context, QWidget* parent = nullptr);
    ~GainersLosersListViewController() override;

    // Fills the registry's "GainersLosersListViewController" slot.
    static bool registerIn(PanelRegistry& registry);

    QuickTable* quickTableLeft() const { return quickTableLeft_; }
    QuickTable* quickTableRight() const { return quickTableRight_; }
    QLabel* waitingLabel(GainersLosersSide side) const;
    CheckedPopUpButton* exchangePicker() const { return exchangePicker_; }
    PopUpControl* timeRangePicker() const { return timeRangePicker_; }
    PopUpControl* algorithmNamesPicker() const { return algorithmNamesPicker_; }
    const std::string& selectedAlgoName() const { return selectedAlgoName_; }
    const AlgorithmTimeRange& selectedTimeRange() const { return selectedTimeRange_; }
    const std::vector<AlgorithmTimeRange>& timeRanges() const { return timeRanges_; }
    const std::vector<std::string>& algorithmNames() const { return algorithmNames_; }
    const std::optional<SymbolID>& tempSelectedSymbolID() const { return tempSelectedSymbolID_; }
    ToolBarView* toolBar() const { return toolBar_; }
    // The context menu of both tables and its group-by submenu (built once, at view load).
    QMenu* tableMenu() const { return tableMenu_; }
    QMenu* groupByMenu() const { return groupByMenu_; }
    const std::optional<QString>& groupedByString() const { return groupedByString_; }
    // The table last right-clicked; none after a save.
    QuickTable* activeQuickTable() const { return activeQuickTable_; }
    void setActiveQuickTable(QuickTable* table) { activeQuickTable_ = table; }
    // The kept results a side shows now.
    std::vector<std::shared_ptr<const AlgorithmInfo>> shownInfos(GainersLosersSide side) const;

    // Chooses the scanner name (as the picker does) and the range by its title.
    void chooseAlgorithm(const std::string& name);
    void chooseTimeRange(const std::string& title);
    // Both sides again over the current lists and choices.
    void rebuildBoth();
    // A click on the side's row of the result.
    void rowClicked(const std::shared_ptr<const AlgorithmInfo>& info);
    // Leaves every subscription and subscribes to the chosen name.
    void subscribeToSelectedAlgorithm();
    // A group-by item: groups both tables by its column, or ungroups them when it is on.
    void groupByAction(QAction* item);
    void showHideToolbar(QAbstractButton* sender) override;

    // IProperty
    DynPropertyList getProperties() override;

    void encode(nlohmann::ordered_json& object) override;
    void initFromDecoder(const nlohmann::json& object) override;
    void updateAfterReconnect() override;

    // CheckedPopUpButtonDelegate
    void selectionChanged(CheckedPopUpButton& popUp, const std::vector<std::string>& keys) override;
    // PopUpControlDelegate
    void popUpControlDidSelect(PopUpControl& control, int index) override;
    // QuickTableDelegate
    void quickTableDidSelectRows(QuickTable& table, const Rows& rows) override;
    void quickTableDidClickEmptyArea(QuickTable& table) override;
    void quickTableWillHandleMouse(QuickTable& table) override;
    void quickTableShowContextMenu(QuickTable& table, const Rows& rows, const QInputEvent* event) override;
    void quickTableWillShowHeaderMenu(QuickTable& table) override;

protected:
    void viewDidLoad() override;

private:
    class Receiver;
    struct Feed;

    void offerAlgorithmNames();
    void buildMenus();
    // The pickers shown go into the toolbar, in order; the others hide.
    void placeToolBarItems();
    DynPropertyList tableColorProperties(QuickTable& table);
    std::shared_ptr<DynProperty> symbolColorProperty(const char* key, QuickTable* table);
    void updateTimeRangePicker();
    void updateExchangePicker(bool force);
    void collectExchanges(const gainersLosersRows::Infos& rows);
    // Replaces the snapshot of the choices the queue reads.
    void publishChoices();
    void showRows(GainersLosersSide side, gainersLosersRows::Infos rows);
    void handleNewInstrument();

    std::shared_ptr<GainersLosersListTableAdapter> leftAdapter_;
    std::shared_ptr<GainersLosersListTableAdapter> rightAdapter_;
    QuickTable* quickTableLeft_ = nullptr;
    QuickTable* quickTableRight_ = nullptr;
    QLabel* gainersLabel_ = nullptr;
    QLabel* losersLabel_ = nullptr;
    QLabel* leftWaiting_ = nullptr;
    QLabel* rightWaiting_ = nullptr;
    CheckedPopUpButton* exchangePicker_ = nullptr;
    PopUpControl* timeRangePicker_ = nullptr;
    PopUpControl* algorithmNamesPicker_ = nullptr;
    ToolBarView* toolBar_ = nullptr;
    std::optional<ToolBarView::Decoded> toolBarRestored_;
    QuickTable* activeQuickTable_ = nullptr;
    QMenu* tableMenu_ = nullptr;
    QMenu* groupByMenu_ = nullptr;
    bool menuIsSet_ = false;
    std::optional<QString> groupedByString_;

    std::map<std::string, SelectorObjects> algorithmNameByExchangeObjects_;
    std::map<std::string, SelectorObjects> algorithmNameByExchangeObjectsTemp_;
    std::vector<std::string> algorithmNames_;
    std::string selectedAlgoName_;
    std::vector<AlgorithmTimeRange> timeRanges_;
    AlgorithmTimeRange selectedTimeRange_ = AlgorithmTimeRange::intraday();
    std::optional<SymbolID> tempSelectedSymbolID_;
    bool algorithmSubscribed_ = false;
    gainersLosersRows::Infos shownLeft_;
    gainersLosersRows::Infos shownRight_;

    std::shared_ptr<Feed> feed_;
    std::shared_ptr<Receiver> receiver_;
    std::vector<ObserverRegistration> observers_;
};

} // namespace quantelo

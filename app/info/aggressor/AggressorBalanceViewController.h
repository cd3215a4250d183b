#pragma once

// The aggressor balance panel: for one instrument and a day or a range, what
// each broker (a trade source of the instrument's quote route) bought and
// sold, as a table, bar gauges and a quantity-time chart in an accordion.
// The figures (AggressorCalculation) come from the period's trade ticks and
// then from the live trades; a 2 s timer redraws the three sections while
// the panel is visible and live trades came. The checked brokers, the period
// and the accordion's layout are saved with the panel.
//
// Threads: history results on the library's history queue, live trades on
// the panel's "AggressorQueue" (handed over by the quote store's callback on
// "trade_queue"), everything else on the main thread.

#include "controls/pickers/DatePeriodControl.h"
#include "info/aggressor/AggressorCalculation.h"
#include "lookup/SelectInstrumentView.h"
#include "workspace/panel/BaseViewController.h"

#include <QDateTime>
#include <QPointer>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QTimer;

namespace quantelo {

class AccordeonItemViewController;
class AccordionViewController;
class AggressorChartViewController;
class AggressorDataViewController;
class AggressorDiagramsViewController;
class EmptyContentView;
class PanelRegistry;
class SerialQueue;
class ToolBarView;

class AggressorBalanceViewController : public BaseViewController,
                                       public SelectInstrumentViewDelegate,
                                       public DatePeriodControlDelegate {
public:
    QUANTELO_PROPERTY_HOLDER(AggressorBalanceViewController)

    static constexpr const char* kRegistryName = "AggressorBalanceViewController";
    static constexpr const char* kIdentifier = "panel.aggressorBalance";
    static constexpr std::chrono::milliseconds kRefreshInterval{2000};

    explicit AggressorBalanceViewController(const PanelContext& context, QWidget* parent = nullptr);
    ~AggressorBalanceViewController() override;
    double widthShortOfWholeTexts() override;

    // Fills the registry's "AggressorBalanceViewController" slot.
    static bool registerIn(PanelRegistry& registry);

    // ---- Views
    ToolBarView* toolBar() const { return toolBar_; }
    QPointer<SelectInstrumentView> instrumentView;
    DatePeriodControl* datePeriodControl = nullptr;
    AccordionViewController* accordionViewController() const { return accordion_; }
    EmptyContentView* emptyContentView() const { return emptyContentView_; }
    QWidget* containerView() const { return containerView_; }
    AggressorDataViewController* aggressorDataViewController() const { return data_; }
    AggressorDiagramsViewController* aggressorDiagramsViewController() const { return diagrams_; }
    AggressorChartViewController* aggressorChartViewController() const { return chart_; }
    AccordeonItemViewController* chartItem() const { return chartItem_; }
    QAction* totalItem() const { return totalItem_; }
    QMenu* contextMenu() const { return contextMenu_; }
    QTimer* refreshTimer() const { return timer_; }

    // ---- State
    const std::shared_ptr<AggressorCalculation>& calculation() const { return calculation_; }
    SymbolPtr currentSymbol;
    QDateTime fromDate = QDateTime::currentDateTime();
    QDateTime toDate = QDateTime::currentDateTime();
    bool tradeTypePropertiesWasChanged = false;
    // History requests made (tests count the reloads).
    int historyRequests() const { return historyRequests_; }

    // ---- Operations
    // A load of the period's trade ticks of the symbol (the loading state
    // until it answers).
    void requestHistory(const SymbolPtr& symbol, const std::optional<QDateTime>& from,
                        const std::optional<QDateTime>& to);
    void selectSymbol(const SymbolPtr& symbol);
    void dateRangeChanged(const QDateTime& from, const QDateTime& to);
    void sessionUpdate();
    void productStatusUpdate(const Notification& notification);
    // One tick of the refresh timer: the sections again when live trades came.
    void refreshTick();
    // The sections after a counted load (the data state shown).
    void refreshAfterLoad();
    // The sections after a check changed.
    void brokerChecksChanged();
    void showHideTotal();
    void setShowTotals(bool show);
    void updateChartItemTitle();
    void updatePanelName(const SymbolPtr& symbol);
    void showDataState(bool hasData);
    void applyThemeColors();
    // The trading day's start of the symbol's session; 0 without one.
    std::int64_t currentTradingDayStart(const SymbolPtr& symbol) const;

    // ---- Base panel
    void encode(nlohmann::ordered_json& object) override;
    void initFromDecoder(const nlohmann::json& object) override;
    void updateAfterReconnect() override;
    void updateSymbolSelector(const SymbolID& symbolID) override;
    void showInstrumentLookup() override;
    void showSearch() override;
    // The table's sorting and totals, the toolbar, the four trade types, then
    // the data table's colours.
    DynPropertyList getProperties() override;
    void propertiesDidChange() override;

    // SelectInstrumentViewDelegate
    void instrumentSelected(const std::shared_ptr<const SymbolInfo>& symbol) override;
    // DatePeriodControlDelegate
    void datePeriodChanged(DatePeriodControl& control, const QDateTime& from, const QDateTime& to) override;

protected:
    void viewDidLoad() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class Feed;

    void setupContent();
    void startRefreshTimer();
    void stopRefreshTimer();
    void subscribeTrades(const SymbolPtr& symbol);
    void unsubscribeTrades();
    void textDidChange(const QString& text);

    std::shared_ptr<AggressorCalculation> calculation_;
    std::shared_ptr<SerialQueue> aggressorQueue_;
    std::shared_ptr<Feed> feed_;

    ToolBarView* toolBar_ = nullptr;
    QWidget* containerView_ = nullptr;
    EmptyContentView* emptyContentView_ = nullptr;
    AccordionViewController* accordion_ = nullptr;
    std::unique_ptr<AccordionViewController> restoredAccordion_;
    std::unique_ptr<DatePeriodControl> datePeriodControlTemp_;
    AggressorDataViewController* data_ = nullptr;
    AggressorDiagramsViewController* diagrams_ = nullptr;
    AggressorChartViewController* chart_ = nullptr;
    AccordeonItemViewController* chartItem_ = nullptr;
    QTimer* timer_ = nullptr;
    QAction* totalItem_ = nullptr;
    QMenu* contextMenu_ = nullptr;
    std::optional<SymbolID> subscribedSymbol_;
    int historyRequests_ = 0;
    std::vector<ObserverRegistration> observers_;
};

} // namespace quantelo

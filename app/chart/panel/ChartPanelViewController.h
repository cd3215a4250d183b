#pragma once

// The chart panel: one chart of one instrument and one account in a
// workspace panel, with a toolbar of the instrument and account selectors,
// the aggregation pop-up (the time selector), the drawing-style and Renko
// period pop-ups and the mode buttons. Its aggregation becomes the chart's
// time frame; a lost connection pauses the chart until the next transfer;
// its state is saved with the workspace ("ChartPanelViewController").
//
// Every change of the chart's model goes through runModelCommand. Main
// thread only; the quote callbacks hop to the main queue.

#include "chart/core/ChartDrawingType.h"
#include "chart/core/ModelDataType.h"
#include "chart/core/PeriodDesc.h"
#include "chart/panel/ChartAggregationsManager.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartDelegate.h"
#include "chart/view/ChartWindowEncoder.h"
#include "controls/datasource/DataSourceParentViewDelegate.h"
#include "lookup/SelectAccountView.h"
#include "lookup/SelectInstrumentView.h"
#include "platform/mvc/MVCModelDelegate.h"
#include "theme/KXColor.h"
#include "workspace/panel/BaseViewController.h"

#include <nlohmann/json.hpp>

#include <QPointer>
#include <QRectF>

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QBoxLayout;

namespace quantelo {

struct PositionOrderPlan;

class Chart;
class ChartPanelCommands;
class ChartTradingController;
class ColoredStackView;
class OverflowRow;
class MarketOperationsBuilder;
class MouseTradingWidget;
class TradeColumnHolder;
class NotLiveBanner;
class TradingMessageLine;
class KXPopUpButton;
class PanelRegistry;
class PropertyManager;
class QLButton;
class SettablePopupButton;
struct ChartServices;

// What the panel takes besides its context: the shared aggregations list and
// the seams where the aggregation settings pop-up and the trading controller
// plug in. Empty members: no listed aggregation, no pop-up, no trading.
struct ChartPanelServices {
    // The aggregations the time selector offers, in order.
    std::function<ChartAggregationList()> aggregations;
    // Opens the aggregation settings pop-up under the time selector; the
    // pop-up hands an edited aggregation back through aggregationChosen().
    std::function<void(class ChartPanelViewController& panel, QWidget& anchor)> openAggregationSettings;
    // Opens the editor of the shared aggregations list (modal); it answers
    // through aggregationsEditorClosed(). Empty: the entry does nothing.
    std::function<void(class ChartPanelViewController& panel)> openAggregationsEditor;
    // The chart of the panel (tests hand a chart that records its loads).
    std::function<std::unique_ptr<Chart>(ChartServices services, QWidget* parent)> makeChart;
    // One entry of the style menu: its title and icon, running `action` when
    // triggered, owned by `parent`. Empty: plain titled entries.
    std::function<QAction*(ChartDrawingType style, QObject* parent, std::function<void()> action)>
        makeDrawingTypeItem;
    // Opens the indicator lookup for the chart (modal); empty: the real
    // lookup (tests record the call instead).
    std::function<void(Chart& chart, PropertyManager* manager, const std::vector<std::string>& forbidden,
                       QWidget* parent)>
        openIndicatorLookup;
};

class ChartPanelViewController : public BaseViewController,
                                 public ChartDelegate,
                                 public IQuoteListener,
                                 public MVCModelDelegate<ModelDataType>,
                                 public DataSourceParentViewDelegate,
                                 public SelectAccountViewDelegate,
                                 public SelectInstrumentViewDelegate {
    Q_OBJECT
public:
    static constexpr const char* kRegistryName = "ChartPanelViewController";

    explicit ChartPanelViewController(const PanelContext& context, ChartPanelServices services = {},
                                      QWidget* parent = nullptr);
    ~ChartPanelViewController() override;

    // ---- Fields
    std::unique_ptr<Chart> chart;
    QPointer<ColoredStackView> toolbarStack;
    QPointer<QWidget> contentStackView;
    QPointer<SelectInstrumentView> selectInstrumentView;
    QPointer<SelectAccountView> selectAccountView;
    QString chartTitle;
    std::string identifierString = "panel.chart";
    QPointer<KXPopUpButton> periodTypeButton;
    QPointer<KXPopUpButton> drawingTypeButton;
    QPointer<QLButton> drawingToolbarButton;
    QPointer<QLButton> addIndicatorButton;
    QPointer<QLButton> mouseTradingButton_;
    QPointer<QLButton> oeTradingButton;
    QPointer<SettablePopupButton> timeSelector;
    // Always of a kind the broker allows.
    std::shared_ptr<ChartAggregation> currentAggregation = ChartAggregation::brokerDefault();
    PeriodDesc periodDescription;
    // Older layout: indicator and drawing records per panel, applied after
    // the windows (kept as they were read).
    std::vector<nlohmann::ordered_json> indicatorList;
    std::optional<std::map<int, std::vector<nlohmann::ordered_json>>> drawingsInSubWindows;
    std::int64_t oldChartId = 0;
    std::optional<std::map<int, bool>> scaleInSubWindows;
    std::vector<ChartWindowEncoder> windowEncoders;
    bool snapToCandle = true;
    std::optional<nlohmann::ordered_json> newToolRenderer;
    std::optional<nlohmann::ordered_json> toolBarRenderer;
    QRectF infoWindowRectangle;
    std::optional<std::int64_t> infoWindowDocked;
    std::int64_t period = 5;
    bool hideDataSourceWidget = true;
    QAction* toolBarItem = nullptr;
    // The shared aggregations the time selector lists (position p + 1).
    ChartAggregationList listedAggregations;
    // The style menu's entries, in its order, when the services make them.
    std::vector<QPointer<QAction>> drawingTypeItems;

    const ChartPanelServices& services() const { return services_; }

    // ---- State
    QUANTELO_PROPERTY_HOLDER(ChartPanelViewController)
    void encode(nlohmann::ordered_json& object) override;
    // Each pane's drawings as a list of `lists`, each drawing's record made
    // as the file is written.
    nlohmann::ordered_json encodedForFile(std::vector<PanelFileList>& lists) override;
    // Base keys, then the panel's; throws (nlohmann::json::exception) on a
    // missing "chartId", "currentAggregation" or "snapToCandle" or a value of
    // the wrong type. A number that no integer of its key holds (1e300, a
    // fraction) reads as the key's default: "chartId" 0, "period" 5, the
    // periods of "periodDesc" theirs, "infoWindowDocked" none, and an
    // aggregation whose size is such a number a fresh chart's.
    void initFromDecoder(const nlohmann::json& object) override;
    // The same for a document read by readPanelText: the panes' drawings
    // come from what `drawings` read meanwhile.
    void initFromDecoder(const nlohmann::json& object, ToolRecordsReadAhead* drawings);
    // The panes' indicators and drawings the last decoding left out ("pane
    // 1: drawing 3").
    std::vector<std::string> undecodedRecords() const override { return undecodedRecords_; }
    // The panes' records of "windowEncoders" as the panel restores them, each
    // with its drawings (those `readAhead` read from it taken from there).
    // Throws as ChartWindowEncoder::fromJson.
    static std::vector<ChartWindowEncoder> decodedWindowEncoders(const nlohmann::json& records,
                                                                 ToolRecordsReadAhead* readAhead = nullptr);
    // A panel file's text read as the workspace store reads it (nothing for
    // a text it refuses), but each pane's drawing records ("windowEncoders",
    // any pane, "toolViews", any record) decoded by `drawings` as soon as
    // each is read, so that a file of many drawings is not first built whole.
    static std::optional<nlohmann::json> readPanelText(std::string_view text, ToolRecordsReadAhead& drawings);

    // The bar aggregation kinds the branding offers (all three when it names none).
    static std::vector<ChartAggregationType> allowedAggregationTypes();

    // ---- Model commands: the one way the panel changes the chart's model;
    // dropped while another command runs, nothing without chart.
    void runModelCommand(ModelDataType type, const std::any& value);
    // A position tool's button: the order entry panel, filled with the
    // planned order, opens in a window of its own; nothing is sent.
    void openPlannedOrderEntry(const PositionOrderPlan& plan);

    // ---- Time frame and menus
    // The chart's time frame of an aggregation.
    static TimeFrameInfo timeFrameFor(const ChartAggregation& aggregation, const SymbolID& symbolID,
                                      QuoteBarType historyType, std::int64_t spreadPlanID);
    void applyAggregation();
    void rebuildDrawingTypeMenu();
    void rebuildPeriodMenu();
    void rebuildDataTypeMenu() {}
    void applyDrawingType(ChartDrawingType style);
    void chartModelItemChanged(const MVCModelItemBase<ModelDataType>& item);

    // ---- Commands
    // Refills the time selector: its title (position 0, the current
    // aggregation's name, not listed), the shared aggregations of the kinds
    // the broker allows, a separator and the list's editor.
    void fillTimeSelector();
    // The time selector's entry at the position: p >= 1 chooses shared
    // aggregation p - 1, the last one opens the editor; others nothing.
    void aggregationItemSelected(int position);
    // The position of the editor's entry in the time selector.
    int timeSelectorEditPosition() const;
    // The editor of the shared aggregations (the services' seam).
    void showAggregationSettingsController();
    // The editor closed: its chosen aggregation (none, or one of a kind the
    // broker forbids: the current one stays) is applied.
    void aggregationsEditorClosed(const ChartAggregation* chosen);
    // The settings button of the time selector: the pop-up seam.
    void aggregationSettingBtnAction();
    // An aggregation chosen in the pop-up, the list, by a period key (or in
    // code): applied unless the broker forbids its kind, which changes
    // nothing.
    void aggregationChosen(const ChartAggregation& aggregation);
    // The Renko base period at the index of the period pop-up.
    void periodTypeSelectItem(int index);
    void setToolbarVisible(bool visible);
    // The add-indicator button: the indicator lookup over the chart, without
    // the indicators the branding forbids.
    void addIndicatorAction();

    // ---- Subscriptions and delegates
    void applySymbol(const SymbolPtr& symbol);
    void updatePanelName(const SymbolPtr& symbol);
    void updateAccountSelectorEnabled();
    void applyAccount(const AccountPtr& account);

    // ---- Connection
    void reloadAfterTransfer();
    void suspendAfterConnectionLoss();
    void updateDataSourceWidget();
    void applyColorTheme();
    // The zone times are shown in changed.
    void timeZoneChanged();
    // A panel's docking started or ended: the chart ignores the pointer
    // meanwhile.
    void dockingStateChanged();
    // The toolbar's pop-ups and mode buttons in the theme's colours and
    // images (part of applyColorTheme).
    void applyToolbarControlsLook();

    // ---- ChartDelegate
    Chart* delegateChart() override { return chart.get(); }
    QAbstractButton* mouseTradingButton() override;
    // On the panel's message line.
    bool tellTradeRefusal(const std::string& text) override;
    // The panel's properties window.
    void showChartProperties() override { showSettingsAction(nullptr); }
    void showChartSettings() override { showChartProperties(); }

    // ---- MVCModelDelegate
    void modelItemDidChange(const MVCModelItemBase<ModelDataType>& item) override {
        chartModelItemChanged(item);
    }

    // ---- IQuoteListener (quote store's queue)
    void dataSourceQuoteUpdated(const QuoteSnapshot& quote) override;
    void dataSourceTradeUpdated(const QuoteSnapshot& quote) override;

    // ---- DataSourceParentViewDelegate
    std::optional<SymbolID> currentSymbolID() const override { return selectedSymbolID(); }
    std::shared_ptr<IQuoteListener> dataSourceQuoteListener() override { return panelQuoteListener(); }

    // ---- SelectAccountViewDelegate
    void accountSelected(const std::shared_ptr<const Account>& account, bool flag) override;
    void accountsSelected(const std::optional<std::vector<std::int64_t>>&) override {}

    // ---- SelectInstrumentViewDelegate
    void instrumentSelected(const std::shared_ptr<const SymbolInfo>& symbol) override;

    void updateSymbolSelector(const SymbolID& symbolID) override;
    void accountLinkChanged() override;
    void updateAfterReconnect() override;
    // The base's moves, then the data-source widget's subscription follows
    // the panel's instrument (a hidden widget gives its set up) and the
    // account selector's linked-workspace rule is applied again.
    void resubscribe(const std::optional<SymbolID>& newID, const std::optional<SymbolID>& oldID) override;

    // ---- Commands, hot keys, the context menu and the modifier keys
    // (ChartPanelCommands); made with the panel.
    QPointer<ChartPanelCommands> commands;
    bool performHotKeyAction(HotKeyAction action, std::optional<std::int64_t> value) override;
    std::unique_ptr<QMenu> chartContextMenu() override;
    void showInstrumentLookup() override;
    // A restore of stored settings is one batch of the chart: one reload at
    // its end (nothing without a chart).
    void propertiesWillLoad() override;
    void propertiesDidLoad() override;

    // ---- Settings window
    // The chart's background as the panel's settings hold it; none until set
    // (the chart keeps its theme colour).
    std::optional<KXColor> backgroundColor;
    // The trading controller's own settings rows for a group; empty: none
    // (the controller's rows join the list after the panel's own).
    std::function<DynPropertyList(EPropertyGroupID group)> orderEntryProperties;
    // The panel's six entries (five without a chart order entry), then the
    // order entry's rows and the chart's. Built anew at each call.
    DynPropertyList getProperties() override;
    // The aggregation tab first.
    std::optional<GroupPriorities> groupPriorities() const override;
    // The settings window on the group's tab (the first tab when the group
    // has none).
    void showChartPropertiesGroup(EPropertyGroupID group) override;
    // The settings' change actions.
    void applyBackgroundColor(const KXColor& color);
    void setDrawingToolbarVisible(bool visible);
    void setOrderEntryVisible(bool visible);
    // ---- Trading modes: the chart order entry beside the chart and mouse
    // trading on it, following the panel's instrument and account. Nothing
    // here sends an order.
    // The order entry column, made once by the set-up and only hidden or
    // shown after.
    QPointer<ChartTradingController> tradingController;
    // Holds the column: the column scrolls where the window is lower than it,
    // and the window keeps the size the user gave it.
    QPointer<TradeColumnHolder> tradeColumnHolder;
    // The mouse-trading notice over the chart, shown or put away.
    QPointer<QWidget> mouseTradingNotice;
    // Under the chart: what the platform answered against the column's and
    // the chart's requests (a refused order, cancel or change) and why a
    // press placed nothing, as the SuperDOM's line tells it.
    QPointer<TradingMessageLine> messageLine;
    // Under the toolbar while what the chart shows and trades on is not live.
    NotLiveBanner* notLiveBanner = nullptr;
    // The order every trading view of the panel edits; none before the set-up.
    std::shared_ptr<MarketOperationsBuilder> tradingBuilder() const;
    void createTradingController();
    // The order entry button: the column shows while it is on.
    void oeTradingButtonAction(bool on);
    // The mouse trading button, and the hot key's switch.
    void mouseTradingButtonAction(bool on);
    void mouseTradingSwitch();
    void setMouseTrading(bool on);
    // The modifier keys changed: Control is the drawing tools'
    // multi-selection, held Meta trades with the mouse while the button is
    // off (Meta is Command where the key maps say so; never Control, so a
    // click meant for tools never trades).
    void flagsChanged(Qt::KeyboardModifiers modifiers) override;
    // The focus left the panel or the application went inactive: a held
    // Meta's trading ends (its release would be missed).
    void endHeldKeyTrading();
    // Ends a drawing being made (a click meant for trading never becomes a
    // point) and lets the chart look at the pointer again.
    void afterTradingModeChange();
    void showMouseTradingNotice();
    void showMouseTradingWidget();
    // The mouse-trading bar and its notice go with the switch (the notice
    // hidden, shown again when the switch comes on).
    void removeMouseTradingWidgets();
    void removeMouseTradingNotice();
    std::vector<MouseTradingWidget*> mouseTradingWidgets() const;
    // The order takes the panel's instrument and account, starts again
    // (price, quantity, stops) and every trading view follows.
    void rebindTradingBuilder();
    // The quantity of the account's open positions in the instrument becomes
    // the order's quantity.
    void setQtyToOpenedPositions();

    // The chart follows the panel's attached state.
    void setIsAttached(bool attached) override;

protected:
    void viewDidLoad() override;
    // The first showing releases a held history.
    void showEvent(QShowEvent* event) override;
    // A key pressed over the toolbar (a key the chart took never comes here)
    // is handed to the chart as well.
    void keyPressEvent(QKeyEvent* event) override;
    // The chart's new width, or the trade column shown, hidden or moved
    // beside it, moves the mouse-trading notice clear of the column.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<std::string> undecodedRecords_;
    // The shown mouse-trading notice 30 below the chart's top, against its
    // trailing edge, clear of the trade column.
    void placeMouseTradingNotice();
    void createChart();
    void addToolbarView(QWidget* view, int width, int height, bool trailing = false);
    void observeNotifications();
    ChartServices makeChartServices() const;
    // encode(); with `lists`, as encodedForFile.
    void encodeInto(nlohmann::ordered_json& object, std::vector<PanelFileList>* lists);
    void writeRestoredFields(nlohmann::ordered_json& object, std::vector<PanelFileList>* lists) const;
    // The panes' list: each pane's record, its drawings made now or (with
    // `lists`) as the file is written.
    nlohmann::ordered_json encodedPanes(std::vector<PanelFileList>* lists) const;
    // The toolbar buttons the commands answer.
    void connectCommands();

    ChartPanelServices services_;
    // The trading modes' hook-ups (key filter, focus and application state).
    void setUpTradingModes();
    OverflowRow* leadingToolbar_ = nullptr;
    QBoxLayout* trailingToolbar_ = nullptr;
    std::vector<ObserverRegistration> observers_;
    // Set while the panel fills its own pop-ups (their change signals are
    // not the user's).
    bool fillingMenus_ = false;
    bool loaded_ = false;
};

// Fills the registry's slot "ChartPanelViewController": panels read from
// their state and take the given services; without `aggregations` the
// shared list is the registry's own aggregations manager, read at the first
// panel.
bool registerChartPanel(PanelRegistry& registry, ChartPanelServices services = {});

} // namespace quantelo

#pragma once

// moc does not read the enumerations' concepts.
#ifndef Q_MOC_RUN
#include "protocol/KXPanelId.h"
#endif
#include "platform/NotificationCenter.h"
#include "properties/model/IProperty.h"
#include "protocol/SymbolID.h"
#include "trading/form/MainDynBuilder.h"
#include "trading/form/MainDynBuilderDelegate.h"
#include "workspace/PanelContext.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMenu;
class QVBoxLayout;

namespace quantelo {

class MarketOperationsBuilder;
class QLButton;
class QLTradeButton;

// The trade column a chart panel shows beside its chart: the order rows of
// quantity, validity, leverage, product type and the protective orders over
// the panel's order, six trade buttons in a sell and a buy group and five hot
// buttons (close, reverse, cancel buy, cancel sell, cancel all). The host puts
// its account and instrument into the order and tells the column to follow.
// Each trade button is disabled, with the reason as its tool tip, while the
// order may not be placed; a hot button is enabled while it has something to
// act on. This form sends nothing: its buttons are not wired to the trading
// operations yet. Which buttons show and whether the rows include the
// protective orders is chosen in the column's context menu or in the host's
// settings rows (`buildProperties`); both act at once and the column stores
// nothing itself. Main thread only.
class ChartTradingController : public QWidget, public IProperty {
    Q_OBJECT
public:
    // The trade buttons in the order of their error texts.
    enum TradeButton { addBid, buyAsk, buyMarket, sellMarket, sellBid, addAsk };
    static constexpr int tradeButtonCount = 6;
    static constexpr int panelWidth = 145;

    // A column over the builder, reporting operations started from the chart
    // under `outPanelID` and from its own buttons under `innerPanelID`.
    static std::unique_ptr<ChartTradingController>
    makeController(const PanelContext& context, std::shared_ptr<MarketOperationsBuilder> builder,
                   KXPanelId outPanelID, KXPanelId innerPanelID, QWidget* parent = nullptr);
    ~ChartTradingController() override;

    QLTradeButton* addBidButton = nullptr;
    QLTradeButton* buyAskButton = nullptr;
    QLTradeButton* buyMarketButton = nullptr;
    QLTradeButton* sellMarketButton = nullptr;
    QLTradeButton* sellBidButton = nullptr;
    QLTradeButton* addAskButton = nullptr;
    QLButton* closeButton = nullptr;
    QLButton* reverseButton = nullptr;
    QLButton* cancelBuyButton = nullptr;
    QLButton* cancelSellButton = nullptr;
    QLButton* cancelAllButton = nullptr;
    // The rows of the latest rebuild, and the views made of them.
    MainDynBuilder::RowDictionary dynProperties;
    std::vector<QWidget*> labelWIthStackViews;
    std::optional<SymbolID> subscribedSymbolID;
    // The rows show no captions.
    bool hiddenTitles = true;
    KXPanelId outPanelID = KXPanelId::desktop_ChartVisual;
    KXPanelId innerPanelID = KXPanelId::desktop_Chart_OE;
    ValidationLevel lastErrorLevel = ValidationLevel::level0;
    QWidget* dynPropertyContainer = nullptr;
    // The spacers above and between the two trade groups.
    QWidget* firstEmptyView = nullptr;
    QWidget* secondEmptyView = nullptr;

    const std::shared_ptr<MainDynBuilder>& dpBuilder() const { return dpBuilder_; }
    const std::shared_ptr<MarketOperationsBuilder>& builder() const;
    // The current error text of a trade button; none while it is enabled.
    const std::optional<std::string>& tradeButtonError(TradeButton button) const {
        return errors_[static_cast<std::size_t>(button)];
    }
    QLTradeButton* tradeButton(TradeButton button) const;

    // The order rows again from the order; the quotes follow its instrument.
    void rebuildOrderEntryViews();
    // Enables each hot button while it has a position or order to act on and
    // the account may.
    void validateHotButtons();
    // The trade buttons' error texts for the order, checked to the level.
    void updateTradeButtonErrors(ValidationLevel level);
    // Places the rows and the buttons in the column; the trade groups change
    // places under the settings' reversed button order.
    void layoutPanel();
    // Both spacers of the trade groups go while buy at ask, buy at market and
    // buy at bid are all hidden (by the user or the branding).
    void updateSpacers();
    void changeColorTheme();
    // A quote of the instrument: followed prices and the errors again.
    void quoteArrived();

    // The column's context menu: the protective orders, the three trade
    // pairs and the five hot buttons, each checked while shown.
    QMenu* contextMenu = nullptr;
    void buildContextMenu();
    // The settings rows of the same choices, in `group`; made rows apply
    // their value at once.
    DynPropertyList buildProperties(EPropertyGroupID group);
    // The stop-loss and take-profit rows shown or not; off clears them from
    // the order.
    void setShowClosingOrders(bool on);
    // Shown by its own flag and not forbidden by the branding.
    static bool isButtonShown(const QLButton* button);

    // IProperty: the rows of the chart order entry group.
    std::string_view holderClassName() const override { return "ChartTradingController"; }
    DynPropertyList getProperties() override { return buildProperties(EPropertyGroupID::chartOrderEntry); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class Relay;
    class Listener;

    ChartTradingController(const PanelContext& context, std::shared_ptr<MarketOperationsBuilder> builder,
                           KXPanelId outPanelID, KXPanelId innerPanelID, QWidget* parent);
    void setError(TradeButton button, std::optional<std::string> text);
    void setAllErrors(const std::optional<std::string>& text);
    void subscribe(const SymbolID& symbolID);
    void unsubscribe(const SymbolID& symbolID);
    void startObserving();

    PanelContext context_;
    std::shared_ptr<Relay> relay_;
    std::shared_ptr<Listener> listener_;
    std::shared_ptr<MainDynBuilder> dpBuilder_;
    std::array<std::optional<std::string>, tradeButtonCount> errors_;
    QVBoxLayout* containerStack_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    std::vector<ObserverRegistration> observers_;
    bool quotesOn_ = false;
};

} // namespace quantelo

#pragma once

#include "foundation/dates/DateUtils.h"
#include "protocol/OrderEnums.h"
#include "protocol/PositionEnums.h"
#include "session/stores/ValuationSources.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {

struct Account;
struct AlortModel;
class AccountMessage;
class AccountOperationMessage;
class AlortMessage;
class AlgorithmAvailableMessage;
class AlgorithmGainersLosersMessage;
class AlgorithmHeatmapMessage;
class AlgorithmHighLowMessage;
class AlgorithmHistoricalGainersLosersMessage;
class AlgorithmMarketConsensusMessage;
class AlgorithmMostTradedMessage;
class AlgorithmTopVolumeMessage;
class AssetTypeMessage;
class BrokerMessageCounterMessage;
class BrokerMessageHistoryResponseMessage;
class ChatMessage;
class CloseAccountResponseMessage;
class CommissionPlanMessage;
class CrossRatePlanMessage;
class CustodialPlanMessage;
class FundingRateMarkupPlanMessage;
class InterestsOnBalancePlanMessage;
class CustomListMessage;
class ExternalLinkMessage;
class ExternalLinkRemoveMessage;
class DataCache;
class Order;
class Position;
class Decimal;
class InstrumentMessage;
class MamGroupMessage;
class MarginCallMessage;
class OrderMessage;
class PammAccountStatusMessage;
class PositionMessage;
class RejectMessage;
class SnapshotBox;
class ReportTableMessage;
class FileMessage;
class IPOsMessage;
class CancelTradingSignalMessage;
class SeenTradingSignalMessage;
class SubscriptionStrategyMessage;
class TradingSignalMessage;
class TradingStrategyMessage;
class TradingSystemRemoveMessage;
class RiskPlanMessage;
class RiskWarnMessage;
class RouteMessage;
class RuleMessage;
class SnapshotMessage;
class SpreadPlanMessage;
class TradeInstrumentMessage;
class TradeMessage;
class TradeSessionMessage;
class TradeSessionStatusMessage;
class TradeSessionSwitchMessage;
class UserGroupMessage;
class YTMMessage;
class ProductMessage;
class ProductSubscriptionManagementResponseMessage;
class CancelPortfolioModelMessage;
class PortfolioInsvestorMessage;
class PortfolioModelMessage;
class PortfolioModelSubscribeMessage;
class PortfolioRealtimeStatisticsMessage;
class PortfolioStatisticsResponseMessage;
class PortfolioSystemMessage;

// An entry of the event log as the session makes it.
struct SessionEvent {
    // Raw event types the session uses.
    static constexpr std::int8_t kSystem = 16;
    static constexpr std::int8_t kSystemUrgent = 18;

    std::int8_t eventType = kSystem;
    std::string title;
    std::string information;
    Date date{};
};

// The stores that the session hands server messages to. Every call comes on
// "trade_queue". Each store writes the cache it was made with (the setup cache
// of the logon) until the transfer has been applied.
class ISymbolBox {
public:
    virtual ~ISymbolBox() = default;
    virtual void applyRoute(const std::shared_ptr<const RouteMessage>& message) = 0;
    virtual void applyInstrument(const std::shared_ptr<const InstrumentMessage>& message,
                                 bool finishLoading) = 0;
    // Builds the symbols of every instrument of the transfer, then calls
    // `then` on "trade_queue" once they are all published (later, or before
    // returning).
    virtual void finishInstrumentTransfer(std::function<void()> then) = 0;
    virtual void indexRoutesByInfoRoute() = 0;
};

class IQuoteSubscriptions {
public:
    virtual ~IQuoteSubscriptions() = default;
    // Sends every held quote subscription again.
    virtual void sendSubscriptionsAsync() = 0;
};

class IAccountBox {
public:
    virtual ~IAccountBox() = default;
    // Applies the message to its account (made when new) and answers the
    // account as published. During the transfer the session hands every
    // account message here when the transfer ends; after it, only those of
    // accounts the cache holds.
    virtual std::shared_ptr<const Account>
    applyAccountMessage(const std::shared_ptr<const AccountMessage>& message) = 0;
    virtual void applyPammStatusMessage(const std::shared_ptr<const PammAccountStatusMessage>& message) = 0;
    // The start capital of every fund investment, from the stored fund statuses.
    virtual void updateFundStartCapital() = 0;
    virtual void applyMamGroupMessage(const std::shared_ptr<const MamGroupMessage>& message) = 0;
    // After the transfer's accounts, fund statuses and groups: chooses the
    // main account and the default account that does not invest in a
    // portfolio, and computes the fund start capital.
    virtual void finishTransfer() {}
    // The accounts of a transfer, in order; as applyAccountMessage of each,
    // with the work that looks at all accounts done once at the end.
    virtual void applyAccounts(const std::vector<std::shared_ptr<const AccountMessage>>& messages) {
        for (const auto& message : messages) {
            applyAccountMessage(message);
        }
    }
    // An asset (currency, shares...), applied as it arrives, during the
    // transfer and after it.
    virtual void applyAssetTypeMessage(const std::shared_ptr<const AssetTypeMessage>& message) = 0;
    // Applied as they arrive, during the transfer and after it.
    virtual void applyUserGroupMessage(const std::shared_ptr<const UserGroupMessage>& message) {
        (void)message;
    }
    virtual void
    applyInterestPlanMessage(const std::shared_ptr<const InterestsOnBalancePlanMessage>& message) {
        (void)message;
    }
    // A movement of money on an account, announced (not stored).
    virtual void applyAccountOperationMessage(const std::shared_ptr<const AccountOperationMessage>& message) {
        (void)message;
    }
    // The answer to a request to close an account, stored by user and announced.
    virtual void
    applyCloseAccountResponse(const std::shared_ptr<const CloseAccountResponseMessage>& message) {
        (void)message;
    }
};

class IPositionBox {
public:
    virtual ~IPositionBox() = default;
    virtual void applyPositionMessage(const std::shared_ptr<const PositionMessage>& message, bool notify) = 0;
    virtual void removePosition(std::int64_t positionID) = 0;
};

class IOrderBox {
public:
    virtual ~IOrderBox() = default;
    virtual void applyOrderMessage(const std::shared_ptr<const OrderMessage>& message, bool notify) = 0;
    virtual void applyOperationUpdate(const std::shared_ptr<const OrderMessage>& message) = 0;
    virtual void applyTradeMessage(const std::shared_ptr<const TradeMessage>& message) = 0;
    // The order messages buffered during the initial transfer, applied not
    // live and without operation updates: first every message whose isOpen is
    // absent or true, then those with isOpen false, each in arrival order.
    virtual void flushBufferedOrders(const std::vector<std::shared_ptr<const OrderMessage>>& messages);
};

class IAlortBox {
public:
    virtual ~IAlortBox() = default;
    virtual void applyAlortMessage(const std::shared_ptr<const AlortMessage>& message, bool notify) = 0;
};

// The broker's fee plans, applied as they arrive, during the transfer and
// after it.
class ICommissionBox {
public:
    virtual ~ICommissionBox() = default;
    virtual void applyCommissionPlanMessage(const std::shared_ptr<const CommissionPlanMessage>& message) = 0;
    virtual void applyCustodialPlanMessage(const std::shared_ptr<const CustodialPlanMessage>& message) = 0;
    virtual void applyCrossRatePlanMessage(const std::shared_ptr<const CrossRatePlanMessage>& message) = 0;
    virtual void
    applyFundingRateMarkupPlanMessage(const std::shared_ptr<const FundingRateMarkupPlanMessage>& message) = 0;
};

class IEventLogBox {
public:
    virtual ~IEventLogBox() = default;
    virtual void addEvent(const SessionEvent& event, bool notify) = 0;
    virtual void addMarginCallEvent(const std::shared_ptr<const MarginCallMessage>& message) = 0;
    virtual void handleBusinessReject(const std::shared_ptr<const RejectMessage>& message) = 0;
    // A refusal of a trading action: a pop-up, never an entry of the list.
    virtual void addErrorEvent(const std::string& text) { (void)text; }
    // A request about an order (entry, modify, cancel) about to be sent.
    virtual void addOrderRequestEvent(const Order& order, OrderAction action) {
        (void)order;
        (void)action;
    }
    // A reported change of an order; previousAmount is its quantity before.
    virtual void addOrderStatusEvent(const Order& order, const Decimal& previousAmount) {
        (void)order;
        (void)previousAmount;
    }
    // A request about a position, and what the server reports back about one.
    virtual void addPositionRequestEvent(const Position& position, PositionAction action) {
        (void)position;
        (void)action;
    }
    virtual void addPositionAnswerEvent(const Position& position, PositionAction action) {
        (void)position;
        (void)action;
    }
    // An account the server stopped trading on after the transfer.
    virtual void addTradingDisabledEvent(const Account& account) { (void)account; }
    // A movement of money on an account, and the answer to a request to
    // close an account, before the account store takes them.
    virtual void addAccountOperationEvent(const AccountOperationMessage& message) { (void)message; }
    virtual void addCloseAccountEvent(const CloseAccountResponseMessage& message) { (void)message; }
    // A warning of a risk rule on an account.
    virtual void addRiskRuleWarningEvent(const RiskWarnMessage& message) { (void)message; }
    // What the server reported about a price alert (its event).
    virtual void addAlortEvent(const AlortModel& alort) { (void)alort; }
    // The answer to a product subscription request, after the product store
    // took it; answers of a request-history query do not come here.
    virtual void addProductSubscriptionEvent(const ProductSubscriptionManagementResponseMessage& message) {
        (void)message;
    }
};

class ITradeSessionBox {
public:
    virtual ~ITradeSessionBox() = default;
    virtual void applyTradeSession(const TradeSessionMessage& message) = 0;
    // `notify` is the session's finishLoading.
    virtual void applyTradeSessionStatus(const TradeSessionStatusMessage& message, bool notify) = 0;
    virtual void applyTradeInstrument(const TradeInstrumentMessage& message) = 0;
    virtual void applyTradeSessionSwitch(const TradeSessionSwitchMessage& message) = 0;
};

class ISnapshotBox {
public:
    virtual ~ISnapshotBox() = default;
    virtual void applyProperty(const std::string& name, const std::string& value) = 0;
    virtual void applySnapshot(const SnapshotMessage& message) = 0;
    // Answers whether the reject ended a pending snapshot request.
    virtual bool applyReject(const RejectMessage& reject) = 0;
    // The store the requests go through and the requests left are read
    // from; none for a set that takes no requests.
    virtual std::shared_ptr<SnapshotBox> box() const { return nullptr; }
};

// Applies a rule to the account of its owner id held in the cache, when the
// account's rule set knows the rule's name.
class IAccountRuleBox {
public:
    virtual ~IAccountRuleBox() = default;
    virtual void applyAccountRule(const RuleMessage& rule) = 0;
};

// The symbol store's handling of yields and custom lists.
class ISymbolListBox {
public:
    virtual ~ISymbolListBox() = default;
    virtual void applyYield(const YTMMessage& message) = 0;
    virtual void applyCustomList(const CustomListMessage& message) = 0;
};

// The risk and spread plans, applied as they arrive, during the transfer and
// after it.
class IRiskPlanBox {
public:
    virtual ~IRiskPlanBox() = default;
    virtual void applyRiskPlanMessage(const RiskPlanMessage& message) = 0;
};

class ISpreadPlanBox {
public:
    virtual ~ISpreadPlanBox() = default;
    virtual void handleSpreadPlan(const SpreadPlanMessage& message) = 0;
};

// The market-data products and the answers to the user's requests about them.
class IProductBox {
public:
    virtual ~IProductBox() = default;
    virtual void handleProduct(const std::shared_ptr<const ProductMessage>& message) = 0;
    virtual void handleSubscriptionResponse(
        const std::shared_ptr<const ProductSubscriptionManagementResponseMessage>& message) = 0;
};

// The broker's messages: live ones, the ids of the unread ones and the
// answer to a history request.
class INotificationBox {
public:
    virtual ~INotificationBox() = default;
    // `notify` is the session's finishLoading.
    virtual void processChatMessage(const ChatMessage& message, bool notify) = 0;
    virtual void processHistoryResponse(const BrokerMessageHistoryResponseMessage& message) = 0;
    virtual void processCounterMessage(const BrokerMessageCounterMessage& message) = 0;
};

// The broker's outside tools: link messages and their withdrawals.
class IExternalLinkBox {
public:
    virtual ~IExternalLinkBox() = default;
    virtual void processExternalLinkMessage(const std::shared_ptr<const ExternalLinkMessage>& message) = 0;
    virtual void
    processExternalLinkRemoveMessage(const std::shared_ptr<const ExternalLinkRemoveMessage>& message) = 0;
    // The initial transfer has ended: the tools' pages are read from now on.
    virtual void startYoutubeTimer() {}
};

// Model portfolios: systems, models, investors, live and requested statistics.
class IPortfolioBox {
public:
    virtual ~IPortfolioBox() = default;
    virtual void
    handleStatisticsResponse(const std::shared_ptr<const PortfolioStatisticsResponseMessage>& message) = 0;
    virtual void handlePortfolioSystem(const std::shared_ptr<const PortfolioSystemMessage>& message) = 0;
    virtual void handlePortfolioModel(const std::shared_ptr<const PortfolioModelMessage>& message) = 0;
    virtual void handlePortfolioInvestor(const std::shared_ptr<const PortfolioInsvestorMessage>& message) = 0;
    virtual void
    handleCancelPortfolioModel(const std::shared_ptr<const CancelPortfolioModelMessage>& message) = 0;
    virtual void
    handleRealtimeStatistics(const std::shared_ptr<const PortfolioRealtimeStatisticsMessage>& message) = 0;
    virtual void
    handlePortfolioModelSubscribe(const std::shared_ptr<const PortfolioModelSubscribeMessage>& message) = 0;
};

// The market scanners: the algorithms the server offers and their results,
// applied as they arrive, during the transfer and after it.
class IAlgorithmBox {
public:
    virtual ~IAlgorithmBox() = default;
    virtual void applyAlgorithmAvailable(const AlgorithmAvailableMessage& message) = 0;
    virtual void applyGainersLosers(const AlgorithmGainersLosersMessage& message) = 0;
    virtual void applyHighLow(const AlgorithmHighLowMessage& message) = 0;
    virtual void applyTopVolume(const AlgorithmTopVolumeMessage& message) = 0;
    virtual void applyMostTraded(const AlgorithmMostTradedMessage& message) = 0;
    virtual void applyHistoricalGainersLosers(const AlgorithmHistoricalGainersLosersMessage& message) = 0;
    virtual void applyMarketConsensus(const AlgorithmMarketConsensusMessage& message) = 0;
    virtual void applyHeatmap(const AlgorithmHeatmapMessage& message) = 0;
};

// The report requests: each part of a report's table, collected under its
// request number until the last one.
class IReportBox {
public:
    virtual ~IReportBox() = default;
    virtual void processReportTableMessage(const std::shared_ptr<const ReportTableMessage>& part) = 0;
};

// The IPO calendar requests: each reply to the completion of its request.
class IFundamentalBox {
public:
    virtual ~IFundamentalBox() = default;
    virtual void processIPOsMessage(const IPOsMessage& message) = 0;
};

// The file requests: each file message to the completion of its number.
class IFileBox {
public:
    virtual ~IFileBox() = default;
    virtual void processFileMessage(const std::shared_ptr<const FileMessage>& file) = 0;
};

// The trading ideas: strategies, their signals and what the user saw.
class ITradingIdeasBox {
public:
    virtual ~ITradingIdeasBox() = default;
    virtual void processTradingSignalMessage(const TradingSignalMessage& message) = 0;
    virtual void processTradingStrategyMessage(const TradingStrategyMessage& message) = 0;
    virtual void processSubscriptionStrategyMessage(const SubscriptionStrategyMessage& message) = 0;
    virtual void processTradingSystemRemoveMessage(const TradingSystemRemoveMessage& message) = 0;
    virtual void processSeenTradingSignalMessage(const SeenTradingSignalMessage& message) = 0;
    virtual void processCancelTradingSignalMessage(const CancelTradingSignalMessage& message) = 0;
};

// One set of stores, made new at every reset of the session's data. The event
// log is kept across resets.
struct SessionStores {
    std::shared_ptr<ISymbolBox> symbolBox;
    std::shared_ptr<IQuoteSubscriptions> quoteSubscriptions;
    std::shared_ptr<IAccountBox> accountBox;
    std::shared_ptr<IPositionBox> positionBox;
    std::shared_ptr<IOrderBox> orderBox;
    std::shared_ptr<IAlortBox> alortBox;
    // What the valuation engine reads and writes.
    ValuationSources valuation;
    // Optional stores: a set without one drops its messages.
    std::shared_ptr<ITradeSessionBox> tradeSessionBox;
    std::shared_ptr<ISnapshotBox> snapshotBox;
    std::shared_ptr<ISymbolListBox> symbolListBox;
    std::shared_ptr<IAccountRuleBox> accountRuleBox;
    std::shared_ptr<ICommissionBox> commissionBox;
    std::shared_ptr<IRiskPlanBox> riskPlanBox;
    std::shared_ptr<ISpreadPlanBox> spreadPlanBox;
    // Made new with every set.
    std::shared_ptr<IProductBox> productBox;
    std::shared_ptr<INotificationBox> notificationBox;
    std::shared_ptr<IExternalLinkBox> externalLinkBox;
    // The scanner store, with its subscribers: a reset drops them with it.
    std::shared_ptr<IAlgorithmBox> algorithmBox;
    // The report requests: a reset drops the pending ones with it.
    std::shared_ptr<IReportBox> reportBox;
    // The IPO and file requests: a reset drops their completions with them.
    std::shared_ptr<IFundamentalBox> fundamentalBox;
    std::shared_ptr<IFileBox> fileBox;
    // The strategies and signals live in the set's cache: new with it.
    std::shared_ptr<ITradingIdeasBox> tradingIdeasBox;
    // The same object in every set of a session: kept across resets.
    std::shared_ptr<IPortfolioBox> portfolioBox;
};

// Makes the stores of a reset over the new setup cache.
using SessionStoresFactory = std::function<SessionStores(const std::shared_ptr<DataCache>& setupCache)>;

} // namespace quantelo

#pragma once

#include "accounts/Account.h"
#include "accounts/AccountLookups.h"
#include "accounts/AssetType.h"
#include "accounts/CloseAccountResponse.h"
#include "accounts/InterestPlan.h"
#include "accounts/UserGroup.h"
#include "accounts/UserRules.h"
#include "cache/CacheRecords.h"
#include "cache/CacheValue.h"
#include "cache/InstrumentListRequestParams.h"
#include "cache/SubscriptionKey.h"
#include "foundation/collections/FlatHashMap.h"
#include "foundation/concurrency/ConcurrentDictionary.h"
#include "foundation/dates/DateUtils.h"
#include "instruments/AlgorithmInfo.h"
#include "instruments/AlgorithmSubTypeID.h"
#include "instruments/HeatmapInfo.h"
#include "instruments/Instrument.h"
#include "instruments/Route.h"
#include "instruments/SourceInfo.h"
#include "instruments/SymbolInfo.h"
#include "protocol/AlgorithmSymbolID.h"
#include "protocol/DemoSymbolID.h"
#include "protocol/InstrumentEnums.h"
#include "protocol/PositionBalanceID.h"
#include "protocol/PositionEnums.h"
#include "protocol/SymbolID.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/ProductDefinitionKey.h"
#include "trading/Trade.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quantelo {

struct AlortModel;
struct CommissionPlan;
struct CrossRatePlan;
struct CustodialPlan;
class FundingRateMarkupPlan;
class EventItem;
class CustomListMessage;
class InstrumentGroupMessage;
class OptionContractGroup;
class PriceLimitsMessage;
class ReportMessage;
class RiskPlan;
class RiskPlanMessage;
class RuleMessage;
class SubscribeResponse;
class UserMessage;
class AlgorithmAvailableMessage;
class CloseAccountResponse;
class CrossRatePlanMessage;
class CustodialPlanMessage;
class FundingRateMarkupPlanMessage;
class PortfolioInvestor;
class PortfolioModel;
class PortfolioRealtimeData;
struct PortfolioSystem;
class Product;
class QuoteLeve2Group;
struct SpreadPlan;
class Trade;
class TradingSignal;
class TradingStrategy;
class VerificationMessage;
struct ProductDefinitionGroup;
struct UserGroup;
// Records of stores still to come; the cache holds them already.
class LinkTool;
class NotificationEntry;
class NotificationsFeed;
class NewsFeed;
class PositionBalance;
struct MammGroup;
struct PammStatus;
struct TradeSession;
struct TradeSessionStatus;

// Threading rule of the session's model (the data cache and every store that
// writes it):
// - Server messages are applied on "trade_queue", one at a time; that queue is
//   the only writer of the model. Views read it on the main thread.
// - Whatever another thread reads is either an immutable record published whole
//   (a shared_ptr<const T> replaced under a lock or atomically) or state guarded
//   by its owner's lock and handed out as a copy. Nothing hands out a reference
//   into guarded state.
// - Notifications carry copies or immutable records, never a reference to
//   something the next message changes.
// - The swap of the two caches at the end of an initial transfer is one atomic
//   publication of a shared_ptr<DataCache> (see Session).
//
// The in-memory store of one login's data. Plain properties are CacheValue
// (a value behind its own lock, read as a copy); the concurrent dictionaries
// are guarded by their own read-write locks. The dictionaries that a fast
// reconnect shares between two caches are held by shared_ptr, so both caches
// see the same container.
class DataCache final : public AccountLookups {
public:
    template <typename Key, typename Value>
    using SharedDictionary = std::shared_ptr<ConcurrentDictionary<Key, Value>>;
    using SymbolPtr = std::shared_ptr<const SymbolInfo>;
    // The symbols by id: a flat map, as it holds every symbol.
    using SymbolDictionary =
        ConcurrentDictionary<SymbolID, SymbolPtr, std::hash<SymbolID>, FlatHashMap<SymbolID, SymbolPtr>>;
    // Rules of one owner type: rules by owner id, then by rule name.
    using RuleOwnerRules =
        ConcurrentDictionary<std::int64_t,
                             std::unordered_map<std::string, std::shared_ptr<const RuleMessage>>>;

    DataCache();
    DataCache(const DataCache&) = delete;
    DataCache& operator=(const DataCache&) = delete;

    // Carries selected properties of the old cache into this one: always the
    // two quote-listener registers and the news feeds; with a fast reconnect
    // also the symbols, instruments, rules, option series, plans and product
    // types. Shared dictionaries (symbols, request symbols, custom lists,
    // data-source symbols), the user rules and the per-owner rule tables are
    // then the same objects in both caches; plain maps are copied. Nothing in
    // `old` changes.
    void takeOverData(const DataCache& old, bool allowFastReconnect);
    // Puts the old cache's event-log entries ahead of this one's: what was
    // logged in the cache the application read until this one replaces it.
    void takeOverEventItems(const DataCache& old);

    // --- AccountLookups, over the dictionaries below
    std::shared_ptr<const Account> accountWithID(std::int64_t accountID) const override;
    std::shared_ptr<const Account> accountNamed(const std::string& name) const override;
    std::vector<std::shared_ptr<const Account>> allAccounts() const override;
    std::shared_ptr<const AssetType> assetTypeNamed(const std::string& name) const override;
    std::shared_ptr<const SymbolInfo> symbolWithID(const SymbolID& symbolID) const override;
    std::vector<std::int32_t> routesServedBy(std::int32_t infoRouteID) const override;
    std::optional<std::int64_t> loggedOnUserID() const override;
    std::shared_ptr<const InterestPlan> interestPlanWithID(std::int64_t planID) const override;
    std::shared_ptr<const RiskPlanMessage> riskPlanWithID(std::int64_t riskPlanID) const override;

    // When the initial transfer of the current login finished.
    CacheValue<std::optional<Date>> dateFromLogin;
    CacheValue<std::optional<std::string>> tokenID;
    // Rule tables by raw owner type.
    CacheValue<std::unordered_map<std::int32_t, std::shared_ptr<RuleOwnerRules>>> rulesDictionary;
    CacheValue<std::set<std::string>> allowedReports;
    CacheValue<std::unordered_map<std::string, std::shared_ptr<const ReportMessage>>>
        reportMessageByReportName;
    CacheValue<std::vector<std::shared_ptr<const ReportMessage>>> reportMessages;
    CacheValue<std::unordered_map<std::int64_t, std::shared_ptr<const InstrumentGroupMessage>>>
        instrumentGroupDicitonary;
    CacheValue<std::unordered_map<std::int32_t, std::shared_ptr<const Instrument>>> instrumentsDictionary;
    CacheValue<std::unordered_map<std::string, std::shared_ptr<const Instrument>>>
        instrumentsByNameDictionary;
    CacheValue<std::set<std::string>> availableExchanges;
    CacheValue<std::set<KXInstrumentType>> availableInstrumentTypes;
    // Every known symbol (an instrument on a route).
    CacheValue<std::shared_ptr<SymbolDictionary>> symbolsDictionary;
    // Flat maps too: an entry per symbol (or tradable id).
    CacheValue<FlatHashMap<std::string, SymbolPtr>> symbolByName;
    CacheValue<FlatHashMap<std::int64_t, std::vector<SymbolPtr>>> symbolsByTradableID;
    CacheValue<std::unordered_map<std::int32_t, std::vector<SymbolPtr>>> symbolsByTradeSessionID;
    // The listeners of each quote subscription.
    CacheValue<std::unordered_map<SubscriptionKey, QuoteListenerSet>> subscribeCounter;
    CacheValue<std::unordered_map<SubscriptionKey, std::unordered_map<SubscriptionKey, QuoteListenerSet>>>
        infoSubscribeCounter;
    CacheValue<std::unordered_map<std::int32_t, std::unordered_map<std::int16_t, SourceInfo>>>
        sourceDictionary;
    CacheValue<std::unordered_map<std::int32_t, std::unordered_map<std::string, SourceInfo>>> sourceByExtID;
    CacheValue<std::unordered_map<std::int64_t, std::vector<std::shared_ptr<const OptionContractGroup>>>>
        optionSeriesByContractID;
    CacheValue<std::unordered_map<std::int64_t, std::vector<std::shared_ptr<const OptionContractGroup>>>>
        fakeOptionSeriesByContractID;
    CacheValue<SharedDictionary<std::int32_t, SymbolID>> responceSymbolIDsDictionary;
    CacheValue<std::unordered_map<std::int64_t, std::vector<SymbolPtr>>> demoOptionSymbolsByContractID;
    CacheValue<std::unordered_map<std::int64_t, std::vector<SymbolPtr>>> optionSymbolsByContractID;
    CacheValue<SharedDictionary<std::int64_t, std::shared_ptr<const CustomListMessage>>>
        customInstrumentsDictionary;
    ConcurrentDictionary<std::int64_t, std::shared_ptr<const PriceLimitsMessage>> priceLimitsByTradableID;
    ConcurrentDictionary<std::int64_t, std::shared_ptr<const Order>> ordersDictionary;
    ConcurrentDictionary<std::int64_t, std::shared_ptr<const Order>> operationsDictionary;
    // The day's trades of the user's accounts by trade id, each published whole.
    ConcurrentDictionary<std::int64_t, std::shared_ptr<const Trade>> tradesDictionary;
    // The last order handed to the order store for placing.
    CacheValue<std::shared_ptr<const Order>> lastSentOrder;
    CacheValue<std::unordered_map<std::int32_t, std::shared_ptr<const Route>>> routesDictionary;
    CacheValue<std::unordered_map<std::string, std::shared_ptr<const Route>>> routeByNameDictionary;
    // Route ids by the route that serves their quotes.
    CacheValue<std::unordered_map<std::int32_t, std::vector<std::int32_t>>> routeByInfoRouteDictionary;
    ConcurrentDictionary<std::int64_t, std::shared_ptr<const Position>> allPositionDictionary;
    ConcurrentDictionary<std::int64_t, std::shared_ptr<const Position>> positionsDictionary;
    CacheValue<bool> calculatePositionBalancesInServerCurrency{false};
    CacheValue<std::shared_ptr<const Account>> defaultNoInvestorAccount;
    // The user's accounts by account id.
    ConcurrentDictionary<std::int64_t, std::shared_ptr<const Account>> accountsDictionary;
    CacheValue<std::unordered_map<std::string, std::shared_ptr<const Account>>> accountsByNameDictionary;
    // The known assets by asset id.
    ConcurrentDictionary<std::int64_t, AssetType> assetTypeDictionary;
    // The logged-on user (the logon reply).
    CacheValue<std::shared_ptr<const UserMessage>> user;
    // Shared by reference with the next cache on a fast reconnect.
    CacheValue<std::shared_ptr<UserRules>> userRules;
    // The fee plans by plan id, each published whole by the fee-plan store.
    CacheValue<std::unordered_map<std::int64_t, std::shared_ptr<const CommissionPlan>>>
        commissionPlanDictionary;
    CacheValue<std::unordered_map<std::int64_t, std::shared_ptr<const CustodialPlan>>>
        custodialPlanDictionary;
    CacheValue<std::unordered_map<std::int64_t, std::shared_ptr<const CrossRatePlan>>>
        crossRatePlanDictionary;
    CacheValue<std::unordered_map<std::int64_t, std::shared_ptr<const FundingRateMarkupPlan>>>
        fundingRateMarkupPlanDictionary;
    // The risk plans by id, each published whole by the risk-plan store.
    CacheValue<std::unordered_map<std::int64_t, std::shared_ptr<const RiskPlan>>> riskPlanDictionary;
    // The same plans as the server's entry groups, every message of a plan
    // merged (a later group replaces one of the same scope): what the account
    // figures read of a plan.
    CacheValue<std::unordered_map<std::int64_t, std::shared_ptr<const RiskPlanMessage>>>
        riskPlanMessageDictionary;
    CacheValue<std::set<ProductType>> availableProductTypes;
    CacheValue<std::unordered_map<std::int64_t, std::shared_ptr<const AlortModel>>> alortsDictionary;
    CacheValue<std::unordered_map<std::int32_t, std::shared_ptr<const NewsFeed>>> newsFeedByRouteID;
    // Request numbers of the session's own product-history requests.
    CacheValue<std::set<std::int32_t>> productHistoryRequestIDs;
    CacheValue<SharedDictionary<SymbolID, std::unordered_set<SymbolID>>> dataSourceSymbolIDsDictionary;
    // The remembered answers of instrument searches, as the ids of their symbols.
    CacheValue<std::unordered_map<InstrumentListRequestParams, std::vector<DemoSymbolID>>> symbolUnfixMap;
    // Symbols of search answers and loaded option series, outside the regular indexes.
    CacheValue<std::unordered_map<DemoSymbolID, SymbolPtr>> demoSymbols;
    // The known assets by name (a currency by its code).
    ConcurrentDictionary<std::string, std::shared_ptr<const AssetType>> assetTypeByNameDictionary;
    // Accounts that invest in a portfolio, by account id.
    CacheValue<std::set<std::int64_t>> portfolioInvestors;
    // Trading sessions by trading-session id and their statuses by status id.
    ConcurrentDictionary<std::int64_t, std::shared_ptr<const TradeSession>> tradeSessionsDictionary;
    ConcurrentDictionary<std::int64_t, std::shared_ptr<const TradeSessionStatus>> tradeSessionStatuses;
    // The quote server's answers to market-data subscriptions.
    ConcurrentDictionary<SubscriptionKey, std::shared_ptr<const SubscribeResponse>>
        subscribeResponceDictionary;
    // Managed-account groups by group id and fund statuses by account id.
    ConcurrentDictionary<std::int64_t, std::shared_ptr<const MammGroup>> mamGroupDictionary;
    ConcurrentDictionary<std::int64_t, std::shared_ptr<const PammStatus>> pammStatusDictionary;
    // User groups by group id, each with the id of its parent group.
    ConcurrentDictionary<std::int64_t, std::shared_ptr<const UserGroup>> userGroupDictionary;
    // Plans of interest on balances by plan id.
    ConcurrentDictionary<std::int64_t, std::shared_ptr<const InterestPlan>> interestsOnBalancePlans;
    // The last answer to a request to close an account, by user id.
    ConcurrentDictionary<std::int64_t, std::shared_ptr<const CloseAccountResponse>>
        responceCloseAccountsDictionary;

    // The event log, oldest first; written by the event log store (and
    // carried into the next cache when that is published).
    CacheValue<std::vector<std::shared_ptr<const EventItem>>> eventItems;

    // --- filled by their stores as those come; empty until then
    // Round trip of the last ping in milliseconds.
    CacheValue<std::optional<double>> lastPingTime;
    // Level 2 books by symbol.
    CacheValue<std::unordered_map<SymbolID, std::shared_ptr<const QuoteLeve2Group>>>
        quoteLevel2GroupDictionry;
    // Instrument ids whose icon was asked for.
    CacheValue<std::set<std::int32_t>> requestedInstrumentIconIDs;
    // Net position balances by tradable id and product type.
    CacheValue<std::unordered_map<PositionBalanceID, std::shared_ptr<const PositionBalance>>>
        positionsBalanceDictionary;
    // The spread plans by id, each published whole by the spread plan store.
    CacheValue<std::unordered_map<std::int64_t, std::shared_ptr<const SpreadPlan>>> spreadPlanDictionary;
    // Cross rates by their text key.
    ConcurrentDictionary<std::string, double> crossRateDictionary;
    CacheValue<std::vector<std::shared_ptr<const NotificationEntry>>> brokerMessages;
    CacheValue<std::unordered_map<std::int32_t, std::shared_ptr<const NotificationsFeed>>> notifsFeedByID;
    CacheValue<std::set<std::int64_t>> unreadNotificationIDs;
    // The verification message the server sent.
    CacheValue<std::shared_ptr<const VerificationMessage>> verificationMessage;
    // The trading ideas: signals by signal id and their strategies by id, each
    // published whole by the trading ideas store.
    ConcurrentDictionary<std::int64_t, std::shared_ptr<const TradingSignal>> tradingSignals;
    CacheValue<std::unordered_map<std::int64_t, std::shared_ptr<const TradingStrategy>>> tradingStrategies;
    // Market scanners: the available algorithms, the result rows and the
    // latest result list of each algorithm, sub-type and time range.
    CacheValue<std::unordered_map<std::int64_t, std::shared_ptr<const AlgorithmAvailableMessage>>>
        algorithmsAvailableByID;
    // The rows are looked up for every instrument of every result: a flat map.
    CacheValue<FlatHashMap<AlgorithmSymbolID, std::shared_ptr<const AlgorithmInfo>>> algorithmsDictionary;
    ConcurrentDictionary<AlgorithmSubTypeID, std::vector<std::shared_ptr<const AlgorithmInfo>>>
        latestAlgorithmsBySubID;
    CacheValue<std::unordered_map<std::int64_t, std::shared_ptr<const HeatmapInfo>>> heatmapDictionary;
    // Model portfolios: the systems by system id, the models by model id, the
    // investor records and the live statistics by account id; each record is
    // published whole by the portfolio store.
    CacheValue<std::unordered_map<std::int32_t, std::shared_ptr<const PortfolioSystem>>> portfolioSystems;
    CacheValue<std::unordered_map<std::int32_t, std::shared_ptr<const PortfolioModel>>> portfolioModel;
    CacheValue<std::unordered_map<std::int64_t, std::shared_ptr<const PortfolioInvestor>>>
        portfolioInvestorByAccountID;
    CacheValue<std::unordered_map<std::int32_t, std::shared_ptr<const PortfolioRealtimeData>>>
        portfolioRealtimeData;
    // Market-data products by id (published whole by the product store) and
    // the store's answers of what they grant, by instrument.
    CacheValue<std::unordered_map<std::int32_t, std::shared_ptr<const Product>>> productByID;
    // Answers on the most specific level that grants anything ...
    CacheValue<std::unordered_map<ProductDefinitionKey, std::shared_ptr<const ProductDefinitionGroup>>>
        productDefinitionGroupByInstrumentID;
    // ... and on all levels together.
    CacheValue<std::unordered_map<ProductDefinitionKey, std::shared_ptr<const ProductDefinitionGroup>>>
        productDefinitionGroupOfAllLevels;
    // The broker's outside tools by link id.
    CacheValue<std::unordered_map<std::int64_t, std::shared_ptr<const LinkTool>>> linkTools;

    // The main account of the logged-in user, when known.
    std::shared_ptr<const Account> mainUsersAccount() const { return mainUsersAccount_.get(); }
    void setMainUsersAccount(std::shared_ptr<const Account> account) {
        mainUsersAccount_.set(std::move(account));
    }

private:
    CacheValue<std::shared_ptr<const Account>> mainUsersAccount_;
};

} // namespace quantelo

#pragma once

#include "instruments/InstrumentTypeLimit.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quantelo {

class AccountLookups;
class RuleMessage;
struct AssetType;

// The rule set of one trading account: the rights, switches and limits that the
// server sends as named rules with a text value. A rule is applied by name
// through ruleSavers(); each saver reads the value text and replaces its field
// whole (lists and sets are never merged with what was there).
//
// The rule set is a value held inside its Account and published with it; the
// account store applies rules to the copy it is about to publish, and it posts
// the change notices the rules carry (see AccountBox), so observers always see
// the new values.
struct AccountRules {
    // Reads one rule's value into the rule set.
    using RuleSaver = std::function<void(AccountRules&, const RuleMessage&)>;

    // Rule names whose application the account store follows up.
    static constexpr std::string_view kTradingRule = "FUNCTION_TRADING";
    static constexpr std::string_view kWithdrawalRule = "FUNCTION_RESERVER_WITHDRAWAL";
    static constexpr std::string_view kVisibilityRouteRule = "VISIBILITY_ROUTE";
    static constexpr std::string_view kVisibilityInstrumentTypeRule = "VISIBILITY_INSTRUMENT_TYPE";
    static constexpr std::string_view kVisibilityInstrumentGroupRule = "VISIBILITY_INSTRUMENT_GROUP";
    // The text of a visibility list that stands for every route or group.
    static constexpr std::string_view kAll = "$ALL$";
    // The id stored for kAll.
    static constexpr std::int64_t kAllID = -1;

    // The 129 savers by rule name, built once.
    static const std::unordered_map<std::string, RuleSaver>& ruleSavers();
    // Runs the saver of the rule's name; false (nothing changed) when the name has none.
    bool applyRule(const RuleMessage& rule);

    bool allowMutualClose = false;
    bool functionRiscFromEquity = false;
    bool allowSLTP = false;
    bool allowTrailing = false;
    bool allowNews = false;
    bool allowOptions = false;
    bool allowWithdrawal = false;
    bool allowSymbolInfo = true;
    std::string serverCurrency;
    bool allowOCOOrders = false;
    bool marginMode = false;
    bool allowTransfer = false;
    bool onePosition = false;
    bool allowTrading = false;
    bool allowTradingModeModification = false;
    bool partInTransfer = false;
    std::set<std::int32_t> visibilityRoutes;
    std::set<std::int64_t> visibilityInstrumentGroup;
    bool selfTrading = false;
    bool allowChangePassword = false;
    bool functionPositionBalance = false;
    bool functionChatAdmin = false;
    bool functionPartialClose = false;
    bool functionBOAdmin = false;
    bool useQuoteCurrency = false;
    bool phoneDealer = false;
    bool functionExtRisk = false;
    bool userAllowCustomSLTPTrigerPrice = false;
    bool useOnlyDefaultInstruments = false;
    bool allowOrderEntry = true;
    bool allowWatchlist = false;
    bool allowMarketDepth = false;
    bool allowTimeSales = false;
    bool allowChart = true;
    bool allowChat = false;
    bool allowWorkingOrders = true;
    bool allowOrdersHistory = true;
    bool allowFilledOrders = true;
    bool allowPositions = true;
    bool allowEventLog = false;
    bool allowReports = false;
    bool allowAssets = true;
    bool allowAggressorBalance = false;
    bool allowSuperDOM = false;
    bool tradingIdeasAnalyst = false;
    bool allowMarketSignals = false;
    bool allowTradingCentral = false;
    bool allowPortfolioManagement = false;
    bool allowHighLowList = false;
    bool allowGainersLosersList = false;
    bool allowRSS = true;
    bool allowPositionSizing = false;
    bool allowProducts = false;
    bool allowAlorts = false;
    bool allowAlortsEmail = false;
    bool allowAlortsPush = false;
    bool allowAlortsPlaceOrder = false;
    bool allowOptionChain = true;
    bool allowNotifications = true;
    bool allowUpdateMAMsummaryOnly = false;
    bool allowManagedStatistics = false;
    bool allowChangesLogging = false;
    bool allowVideo = false;
    bool allowCloseAccount = false;
    bool caLoginCheck = false;
    bool caTradeCheck = false;
    bool allowAccountLinkedWorkspace = false;
    bool allowQLTrading = true;
    bool allowInvesting = false;
    bool allowInvestingWithdrawal = true;
    bool allowInvestingNews = true;
    bool allowInvestingTradingIdeas = true;
    bool allowInvestingPositions = true;
    bool allowInvestingAssets = true;
    bool allowInvestingWorkingOrders = true;
    bool allowInvestingFilledOrders = true;
    bool allowInvestingOperations = true;
    bool allowInvestingPieChart = true;
    bool allowInvestingLineChart = true;
    bool allowInvestingChart = true;
    bool allowInvestingWatchlist = true;
    bool allowInvestingOptionMaster = true;
    bool allowInvestingTradingCentral = true;
    bool allowInvestingPortfolioManagement = true;
    bool allowInvestingIPOs = true;
    bool allowInvestingHighLow = false;
    bool allowInvestingGainersLosers = false;
    bool allowInvestingTopVolume = false;
    bool allowInvestingMostTraded = false;
    bool allowInvestingProducts = true;
    bool allowInvestingProfile = true;
    bool allowInvestingDividends = false;
    bool allowTradingOutOfSession = false;
    bool allowMarketConsensus = false;
    bool allowMostTraded = false;
    bool allowInteroperabilityTrading = false;
    bool allowInvestingNotifications = true;
    bool allowInvestingManagedStatistics = false;
    bool allowInvestingVideo = false;
    bool allowInvestingCloseAccount = false;
    bool allowHeatmap = false;
    bool allowOrdersWithNegativePrice = true;
    bool allowPieChart = true;
    std::vector<std::int64_t> orderEntryPanelCount;
    std::vector<std::int64_t> watchlistPanelCount;
    std::vector<std::int64_t> savedOrdersPanelCount;
    std::vector<std::int64_t> marginAnalyzerPanelCount;
    std::vector<std::int64_t> portfolioPanelCount;
    std::vector<std::int64_t> chartPanelCount;
    std::vector<std::int64_t> fxCellPanelCount;
    std::vector<std::int64_t> marketDepthPanelCount;
    std::vector<std::int64_t> matrixPanelCount;
    std::vector<std::int64_t> scalperPanelCount;
    std::vector<std::int64_t> timeSalesPanelCount;
    std::vector<std::int64_t> optionMasterPanelCount;
    std::vector<std::int64_t> gridPanelCount;
    std::vector<std::int64_t> tslPanelCount;
    std::vector<std::int64_t> aggressorBalancePanelCount;
    std::vector<std::int64_t> superDOMPanelCount;
    std::vector<std::int64_t> watchlistPanelRows;
    std::vector<std::int64_t> marketDepthPanelRows;
    std::vector<std::int64_t> savedOrdersPanelRows;
    std::vector<std::int64_t> marginAnalyzerPanelRows;
    std::vector<std::int64_t> portfolioPanelRows;
    std::vector<InstrumentTypeLimit> instrumentTypeLimits;
    std::vector<std::string> quoteHistoryDepthLimits;
    std::vector<double> dailyProfitTarget;
    std::vector<std::int64_t> marketDataSubscriberStatus;

    // The asset type named by serverCurrency in the cache; nullptr for none.
    std::shared_ptr<const AssetType> serverCurrencyAssetType(const AccountLookups& cache) const;
    // Rebuild a visibility set from list texts: kAll adds -1, empty texts are
    // skipped, other texts are read as signed decimal integers (32 bits for
    // routes, 64 for groups) and skipped when they do not read.
    void setVisibilityInstrumentGroups(const std::vector<std::string>& texts);
    void setVisibilityRoutes(const std::vector<std::string>& texts);
    bool isInstrumentGroupVisible(std::int64_t groupID) const;
    bool isRouteVisible(std::int32_t routeID) const;
};

} // namespace quantelo

/*
 * Connects the rule names sent by the server to the AccountRules fields they fill. Small factories
 * each build a saver for one kind of value, and ruleSavers() lists name and saver pairs in a
 * single map, which applyRule searches. To add a plain rule, declare the field and add one entry
 * with the factory that matches the field's type; applyRule needs no change. A rule that never
 * arrives leaves its field at the default given in the header, which is true for some switches and
 * false for others.
 */
#include "accounts/AccountRules.h"

#include "instruments/InstrumentTypeLimits.h"
#include "messages/RuleMessages.h"

namespace quantelo {

namespace {

using RuleSaver = AccountRules::RuleSaver;

// Takes a pointer to member, which names a field without naming an object. The same saver can
// therefore serve any rule set it is handed, and the compiler refuses a field that is not a bool.
RuleSaver flag(bool AccountRules::*field) {
    // The member pointer is captured by value: the parameter is gone once the factory returns,
    // while the saver lives on in the table.
    return [field](AccountRules& rules, const RuleMessage& rule) { rules.*field = rule.boolValue(); };
}

// Stores the value text as it came, with no trimming or check. serverCurrency is filled this way
// and later used as the name in an asset type lookup, so it has to match that name.
RuleSaver text(std::string AccountRules::*field) {
    return [field](AccountRules& rules, const RuleMessage& rule) { rules.*field = rule.value; };
}

// Keeps the list items as texts, for values that are interpreted by whoever reads the field. How
// the text is split is decided by the message's stringValues().
RuleSaver texts(std::vector<std::string> AccountRules::*field) {
    return [field](AccountRules& rules, const RuleMessage& rule) { rules.*field = rule.stringValues(); };
}

// Serves the panel limits and the subscriber status. These fields are lists, not single numbers,
// so a reader must allow for an empty one: that is their state before the rule arrives.
RuleSaver integers(std::vector<std::int64_t> AccountRules::*field) {
    return [field](AccountRules& rules, const RuleMessage& rule) { rules.*field = rule.integerValues(); };
}

// Separate from integers() because the member pointer types differ and the values may have
// fractions.
RuleSaver doubles(std::vector<double> AccountRules::*field) {
    return [field](AccountRules& rules, const RuleMessage& rule) { rules.*field = rule.doubleValues(); };
}

// Takes no field because only instrumentTypeLimits has this element type. The value is read in two
// stages: the message splits it into items, then InstrumentTypeLimits parses one item into the
// array of limits.
RuleSaver limits() {
    return [](AccountRules& rules, const RuleMessage& rule) {
        const auto items = rule.stringValues();
        // Only the first item is parsed; further items are ignored. The test for an empty list
        // must come first, since front() on an empty vector is undefined. An empty list clears the
        // limits set by an earlier rule.
        rules.instrumentTypeLimits = items.empty() ? std::vector<InstrumentTypeLimit>{}
                                                   : InstrumentTypeLimits(items.front()).limitsArray;
    };
}

// Goes through the setter instead of writing the set, because the texts need the all marker
// translated and unreadable ids dropped. A value with no usable text leaves the set empty, which
// hides every route.
RuleSaver routes() {
    return
        [](AccountRules& rules, const RuleMessage& rule) { rules.setVisibilityRoutes(rule.stringValues()); };
}

// Shared by the instrument type and instrument group rules, which fill the same set. Each call
// replaces it, so the later rule wins: a type rule with 1 and 2 followed by a group rule with 7
// leaves only 7.
RuleSaver groups() {
    return [](AccountRules& rules, const RuleMessage& rule) {
        rules.setVisibilityInstrumentGroups(rule.stringValues());
    };
}

} // namespace

// The map is built on the first call and kept for the rest of the program. C++ runs the
// initialisation of a local static once even when several threads arrive together, and the map is
// const afterwards, so lookups need no lock. Being built on demand, it is also ready for callers
// that run during static initialisation elsewhere.
const std::unordered_map<std::string, RuleSaver>& AccountRules::ruleSavers() {
    // Keys are matched exactly, including case and spellings such as THROTLING and BINDEDORDERS; a
    // changed letter makes applyRule return false for that rule. Some keys differ widely from
    // their field: FUNCTION_LEVEL2 sets allowMarketDepth, FUNCTION_LEVEL3 allowTimeSales,
    // TERMINAL_HTML functionBOAdmin and FUNCTION_DISPLAY_RESULTS allowUpdateMAMsummaryOnly. The
    // names that AccountRules also holds as constants, such as kTradingRule, are written out again
    // here and must change together. Each key may appear once, since the map keeps a single entry
    // per key.
    static const std::unordered_map<std::string, RuleSaver> savers = {
        {"FUNCTION_MUTUAL_CLOSE", flag(&AccountRules::allowMutualClose)},
        {"FUNCTION_RISK_FROM_EQUITY", flag(&AccountRules::functionRiscFromEquity)},
        {"FUNCTION_SLTP", flag(&AccountRules::allowSLTP)},
        {"FUNCTION_TRAILING_STOP", flag(&AccountRules::allowTrailing)},
        {"FUNCTION_NEWS", flag(&AccountRules::allowNews)},
        {"FUNCTION_OPTIONS", flag(&AccountRules::allowOptions)},
        {"FUNCTION_RESERVER_WITHDRAWAL", flag(&AccountRules::allowWithdrawal)},
        {"FUNCTION_SYMBOL_INFO", flag(&AccountRules::allowSymbolInfo)},
        {"FUNCTION_BASE_CURRENCY", text(&AccountRules::serverCurrency)},
        {"FUNCTION_BINDEDORDERS", flag(&AccountRules::allowOCOOrders)},
        {"FUNCTION_MARGIN_MODE", flag(&AccountRules::marginMode)},
        {"FUNCTION_TRANSFER", flag(&AccountRules::allowTransfer)},
        {"FUNCTION_ONE_POSITION", flag(&AccountRules::onePosition)},
        {"FUNCTION_TRADING", flag(&AccountRules::allowTrading)},
        {"FUNCTION_TRADING_MODE_MODIFICATION", flag(&AccountRules::allowTradingModeModification)},
        {"FUNCTION_PART_IN_TRANSFER", flag(&AccountRules::partInTransfer)},
        {"VISIBILITY_ROUTE", routes()},
        {"VISIBILITY_INSTRUMENT_TYPE", groups()},
        {"VISIBILITY_INSTRUMENT_GROUP", groups()},
        {"SELF_TRADING", flag(&AccountRules::selfTrading)},
        {"ALLOW_CHANGE_PASSWORD", flag(&AccountRules::allowChangePassword)},
        {"FUNCTION_POSITION_BALANCE", flag(&AccountRules::functionPositionBalance)},
        {"FUNCTION_CHATANADMIN", flag(&AccountRules::functionChatAdmin)},
        {"FUNCTION_PARTIAL_CLOSE", flag(&AccountRules::functionPartialClose)},
        {"TERMINAL_HTML", flag(&AccountRules::functionBOAdmin)},
        {"FUNCTION_PL_IN_QUOTE_CURRENCY", flag(&AccountRules::useQuoteCurrency)},
        {"FUNCTION_PHONEDEALER", flag(&AccountRules::phoneDealer)},
        {"FUNCTION_EXT_RISK", flag(&AccountRules::functionExtRisk)},
        {"FUNCTION_USER_ALLOW_CUSTOM_SLTP_TRIGGER_PRICE",
         flag(&AccountRules::userAllowCustomSLTPTrigerPrice)},
        {"FUNCTION_USE_ONLY_DEFAULT_INSTRUMENTS", flag(&AccountRules::useOnlyDefaultInstruments)},
        {"FUNCTION_ORDER_ENTRY", flag(&AccountRules::allowOrderEntry)},
        {"FUNCTION_WATCHLIST", flag(&AccountRules::allowWatchlist)},
        {"FUNCTION_LEVEL2", flag(&AccountRules::allowMarketDepth)},
        {"FUNCTION_LEVEL3", flag(&AccountRules::allowTimeSales)},
        {"FUNCTION_CHART", flag(&AccountRules::allowChart)},
        {"FUNCTION_CHAT", flag(&AccountRules::allowChat)},
        {"FUNCTION_SHOW_ORDERS", flag(&AccountRules::allowWorkingOrders)},
        {"FUNCTION_ORDER_BOOK", flag(&AccountRules::allowOrdersHistory)},
        {"FUNCTION_TRADES", flag(&AccountRules::allowFilledOrders)},
        {"FUNCTION_SHOW_POSITIONS", flag(&AccountRules::allowPositions)},
        {"FUNCTION_EVENT_LOG", flag(&AccountRules::allowEventLog)},
        {"FUNCTION_REPORT", flag(&AccountRules::allowReports)},
        {"FUNCTION_ASSETS", flag(&AccountRules::allowAssets)},
        {"FUNCTION_AGGRESSOR_BALANCE", flag(&AccountRules::allowAggressorBalance)},
        {"FUNCTION_SUPER_DOM", flag(&AccountRules::allowSuperDOM)},
        {"FUNCTION_TRADING_IDEAS_ANALYST", flag(&AccountRules::tradingIdeasAnalyst)},
        {"FUNCTION_MARKET_SIGNALS", flag(&AccountRules::allowMarketSignals)},
        {"FUNCTION_TRADING_CENTRAL", flag(&AccountRules::allowTradingCentral)},
        {"FUNCTION_PORTFOLIO_MANAGEMENT", flag(&AccountRules::allowPortfolioManagement)},
        {"FUNCTION_HIGH_LOW_ALGORITHM", flag(&AccountRules::allowHighLowList)},
        {"FUNCTION_GAINERS_LOSERS_ALGORITHM", flag(&AccountRules::allowGainersLosersList)},
        {"FUNCTION_RSS", flag(&AccountRules::allowRSS)},
        {"FUNCTION_POSITION_SIZING", flag(&AccountRules::allowPositionSizing)},
        {"FUNCTION_PRODUCTS", flag(&AccountRules::allowProducts)},
        {"FUNCTION_ALERTS", flag(&AccountRules::allowAlorts)},
        {"FUNCTION_ALERTS_EMAIL", flag(&AccountRules::allowAlortsEmail)},
        {"FUNCTION_ALERTS_PUSH", flag(&AccountRules::allowAlortsPush)},
        {"FUNCTION_ALERTS_PLACE_ORDER", flag(&AccountRules::allowAlortsPlaceOrder)},
        {"FUNCTION_OPTION_TRADER", flag(&AccountRules::allowOptionChain)},
        {"FUNCTION_NOTIFICATIONS", flag(&AccountRules::allowNotifications)},
        {"FUNCTION_DISPLAY_RESULTS", flag(&AccountRules::allowUpdateMAMsummaryOnly)},
        {"FUNCTION_MANAGED_STATISTICS", flag(&AccountRules::allowManagedStatistics)},
        {"ALLOW_CHANGES_LOGGING", flag(&AccountRules::allowChangesLogging)},
        {"FUNCTION_VIDEO", flag(&AccountRules::allowVideo)},
        {"FUNCTION_CLOSE_ACCOUNT", flag(&AccountRules::allowCloseAccount)},
        {"CA_LOGIN_CHECK", flag(&AccountRules::caLoginCheck)},
        {"CA_TRADE_CHECK", flag(&AccountRules::caTradeCheck)},
        {"ACCOUNT_LINKED_WORKSPACE", flag(&AccountRules::allowAccountLinkedWorkspace)},
        {"FUNCTION_QL_MOBILE_TRADING", flag(&AccountRules::allowQLTrading)},
        {"FUNCTION_INVESTING", flag(&AccountRules::allowInvesting)},
        {"FUNCTION_INVESTING_WITHDRAWAL", flag(&AccountRules::allowInvestingWithdrawal)},
        {"FUNCTION_INVESTING_NEWS", flag(&AccountRules::allowInvestingNews)},
        {"FUNCTION_INVESTING_TRADING_IDEAS", flag(&AccountRules::allowInvestingTradingIdeas)},
        {"FUNCTION_INVESTING_POSITION", flag(&AccountRules::allowInvestingPositions)},
        {"FUNCTION_INVESTING_ASSETS", flag(&AccountRules::allowInvestingAssets)},
        {"FUNCTION_INVESTING_WORKING_ORDERS", flag(&AccountRules::allowInvestingWorkingOrders)},
        {"FUNCTION_INVESTING_FILLED_ORDERS", flag(&AccountRules::allowInvestingFilledOrders)},
        {"FUNCTION_INVESTING_OPERATIONS", flag(&AccountRules::allowInvestingOperations)},
        {"FUNCTION_INVESTING_PIE", flag(&AccountRules::allowInvestingPieChart)},
        {"FUNCTION_INVESTING_LINE", flag(&AccountRules::allowInvestingLineChart)},
        {"FUNCTION_INVESTING_CHART", flag(&AccountRules::allowInvestingChart)},
        {"FUNCTION_INVESTING_WATCHLIST", flag(&AccountRules::allowInvestingWatchlist)},
        {"FUNCTION_INVESTING_OPTION_MASTER", flag(&AccountRules::allowInvestingOptionMaster)},
        {"FUNCTION_INVESTING_TRADING_CENTRAL", flag(&AccountRules::allowInvestingTradingCentral)},
        {"FUNCTION_INVESTING_PORTFOLIO_MANAGER", flag(&AccountRules::allowInvestingPortfolioManagement)},
        {"FUNCTION_INVESTING_IPO", flag(&AccountRules::allowInvestingIPOs)},
        {"FUNCTION_INVESTING_HIGH_LOW", flag(&AccountRules::allowInvestingHighLow)},
        {"FUNCTION_INVESTING_GAINERS_LOSERS", flag(&AccountRules::allowInvestingGainersLosers)},
        {"FUNCTION_INVESTING_TOP_VOLUME", flag(&AccountRules::allowInvestingTopVolume)},
        {"FUNCTION_INVESTING_MOST_TRADED_ALGORITHM", flag(&AccountRules::allowInvestingMostTraded)},
        {"FUNCTION_INVESTING_PRODUCTS", flag(&AccountRules::allowInvestingProducts)},
        {"FUNCTION_INVESTING_PROFILE", flag(&AccountRules::allowInvestingProfile)},
        {"FUNCTION_INVESTING_DIVIDENDS", flag(&AccountRules::allowInvestingDividends)},
        {"FUNCTION_TRADING_OUT_OF_SESSION", flag(&AccountRules::allowTradingOutOfSession)},
        {"FUNCTION_CONSENSUS_ALGORITHM", flag(&AccountRules::allowMarketConsensus)},
        {"FUNCTION_MOST_TRADED_ALGORITHM", flag(&AccountRules::allowMostTraded)},
        {"FUNCTION_ALLOW_INTEROPERABILITY_TRADING", flag(&AccountRules::allowInteroperabilityTrading)},
        {"FUNCTION_INVESTING_NOTIFICATIONS", flag(&AccountRules::allowInvestingNotifications)},
        {"FUNCTION_INVESTING_MANAGEDSTAT", flag(&AccountRules::allowInvestingManagedStatistics)},
        {"FUNCTION_INVESTING_VIDEO", flag(&AccountRules::allowInvestingVideo)},
        {"FUNCTION_INVESTING_CLOSE_ACCOUNT", flag(&AccountRules::allowInvestingCloseAccount)},
        {"FUNCTION_HEATMAP", flag(&AccountRules::allowHeatmap)},
        {"FUNCTION_ORDERS_WITH_NEGATIVE_PRICE", flag(&AccountRules::allowOrdersWithNegativePrice)},
        {"FUNCTION_PIE", flag(&AccountRules::allowPieChart)},
        {"VALUE_THROTLING_PANEL_LIMIT_ORDER_ENTRY_COUNT", integers(&AccountRules::orderEntryPanelCount)},
        {"VALUE_THROTLING_PANEL_LIMIT_WATCHLIST_COUNT", integers(&AccountRules::watchlistPanelCount)},
        {"VALUE_THROTLING_PANEL_LIMIT_SAVEDORDERS_COUNT", integers(&AccountRules::savedOrdersPanelCount)},
        {"VALUE_THROTLING_PANEL_LIMIT_MARGIN_INFO_COUNT", integers(&AccountRules::marginAnalyzerPanelCount)},
        {"VALUE_THROTLING_PANEL_LIMIT_PORTFOLIO_COUNT", integers(&AccountRules::portfolioPanelCount)},
        {"VALUE_THROTLING_PANEL_LIMIT_CHART_COUNT", integers(&AccountRules::chartPanelCount)},
        {"VALUE_THROTLING_PANEL_LIMIT_FXCELL_COUNT", integers(&AccountRules::fxCellPanelCount)},
        {"VALUE_THROTLING_PANEL_LIMIT_MARKETDEPTH_COUNT", integers(&AccountRules::marketDepthPanelCount)},
        {"VALUE_THROTLING_PANEL_LIMIT_MATRIX_COUNT", integers(&AccountRules::matrixPanelCount)},
        {"VALUE_THROTLING_PANEL_LIMIT_SCALPER_COUNT", integers(&AccountRules::scalperPanelCount)},
        {"VALUE_THROTLING_PANEL_LIMIT_TIMEANDSALES_COUNT", integers(&AccountRules::timeSalesPanelCount)},
        {"VALUE_THROTLING_PANEL_LIMIT_OPTIONMASTER_COUNT", integers(&AccountRules::optionMasterPanelCount)},
        {"VALUE_THROTLING_PANEL_LIMIT_GRID_COUNT", integers(&AccountRules::gridPanelCount)},
        {"VALUE_THROTLING_PANEL_LIMIT_TRADINGSYSTEMLIST_COUNT", integers(&AccountRules::tslPanelCount)},
        {"VALUE_THROTLING_PANEL_LIMIT_AGGRESSOR_BALANCE_COUNT",
         integers(&AccountRules::aggressorBalancePanelCount)},
        {"VALUE_THROTLING_PANEL_LIMIT_SUPER_DOM", integers(&AccountRules::superDOMPanelCount)},
        {"VALUE_THROTLING_PANEL_LIMIT_WATCHLIST_ROWS", integers(&AccountRules::watchlistPanelRows)},
        {"VALUE_THROTLING_PANEL_LIMIT_MARKET_DEPTH_ROWS", integers(&AccountRules::marketDepthPanelRows)},
        {"VALUE_THROTLING_PANEL_LIMIT_SAVEDORDERS_ROWS", integers(&AccountRules::savedOrdersPanelRows)},
        {"VALUE_THROTLING_PANEL_LIMIT_MARGIN_INFO_ROWS", integers(&AccountRules::marginAnalyzerPanelRows)},
        {"VALUE_THROTLING_PANEL_LIMIT_PORTFOLIO_ROWS", integers(&AccountRules::portfolioPanelRows)},
        {"VALUE_INSTRUMENT_TYPE_LIMIT", limits()},
        {"VALUE_QUOTE_HISTORY_DEPTH_LIMITS", texts(&AccountRules::quoteHistoryDepthLimits)},
        {"VALUE_DAILY_PROFIT_TARGET", doubles(&AccountRules::dailyProfitTarget)},
        {"VALUE_MARKET_DATA_SUBSCRIBER_STATUS", integers(&AccountRules::marketDataSubscriberStatus)},
    };
    // Returning a reference is fine because the static outlives the call, and it spares copying
    // the whole table for each applied rule.
    return savers;
}

} // namespace quantelo

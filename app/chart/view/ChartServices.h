#pragma once

#include "chart/tools/PositionOrderPlan.h"
#include "chart/trading/TradingToolsRenderer.h"
#include "controls/datasource/DataSourceServices.h"
#include "theme/branding/ChartAggregationType.h"
#include "theme/branding/WatermarkMode.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

struct Account;
class NotificationCenter;
class Product;
class SymbolInfo;
struct CashItemEnvironment;

// What a chart reads of its session and the application, filled by the chart
// panel from its context (in tests, by fakes). A function left empty answers
// as if the session had nothing to say: not ready, no account, no product.
struct ChartServices {
    // The session has logged in and finished its first transfer.
    std::function<bool()> sessionReady;
    // The user's main account.
    std::function<std::optional<std::int64_t>()> mainAccountID;
    // A product of the session's data cache by its number.
    std::function<std::shared_ptr<const Product>(std::int64_t productID)> productByID;
    // Whether the product applies to the symbol.
    std::function<bool(const Product& product, const SymbolInfo& symbol)> productCoversSymbol;
    // Numbers and dates are formatted by the user's region.
    std::function<bool()> regionalFormatting;
    // The rules of the user's main account allow price alerts.
    std::function<bool()> allowAlerts;
    // The profit of one unit sold at the first price and bought back at the
    // second, in the account's currency (the session's scheduler); none when
    // it cannot be told.
    std::function<std::optional<double>(const SymbolInfo& symbol, const Account& account, double openPrice,
                                        double closePrice)>
        estimatedProfit;
    // The minimal change of the asset type of that name in the session's
    // cache; none when it holds no such type.
    std::function<std::optional<double>(const std::string& assetName)> assetMinChange;
    // The funding rate of the instrument for the account as the info window
    // prints it; none when the instrument has no rate or the account no
    // terms for it.
    std::function<std::optional<std::string>(const SymbolInfo& symbol, const Account& account)> fundingText;
    // What the chart's bar series read of the session: instruments, history
    // loads and live quotes. None: a series gets no history and no quotes.
    std::shared_ptr<const CashItemEnvironment> barSeries;
    // The session's centre: the history limit and the products' status are
    // heard on it. None: the chart does not follow them.
    std::shared_ptr<NotificationCenter> notifications;
    // The branding's test mode: the chart publishes snapshots of itself.
    bool testMode = false;
    // What the data-source button reads of the session.
    DataSourceServices dataSource;
    // What the trading overlay reads of the session: its orders, positions
    // and alerts, the settings and the centre its changes are posted on.
    TradingToolsRenderer::Services tradingTools;
    // The branding's watermark of new charts and whether instrument logos may
    // be shown.
    WatermarkMode defaultWatermarkMode = WatermarkMode::symbol;
    bool instrumentLogosVisible = false;
    // The rate from the first currency to the second (the session's quote
    // store); empty: 1.
    std::function<double(const std::string& from, const std::string& to)> crossRate;
    // How distances are shown, and the product type orders are made for
    // (the application settings); empty: ticks, general.
    std::function<OffsetType()> offsetType;
    std::function<ProductType()> productType;
    // Opens the order entry panel filled with a position tool's plan; empty:
    // the tools' button does nothing.
    std::function<void(const PositionOrderPlan& plan)> openOrderEntry;
    // The bar aggregation kinds the branding offers, in its order.
    std::vector<ChartAggregationType> allowedChartAggregations{
        ChartAggregationType::tick, ChartAggregationType::time, ChartAggregationType::renko};
};

} // namespace quantelo

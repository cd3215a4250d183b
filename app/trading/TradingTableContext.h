#pragma once

// What the positions and order tables read besides their rows: the settings
// and branding choices fixed when a table is made, and where the trading
// data and the cross rates come from. A panel fills it from its session; the
// tables never reach for a shared session themselves.

#include "foundation/locale/LibraryEnums.h"
#include "foundation/numbers/Decimal.h"
#include "theme/branding/FilledOrdersInfoData.h"
#include "theme/branding/OrderInfoData.h"
#include "theme/branding/PositionInfoData.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

class DataCache;
class LocalizationSettings;
class MarketOperation;
class Order;
class Position;
class SymbolInfo;

struct TradingTableContext {
    // The settings and branding choices, read when the columns are made.
    bool disableRegionalFormattingNumbers = false;
    bool allowProductTypeControl = false;
    // The account rules let protective orders stand on their own: the tables
    // show no SL limit, SL value and offset columns.
    bool allowProtectiveOrders = false;
    bool showDisclosedQty = false;
    OffsetType offsetType = OffsetType::ticks;
    std::vector<PositionInfoData> forbiddenPositionColumns;
    std::vector<OrderInfoData> forbiddenOrderColumns;
    std::vector<FilledOrdersInfoData> forbiddenFilledOrdersColumns;

    // The trading data: positions, orders, accounts and assets, of the
    // session logged in now (a reconnect brings a fresh cache): asked for at
    // each read, never kept.
    std::function<std::shared_ptr<const DataCache>()> dataCache;
    // How instrument and order types are named (the session's); none: every
    // preference off.
    std::shared_ptr<const LocalizationSettings> wording;
    // The rate from one asset to another (NaN when unknown).
    std::function<double(const std::string& from, const std::string& to)> crossRate;
    // Whether a row's close or cancel control may be used; none answers no.
    std::function<bool(const Position&)> canOperatePosition;
    std::function<bool(const Order&)> canOperateOrder;
    // The current price of an order: its side's quote price under the
    // account's spread plan, with the direction of its last change.
    std::function<std::pair<std::optional<double>, std::optional<int>>(const Order&)> orderCurrentPrice;

    // The session's cache now; none without a source or a session.
    std::shared_ptr<const DataCache> cache() const { return dataCache ? dataCache() : nullptr; }
    // The locale numbers are shown in: none while regional formatting is off.
    std::optional<std::string> numberLocale() const;
    // The price at the instrument's tick precision for that price.
    std::string priceText(const SymbolInfo& symbol, double price) const;
    // A quantity column's total at the rows' own decimals; empty where the
    // rows' units differ (no decimals) or there is no sum.
    std::string quantityTotalText(const std::optional<double>& amount,
                                  const std::optional<int>& decimals) const;
    // A date as the tables show it, in the terminal's time zone.
    static std::string dateText(std::int64_t milliseconds);
    // The rate, 1 between an asset and itself.
    double rate(const std::string& from, const std::string& to) const;
};

// The current price rule of the working orders: ask for buys, bid for the
// rest, each through the account's spread plan.
std::pair<std::optional<double>, std::optional<int>> orderQuotePrice(const Order& order);

// The numbers the table rules share.
namespace TradingTableNumbers {
// The width the trading tables' columns start at.
inline constexpr double columnWidth = 90;
// None for NaN.
std::optional<double> numberOrNone(double value);
std::optional<double> decimalValue(const std::optional<Decimal>& value);
// The side code: buy 0, sell 1, none -1.
double sideCode(const MarketOperation& operation);
} // namespace TradingTableNumbers

} // namespace quantelo

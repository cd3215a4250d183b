#pragma once

#include "foundation/dates/DateUtils.h"
#include "foundation/numbers/Decimal.h"
#include "services/EventKeyValue.h"

#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class DataCache;
class ICommonSettings;
class LocalizationSettings;
class MarketOperation;
class Order;
class SymbolInfo;
struct Account;
enum class OrderValidity : std::int64_t;

// The texts and detail lines that several event-log builders share.
namespace EventLogTexts {

// The operation's symbol, else the cache's symbol under its symbol id.
std::shared_ptr<const SymbolInfo> resolveSymbol(const MarketOperation& operation, const DataCache* cache);
// The operation's account, else the cache's account under its account id.
std::shared_ptr<const Account> resolveAccount(const MarketOperation& operation, const DataCache* cache);

// A quantity in lots with the lot-step decimals, or in units (lots times the
// lot size, the decimal's own text; none without a lot size).
std::optional<std::string> quantityText(const SymbolInfo& symbol, const Decimal& lots, bool inLots);
std::string priceText(const SymbolInfo& symbol, const std::optional<Decimal>& price);
// Short date and medium time in the current locale and the library's time zone.
std::string dateText(Date date);
// The validity's name; a good-till-date order adds its expiry date.
std::string validityText(OrderValidity validity, const std::optional<Date>& expireAtDate);
std::string instrumentTypeText(const SymbolInfo& symbol, const LocalizationSettings& wording);
// The instrument as the terminal names it elsewhere ("EUR/USD", "ESH7"): its
// short name in the current language, else its full name, else its name.
std::string symbolName(const SymbolInfo& symbol);
// The route's name when the symbol names its route, else none.
std::optional<std::string> routeText(const SymbolInfo& symbol);
// The product type's name; none for the general and null types.
std::optional<std::string> productTypeText(const MarketOperation& operation, const SymbolInfo& symbol);
std::string sendFromText(const MarketOperation& operation);
// The exchange line; none at all for forex instruments.
std::optional<EventKeyValue> exchangeRow(const SymbolInfo& symbol);

// The shared stop-loss, take-profit, trigger and leverage lines.
std::optional<EventKeyValue> leverageRow(const MarketOperation& operation);
EventKeyValue slPriceRow(const MarketOperation& operation, const SymbolInfo& symbol,
                         const ICommonSettings& settings);
EventKeyValue slLimitPriceRow(const MarketOperation& operation, const SymbolInfo& symbol,
                              const ICommonSettings& settings);
EventKeyValue tpPriceRow(const MarketOperation& operation, const SymbolInfo& symbol,
                         const ICommonSettings& settings);
EventKeyValue slTriggerRow(const MarketOperation& operation, const SymbolInfo& symbol,
                           const Account& account);
EventKeyValue tpTriggerRow(const MarketOperation& operation, const SymbolInfo& symbol,
                           const Account& account);
EventKeyValue sltpTriggerRow(const Order& order, const SymbolInfo& symbol, const Account& account);

} // namespace EventLogTexts

} // namespace quantelo

#pragma once

// What a price ladder reads of the session, filled by its host from the
// panel's context (tests fill their own): the data cache's orders, positions
// and accounts, the centre the session posts its order and position news
// on, the level 2 books and the user's settings. A member left empty does
// without: no markers, no notices followed, no sizes, the settings'
// defaults (ticks, regional formatting on, stop orders, units). Main thread.

#include "foundation/numbers/Decimal.h"
#include "properties/model/SessionLookups.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class MarketOperation;
class NotificationCenter;
struct QuoteLevel2Book;
enum class OffsetType : int;
enum class OrderType : std::int64_t;

struct LadderServices {
    SessionLookups lookups;
    std::shared_ptr<NotificationCenter> notifications;
    // The symbol's depth book as last published; nullptr for none.
    std::function<std::shared_ptr<const QuoteLevel2Book>(const SymbolID&)> level2Book;
    std::function<OffsetType()> offsetType;
    std::function<bool()> disableRegionalFormattingNumbers;
    // Stop losses are placed as stop-limit orders.
    std::function<bool()> useStopLimitInsteadStop;
    std::function<bool()> showQuantityInLots;
    // The ticks between a stop-limit order's stop and its limit (1,000
    // without the settings).
    std::function<Decimal()> limitOffsetTicks;
    // Whether the stop loss and take profit of such an operation are
    // offsets (never without the order entry's rules).
    std::function<bool(const MarketOperation&, OrderType)> isSlTpInOffset;

    // The locale numbers are printed in: none while regional formatting is
    // off, else the application's.
    std::optional<std::string> numberLocale() const;
};

} // namespace quantelo

#pragma once

#include "foundation/numbers/Decimal.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/Route.h"
#include "instruments/VariableTickGroup.h"
#include "protocol/InstrumentEnums.h"
#include "protocol/OrderEnums.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// The trading information of an instrument on a route. Built from its fields and
// not changed afterwards, so it is shared between queues without a lock.
class SymbolInfo {
public:
    // A period of the symbol's trading session.
    struct SessionPeriod {
        // Start and end as offsets from the trading day's base time, in milliseconds.
        std::optional<std::int64_t> startOffset;
        std::optional<std::int64_t> endOffset;
        // The operations the period allows: 1 new, 2 modify, 3 cancel.
        std::vector<int> allowedOperations;
        // Only orders that close positions are accepted.
        bool closingOnly = false;
    };

    struct Fields {
        std::string name;
        std::shared_ptr<const Instrument> instrument;
        Route route;
        TradeMode tradingMode = TradeMode::null;
        DeliveryStatus deliveryStatus = DeliveryStatus::null;
        std::optional<VariableTickGroup> defaultTickGroup;
        double lotSizeDoubleValue = 1; // units per lot
        int lotStepPrecision = 0;      // decimals of the lot step
        Quote quote;
        // The day period of the trading session, in milliseconds.
        std::int64_t dayPeriodStart = 0;
        std::int64_t dayPeriodEnd = 0;
        // The trading session the symbol trades in and the start of its current
        // trading day (milliseconds since 1970), when known.
        std::optional<std::string> tradingSessionName;
        std::optional<std::int64_t> tradingDayBaseTime;
        // The period of the trading session the symbol is in now, when known.
        std::optional<SessionPeriod> currentSessionPeriod;
        // The order types the symbol allows, in the symbol's order.
        std::vector<OrderType> allowedOrderTypes;
    };

    explicit SymbolInfo(Fields fields) : fields_(std::move(fields)) {}

    const std::string& name() const { return fields_.name; }
    const std::shared_ptr<const Instrument>& instrument() const { return fields_.instrument; }
    const Route& route() const { return fields_.route; }
    TradeMode tradingMode() const { return fields_.tradingMode; }
    DeliveryStatus deliveryStatus() const { return fields_.deliveryStatus; }
    const std::optional<VariableTickGroup>& defaultTickGroup() const { return fields_.defaultTickGroup; }
    double lotSizeDoubleValue() const { return fields_.lotSizeDoubleValue; }
    int lotStepPrecision() const { return fields_.lotStepPrecision; }
    const Quote& quote() const { return fields_.quote; }
    std::int64_t dayPeriodStart() const { return fields_.dayPeriodStart; }
    std::int64_t dayPeriodEnd() const { return fields_.dayPeriodEnd; }
    const std::optional<std::string>& tradingSessionName() const { return fields_.tradingSessionName; }
    const std::optional<std::int64_t>& tradingDayBaseTime() const { return fields_.tradingDayBaseTime; }
    const std::optional<SessionPeriod>& currentSessionPeriod() const { return fields_.currentSessionPeriod; }
    const std::vector<OrderType>& allowedOrderTypes() const { return fields_.allowedOrderTypes; }

    // A price with all the decimals of the default tick group, cut toward zero;
    // "-" for no price.
    std::string formatPrice(const std::optional<Decimal>& price) const;
    std::string formatPrice(std::optional<double> price) const;
    // A quantity with all the decimals of the lot step, in the number locale.
    std::string formatQuantity(std::optional<double> quantity) const;

private:
    Fields fields_;
};

} // namespace quantelo

#pragma once

#include "foundation/Decimal.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/Route.h"
#include "instruments/VariableTickGroup.h"
#include "protocol/InstrumentEnums.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

// The trading information of an instrument on a route. Built from its fields and
// not changed afterwards, so it is shared between queues without a lock.
class SymbolInfo {
public:
    struct Fields {
        std::string name;
        std::shared_ptr<const Instrument> instrument;
        Route route;
        TradeMode tradingMode = TradeMode::null;
        DeliveryStatus deliveryStatus = DeliveryStatus::null;
        std::optional<VariableTickGroup> defaultTickGroup;
        double lotSizeDoubleValue = 1;  // units per lot
        int lotStepPrecision = 0;       // decimals of the lot step
        Quote quote;
        // The day period of the trading session, in milliseconds.
        std::int64_t dayPeriodStart = 0;
        std::int64_t dayPeriodEnd = 0;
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

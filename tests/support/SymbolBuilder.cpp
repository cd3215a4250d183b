/*
 * Collects a symbol's values through chained setters and turns them into SymbolInfo objects for
 * tests. Setters change the builder in place, so where two write the same field the later call
 * wins. Building works on a copy of the collected fields, so one builder can be adjusted and built
 * from repeatedly.
 */
#include "support/SymbolBuilder.h"

#include <utility>

namespace quantelo::test {

SymbolBuilder& SymbolBuilder::id(const SymbolID& symbolID) {
    fields_.symbolID = symbolID;
    return *this;
}

// Kept apart from the fields and passed to SymbolInfo as its own argument; an instrument set on
// the builder is not changed by it.
SymbolBuilder& SymbolBuilder::instrumentID(std::int32_t instrumentID) {
    instrumentID_ = instrumentID;
    return *this;
}

SymbolBuilder& SymbolBuilder::name(std::string name) {
    fields_.name = std::move(name);
    return *this;
}

SymbolBuilder& SymbolBuilder::instrument(std::shared_ptr<const Instrument> instrument) {
    fields_.instrument = std::move(instrument);
    return *this;
}

// Changes a copy, since the instrument given may be shared with other symbols. Call it after
// instrument(), which would replace the copy and lose the type.
SymbolBuilder& SymbolBuilder::instrumentType(KXInstrumentType type) {
    auto instrument = fields_.instrument ? std::make_shared<Instrument>(*fields_.instrument)
                                         : std::make_shared<Instrument>();
    instrument->type = type;
    fields_.instrument = std::move(instrument);
    return *this;
}

SymbolBuilder& SymbolBuilder::route(std::shared_ptr<const Route> route) {
    fields_.route = std::move(route);
    return *this;
}

SymbolBuilder& SymbolBuilder::environment(std::shared_ptr<const SymbolEnvironment> environment) {
    fields_.environment = std::move(environment);
    return *this;
}

SymbolBuilder& SymbolBuilder::quote(const Quote& quote) {
    quote_ = quote;
    return *this;
}

// The cost is set equal to the size: tickSize(0.25, 2) gives size 0.25, cost 0.25 and precision 2.
// This replaces the whole group, including one set by tickGroup().
SymbolBuilder& SymbolBuilder::tickSize(double size, std::optional<int> precision) {
    VariableTickGroup group;
    group.setTickSize(size);
    group.setTickCost(size);
    if (precision) {
        group.setPrecision(*precision);
    }
    fields_.defaultTickGroup = group;
    return *this;
}

SymbolBuilder& SymbolBuilder::tickGroup(std::optional<VariableTickGroup> group) {
    fields_.defaultTickGroup = std::move(group);
    return *this;
}

SymbolBuilder& SymbolBuilder::tickBands(std::vector<VariableTickGroup> bands) {
    fields_.variableTickSizes = std::move(bands);
    return *this;
}

SymbolBuilder& SymbolBuilder::lotSize(Decimal units) {
    fields_.lotSize = units;
    return *this;
}

// Sets only the double value; lotSize() writes a separate field, and neither updates the other.
SymbolBuilder& SymbolBuilder::lotSizeValue(double units) {
    fields_.lotSizeDoubleValue = units;
    return *this;
}

SymbolBuilder& SymbolBuilder::lotStepPrecision(int decimals) {
    fields_.lotStepPrecision = decimals;
    return *this;
}

SymbolBuilder& SymbolBuilder::tradingMode(TradeMode mode) {
    fields_.tradingMode = mode;
    return *this;
}

SymbolBuilder& SymbolBuilder::tradeSessionStatusID(std::int64_t statusID) {
    fields_.tradeSessionStatusID = statusID;
    return *this;
}

// Runs `adjust` at once, so it sees only what earlier calls have set.
SymbolBuilder& SymbolBuilder::with(const std::function<void(SymbolInfo::Fields&)>& adjust) {
    adjust(fields_);
    return *this;
}

// A quote given through quote() overrides one that with() put in the fields. Each build gets its
// own Quote object.
SymbolInfo::Fields SymbolBuilder::builtFields() const {
    auto fields = fields_;
    if (quote_) {
        fields.quote = std::make_shared<const Quote>(*quote_);
    }
    return fields;
}

SymbolInfo SymbolBuilder::build() const { return SymbolInfo(builtFields(), instrumentID_); }

std::shared_ptr<SymbolInfo> SymbolBuilder::shared() const {
    return std::make_shared<SymbolInfo>(builtFields(), instrumentID_);
}

} // namespace quantelo::test

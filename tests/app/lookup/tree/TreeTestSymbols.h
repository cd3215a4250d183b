#pragma once

// Symbols of the lookup tree's tests: instruments of one type on route 7, the
// display symbol and full name given, everything else as a test sets it.

#include "instruments/Instrument.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "support/SymbolBuilder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace quantelo::test {

inline std::shared_ptr<const Instrument> treeInstrument(std::int32_t id, KXInstrumentType type,
                                                        std::string name = "INSTR") {
    auto instrument = std::make_shared<Instrument>();
    instrument->instrumentID = id;
    instrument->type = type;
    instrument->name = std::move(name);
    instrument->tradingEx = "CME";
    return instrument;
}

inline std::shared_ptr<const Route> treeRoute(std::int32_t id = 7) {
    auto route = std::make_shared<Route>();
    route->routeID = id;
    return route;
}

// A symbol of the instrument on route 7 named `display` (full name the same
// unless given).
inline std::shared_ptr<const SymbolInfo>
treeSymbol(const std::shared_ptr<const Instrument>& instrument, const SymbolID& id,
           const std::string& display, const std::function<void(SymbolInfo::Fields&)>& adjust = {}) {
    return SymbolBuilder()
        .id(id)
        .instrumentID(instrument ? instrument->instrumentID : -1)
        .instrument(instrument)
        .route(treeRoute(id.routeID()))
        .with([&](SymbolInfo::Fields& fields) {
            fields.defaultSymbol = display;
            fields.defaultFullSymbolName = display;
            if (adjust) {
                adjust(fields);
            }
        })
        .shared();
}

} // namespace quantelo::test

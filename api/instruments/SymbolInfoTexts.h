#pragma once

// The display texts that word a symbol: its product types, delivery and
// trading status, the operations and order types it allows, its session
// period. Like LocalizationUtils, each function returns the text of a
// localization key in the current display language (a key missing from the
// string files shows as the key itself); the key functions return the key.

#include "protocol/InstrumentEnums.h"
#include "protocol/PositionEnums.h"
#include "protocol/TradingSessionEnums.h"

#include <string>
#include <vector>

namespace quantelo {

class SymbolInfo;

class SymbolInfoTexts {
public:
    SymbolInfoTexts() = delete;

    // Delivery products of futures, options and futures CFDs read "carry
    // forward"; without a symbol or an instrument, "delivery".
    static std::string symbolProductTypeKey(ProductType type, const SymbolInfo* symbol);
    static std::string symbolProductTypeText(ProductType type, const SymbolInfo* symbol);
    static std::vector<std::string> productTypeKeys(const std::vector<ProductType>& types,
                                                    const SymbolInfo* symbol);
    static std::string deliveryStatusText(const SymbolInfo& symbol);

    static std::string tradingStatusText(const SymbolInfo& symbol);
    static std::string allowedOperationsText(const SymbolInfo& symbol);
    static std::string allowedOperationsSummary(const SymbolInfo& symbol, TradeMode mode);
    static std::string sessionPeriodText(TradeSessionDayPeriodType period, const SymbolInfo* symbol);
    // The order types the symbol allows, in its order, joined by commas.
    static std::string allowedOrderTypesText(const SymbolInfo& symbol);
};

} // namespace quantelo

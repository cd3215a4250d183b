#pragma once

#include "protocol/OrderEnums.h"
#include "protocol/SymbolID.h"

#include <memory>
#include <string>

namespace quantelo {

class DataCache;
class SymbolInfo;

// One row of the market consensus tables: a symbol and the share of
// positions long (type buy) or short (type sell) on it, with the row's
// highlights. The panel keeps one per symbol and side for its lifetime.
// Main thread.
struct MarketConsensusItem {
    // The symbol is looked up in the cache (none when unknown).
    MarketConsensusItem(const SymbolID& symbolID, std::string name, MarketOperationType type,
                        bool expertChoice, double percent, const DataCache* cache);

    std::shared_ptr<const SymbolInfo> symbol;
    SymbolID symbolID;
    // The name the scanner delivered; shown while the symbol is unknown.
    std::string name;
    double percent = 0;
    MarketOperationType type = MarketOperationType::buy;
    bool expertChoice = false;
    bool isRightSelected = false;
    bool isLeftSelected = false;

    // Symbol id, percent, type and expert mark; the symbol, name and highlights take no part.
    friend bool operator==(const MarketConsensusItem& a, const MarketConsensusItem& b) {
        return a.symbolID == b.symbolID && a.percent == b.percent && a.type == b.type &&
               a.expertChoice == b.expertChoice;
    }
};

} // namespace quantelo

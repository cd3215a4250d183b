#pragma once

#include "foundation/numbers/Decimal.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

class Position;
struct Account;

// The net view of a set of open positions: the quantities held long and short,
// the net quantity, the summed profit and loss, the costs of both sides, the
// breakeven price and the exposures. It only adds up figures the positions
// already carry; nothing is rounded (display rounding belongs to the views).
//
// A plain value owned by one thread at a time; it takes no lock.
class PositionBalance {
public:
    // The positions covered, by position id.
    std::map<std::int64_t, std::shared_ptr<const Position>> positions;
    std::optional<Decimal> longQty;
    std::optional<Decimal> shortQty;
    std::optional<Decimal> netPositionQty;
    std::optional<double> grossPl;
    std::optional<double> positionValue;
    std::optional<double> breakevenPoint;
    std::optional<double> averageLong;
    std::optional<double> averageShort;
    std::optional<double> grossExposure;
    std::optional<double> netExposure;
    std::optional<double> currentPrice;
    std::optional<double> netPl;
    std::optional<double> plTicks;
    std::optional<double> shortFullCost;
    std::optional<double> longFullCost;

    // Drops the position; the totals are recomputed unless it was the last
    // one (they then keep their values).
    void removePosition(const Position& position, bool inServerCurrency);
    // Stores (or replaces) the position and recomputes.
    void addPosition(const std::shared_ptr<const Position>& position, bool inServerCurrency);
    // Recomputes every field but the positions. Money figures are the server
    // currency ones when the session counts balances in server currency.
    void recalculate(bool inServerCurrency);

    // The load filter: the account, the same tradable and route, and no
    // corporate action.
    static bool belongsTo(const Position& position, std::int64_t accountID, const SymbolID& symbolID);

    // The part of one position in `grossPl`: its gross P/L, in the server
    // currency when the balances are counted in it; NaN while not valued.
    static double grossPlOf(const Position& position, bool inServerCurrency);
    // The decimals the money P/L is written with: those of the account's
    // current asset, 2 without one.
    static int moneyDecimals(const Account* account);
    // A P/L in money as a positions bar writes it: cut toward zero (after a
    // 1e-9 nudge away from it) to `moneyDecimals`, the unit after a blank.
    // The markers of a position read the same figure.
    static std::string moneyPlText(std::optional<double> value, const Account* account,
                                   std::optional<std::string_view> unit = std::nullopt);
};

} // namespace quantelo

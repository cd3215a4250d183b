#pragma once

#include "foundation/numbers/Decimal.h"
#include "instruments/RiskPlanSource.h"
#include "protocol/InstrumentEnums.h"
#include "trading/MarginCoefficient.h"
#include "trading/MarginLeverage.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace quantelo {

class SymbolInfo;

// One entry of a risk plan: what an account may do with the instruments of
// one scope (a route, an instrument group, an instrument, a contract or a
// tradable, for one product type). The risk-plan store links each entry to the
// entry of the next wider scope; most settings an entry does not set itself
// are read from that parent, down the chain, and then fall back to a default.
//
// Built by one store on the trade queue and published whole
// (shared_ptr<const RiskPlanEntry>); never changed once shared.
class RiskPlanEntry final : public IRiskPlanEntry {
public:
    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // The lot values of "no limit".
    static constexpr std::int64_t kNoLimit = std::numeric_limits<std::int64_t>::max();

    bool allowWithdrawalUnrealizedProfit = false;
    std::int32_t routeID = -1;
    std::int64_t instrumentTypeID = -1;
    std::int32_t instrumentID = -1;
    std::int64_t tradableID = -1;
    std::int64_t contractID = -1;
    // The raw value of the product type.
    std::int64_t productType = -1;
    std::optional<bool> allowOvernightTrading;
    // The margin currency id.
    std::optional<std::int32_t> marginCCY;
    std::int64_t maxPositionQtyPerSymbol = kNoLimit;
    std::vector<MarginCoefficient> marginCoeficients;
    std::vector<MarginLeverage> marginLeverages;
    std::shared_ptr<const RiskPlanEntry> parentRiskPlanEntry;
    // Kept for the stores; nothing here reads it.
    std::shared_ptr<const RiskPlanEntry> contractRiskPlanEntry;

    // Settings over the entry's own values. Reading answers the own value when
    // set; most then ask the parent chain; the rest, and the end of the chain,
    // answer the default.
    bool useSettledCashForStocksForOpenedPositionsInMA() const;
    void setUseSettledCashForStocksForOpenedPositionsInMA(bool value) {
        _useSettledCashForStocksForOpenedPositionsInMA = value;
    }
    bool useSettledCollateralForOpenedPositionsInMA() const;
    void setUseSettledCollateralForOpenedPositionsInMA(bool value) {
        _useSettledCollateralForOpenedPositionsInMA = value;
    }
    bool useUnsettledCollateralInMA() const;
    void setUseUnsettledCollateralInMA(bool value) { _useUnsettledCollateralInMA = value; }
    bool useUnsettledCollateralInWA() const;
    void setUseUnsettledCollateralInWA(bool value) { _useUnsettledCollateralInWA = value; }
    std::int64_t optionType() const;
    void setOptionType(std::int64_t value) { _optionType = value; }
    double strikePrice() const;
    void setStrikePrice(double value) { _strikePrice = value; }
    double marginCoef() const;
    void setMarginCoef(double value) { _marginCoef = value; }
    bool isShortable() const;
    void setIsShortable(bool value) { _isShortable = value; }
    InstrumentMarginType marginType() const;
    void setMarginType(InstrumentMarginType value) { _marginType = value; }
    std::int8_t hedgeMargin() const;
    void setHedgeMargin(std::int8_t value) { _hedgeMargin = value; }
    double hedgedMarginCallCoef() const;
    void setHedgedMarginCallCoef(double value) { _hedgedMarginCallCoef = value; }
    MarginMode marginMode() const;
    void setMarginMode(MarginMode value) { _marginMode = value; }
    bool useOvernightMargin() const;
    void setUseOvernightMargin(bool value) { _useOvernightMargin = value; }
    bool positionCloseOnly() const override;
    void setPositionCloseOnly(bool value) { _positionCloseOnly = value; }
    bool useLongShortMargin() const;
    void setUseLongShortMargin(bool value) { _useLongShortMargin = value; }
    bool isOpenPriceInMargin() const;
    void setIsOpenPriceInMargin(bool value) { _isOpenPriceInMargin = value; }
    bool useSameCrossPriceforCloseOpen() const;
    void setUseSameCrossPriceforCloseOpen(bool value) { _useSameCrossPriceforCloseOpen = value; }

    // The entry's minimal lot when set (not NaN), else the symbol's when
    // above 0, else NaN.
    double minimalLotForSymbol(const SymbolInfo& symbol) const;
    // The symbol's decimal minimal lot when the entry has none and the
    // symbol's is above 0, else the entry's decimal minimal lot.
    Decimal minimalLotBDForSymbol(const SymbolInfo& symbol) const override;
    // A negative lot stores NaN; any other value is kept, its decimal rounded
    // half away from zero at 10 places.
    void setMinimalLot(double value);
    // The entry's maximal lot unless it is "no limit"; else the symbol's when
    // at least 1; else "no limit".
    std::int64_t maxLotForSymbol(const SymbolInfo& symbol) const;
    // The symbol's decimal maximal lot when the entry has no limit and the
    // symbol's maximal lot is at least 1, else the entry's decimal maximal
    // lot (NaN until set).
    Decimal maxLotBDForSymbol(const SymbolInfo& symbol) const override;
    // A negative value stores "no limit".
    void setMaxLot(std::int64_t value);

    // A new entry with the scope, product type, overnight flag, parent and
    // withdrawal flag of this one; nothing else is copied.
    RiskPlanEntry copy() const;

    // Same scope and product type, same overnight flag (or both unset) and
    // equal parents (or both none).
    friend bool operator==(const RiskPlanEntry& a, const RiskPlanEntry& b);

private:
    template <typename T>
    T inherited(std::optional<T> RiskPlanEntry::*field, T fallback) const {
        for (const RiskPlanEntry* entry = this; entry; entry = entry->parentRiskPlanEntry.get()) {
            if (const auto& value = entry->*field) {
                return *value;
            }
        }
        return fallback;
    }

    std::optional<bool> _useSettledCashForStocksForOpenedPositionsInMA;
    std::optional<bool> _useSettledCollateralForOpenedPositionsInMA;
    std::optional<bool> _useUnsettledCollateralInMA;
    std::optional<bool> _useUnsettledCollateralInWA;
    std::optional<std::int64_t> _optionType;
    std::optional<double> _strikePrice;
    std::optional<double> _marginCoef;
    std::optional<bool> _isShortable;
    std::optional<InstrumentMarginType> _marginType;
    std::optional<std::int8_t> _hedgeMargin;
    std::optional<double> _hedgedMarginCallCoef;
    std::optional<MarginMode> _marginMode;
    std::optional<bool> _useOvernightMargin;
    std::optional<bool> _positionCloseOnly;
    std::optional<bool> _useLongShortMargin;
    std::optional<bool> _isOpenPriceInMargin;
    std::optional<bool> _useSameCrossPriceforCloseOpen;
    double minimalLot_ = kNaN;
    Decimal minimalLotBD_ = Decimal::notANumber();
    std::int64_t maxLot_ = kNoLimit;
    Decimal maxLotBD_ = Decimal::notANumber();
};

} // namespace quantelo

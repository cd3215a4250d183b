#pragma once

#include "foundation/numbers/Decimal.h"

#include <cstdint>
#include <memory>

namespace quantelo {

// One band of an instrument's tick table: from `lowLimit` upwards prices move
// in steps of `tickSize`, each worth `tickCost`. Every number is kept as a
// double and as a decimal; `precision` is the decimals of prices in the band.
//
// Setting a double also sets its decimal: the double's shortest decimal form
// rounded half away from zero to 10 places (so 0.1 + 0.2 becomes 0.3); a NaN
// or infinite double gives a NaN decimal. Setting tickSize also sets precision.
// Setting a decimal or the precision stores that value alone (with the unit
// cost below, which follows the decimals).
//
// The band also keeps its unit cost, the money value of one price unit:
// tickCost / tickSize in decimals (0 while the tick size is 0), with its
// double. Every setter of either keeps it up to date, so readers (the
// contract multiplier of every order and position report) take it as it is.
//
// A band is a value. The doubles sit in the band, where tick arithmetic reads
// them; the decimals sit in a block its copies share until one of them
// changes, so the many symbols of an instrument carry one set of them.
class VariableTickGroup {
public:
    VariableTickGroup() = default;
    // As the three double setters, with one block for the decimals.
    VariableTickGroup(double lowLimit, double tickSize, double tickCost);

    double lowLimit() const { return lowLimit_; }
    const Decimal& lowLimitDN() const { return decimals().lowLimit; }
    double tickSize() const { return tickSize_; }
    const Decimal& tickSizeDN() const { return decimals().tickSize; }
    double tickCost() const { return tickCost_; }
    const Decimal& tickCostDN() const { return decimals().tickCost; }
    int precision() const { return precision_; }
    const Decimal& unitCostDN() const { return decimals().unitCost; }
    double unitCost() const { return decimals().unitCostValue; }

    void setLowLimit(double value);
    void setTickSize(double value);
    void setTickCost(double value);
    void setLowLimitDN(const Decimal& value) { editDecimals().lowLimit = value; }
    void setTickSizeDN(const Decimal& value);
    void setTickCostDN(const Decimal& value);
    void setPrecision(int value) { precision_ = value; }

    // The decimal a double setter stores.
    static Decimal decimalOf(double value);

private:
    struct Decimals {
        Decimal lowLimit;
        Decimal tickSize;
        Decimal tickCost;
        // tickCost / tickSize (0 for a zero size) and its double.
        Decimal unitCost;
        double unitCostValue = 0;

        void updateUnitCost();
    };
    static const Decimals& zeroDecimals();
    const Decimals& decimals() const { return decimals_ ? *decimals_ : zeroDecimals(); }
    // The band's own decimals, copied first: other bands may share these.
    Decimals& editDecimals();

    double lowLimit_ = 0;
    double tickSize_ = 0;
    double tickCost_ = 0;
    // 2 for a new band, although its tick size is 0.
    int precision_ = 2;
    // Null: all the decimals 0.
    std::shared_ptr<Decimals> decimals_;
};

} // namespace quantelo

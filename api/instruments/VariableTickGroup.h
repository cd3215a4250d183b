#pragma once

#include "foundation/numbers/Decimal.h"

#include <cstdint>

namespace quantelo {

// One band of an instrument's tick table: from `lowLimit` upwards prices move
// in steps of `tickSize`, each worth `tickCost`. Every number is kept as a
// double and as a decimal; `precision` is the decimals of prices in the band.
//
// Setting a double also sets its decimal: the double's shortest decimal form
// rounded half away from zero to 10 places (so 0.1 + 0.2 becomes 0.3); a NaN
// or infinite double gives a NaN decimal. Setting tickSize also sets precision.
// Setting a decimal or the precision stores that value alone.
class VariableTickGroup {
public:
    double lowLimit() const { return lowLimit_; }
    const Decimal& lowLimitDN() const { return lowLimitDN_; }
    double tickSize() const { return tickSize_; }
    const Decimal& tickSizeDN() const { return tickSizeDN_; }
    double tickCost() const { return tickCost_; }
    const Decimal& tickCostDN() const { return tickCostDN_; }
    int precision() const { return precision_; }

    void setLowLimit(double value);
    void setTickSize(double value);
    void setTickCost(double value);
    void setLowLimitDN(const Decimal& value) { lowLimitDN_ = value; }
    void setTickSizeDN(const Decimal& value) { tickSizeDN_ = value; }
    void setTickCostDN(const Decimal& value) { tickCostDN_ = value; }
    void setPrecision(int value) { precision_ = value; }

    // The decimal a double setter stores.
    static Decimal decimalOf(double value);

private:
    double lowLimit_ = 0;
    Decimal lowLimitDN_;
    double tickSize_ = 0;
    Decimal tickSizeDN_;
    double tickCost_ = 0;
    Decimal tickCostDN_;
    // 2 for a new band, although its tick size is 0.
    int precision_ = 2;
};

} // namespace quantelo

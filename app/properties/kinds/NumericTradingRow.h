#pragma once

#include "foundation/numbers/Decimal.h"

#include <optional>
#include <string>

namespace quantelo {

// The news a trading row's numeric editor hands to its row (quantity, price,
// stop loss, take profit). The editor's relay holds the row weakly. A row
// never stores a number that is not a number: it keeps its last value and
// reports the empty-value message instead. Main thread only.
class NumericTradingRow {
public:
    virtual ~NumericTradingRow() = default;

    // The editor committed a value.
    virtual void valueChanged(const Decimal& number) = 0;
    // The edit's right or left button was pressed; the flag is its new state.
    virtual void rightButtonPressed(bool /*checked*/) {}
    virtual void leftButtonPressed(bool /*checked*/) {}
    // The editor's validation message, none when it clears.
    virtual void errorChanged(const std::optional<std::string>& text) = 0;

protected:
    // The message a row reports for a committed value that is not a number.
    static std::string notANumberMessage();
    // True, after reporting the empty-value message, when the committed value
    // is not a number and must not be stored.
    bool refuseNotANumber(const Decimal& number);
};

} // namespace quantelo

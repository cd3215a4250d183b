#pragma once

#include <map>
#include <optional>

namespace quantelo {

// The quantities a table's total adds up, counted row by row: how many rows
// show each number of decimals, and how many count in each unit (lots of a
// contract size, contracts).
class QuantityUnits {
public:
    // A row's quantity counted in (sign 1) or out (sign -1).
    void count(int decimals, double unit, int sign);
    void clear();
    // The decimals the total is written with: the most any row shows, 0 with
    // no rows; none where the rows count in different units.
    std::optional<int> totalDecimals() const;

private:
    std::map<int, int> decimals_;
    std::map<double, int> units_;
};

} // namespace quantelo

#pragma once

namespace quantelo {

// One row of a price-dependent tick table: from `lowLimit` upwards prices move
// in steps of `tickSize`, each worth `tickCost`. The decoder sets all three
// values before anyone else sees the row.
struct VariableTickGroupBean {
    double lowLimit = 0;
    double tickSize = 0;
    double tickCost = 0;
};

} // namespace quantelo

#pragma once

#include "workspace/records/TableTestObject.h"

namespace quantelo {

// One side of the market depth as drawn: "columns" and "visibleRows" as in a
// table snapshot. The depth view makes a new pair on every drawing pass.
class MarketDepthTestTable : public TableTestObject {};

} // namespace quantelo

#pragma once

#include "workspace/records/TableTestObject.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace quantelo {

// One side of the market depth as drawn: "columns" then "visibleRows", as in
// a table snapshot, and nothing else. The depth view replaces both lists on
// every row build. Snapshots only carry data out: one read back is empty.
class MarketDepthTestTable : public TableTestObject {
public:
    // Replaces both lists at once.
    void update(std::vector<TableTestColumn> shownColumns, std::vector<TableTestRow> rows);
    // An empty table, whatever the object holds.
    static MarketDepthTestTable decode(const nlohmann::json& in);
};

} // namespace quantelo

/*
 * Moves both lists in with one call, so an update leaves no old rows under new columns.
 */
#include "workspace/records/MarketDepthTestTable.h"

#include <utility>

namespace quantelo {

void MarketDepthTestTable::update(std::vector<TableTestColumn> shownColumns, std::vector<TableTestRow> rows) {
    columns = std::move(shownColumns);
    visibleRows = std::move(rows);
}

MarketDepthTestTable MarketDepthTestTable::decode(const nlohmann::json& /*in*/) { return {}; }

} // namespace quantelo

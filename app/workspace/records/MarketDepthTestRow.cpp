/*
 * Converts one row of texts to JSON and back; reading is strict, so a single cell that is not a
 * text refuses the whole row, while an empty list gives a row without cells.
 */
#include "workspace/records/MarketDepthTestRow.h"

namespace quantelo {

nlohmann::json MarketDepthTestRow::toJson() const { return {{"cells", cells}}; }

std::optional<MarketDepthTestRow> MarketDepthTestRow::decode(const nlohmann::json& in) {
    if (!in.is_object() || !in.contains("cells") || !in["cells"].is_array()) {
        return std::nullopt;
    }
    MarketDepthTestRow row;
    for (const nlohmann::json& cell : in["cells"]) {
        if (!cell.is_string()) {
            return std::nullopt;
        }
        row.cells.push_back(cell.get<std::string>());
    }
    return row;
}

} // namespace quantelo

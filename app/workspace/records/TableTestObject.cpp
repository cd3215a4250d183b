/*
 * Holds a table's columns and rows and encodes them on demand. fillColumns works out positions
 * from widths, while setDrawn takes over lists that are already laid out. snapshotText goes
 * through the base's toJsonString, which calls the virtual toJson, so a derived snapshot's own
 * encoding is picked up without overriding snapshotText.
 */
#include "workspace/records/TableTestObject.h"

namespace quantelo {

void TableTestObject::fillColumns(const std::vector<std::pair<std::string, double>>& items) {
    columns.clear();
    double x = 0;
    for (const auto& [name, width] : items) {
        // Widths 50, 30 and 20 give x values 0, 50 and 80.
        columns.push_back({name, x, width});
        x += width;
    }
    visibleRows.clear();
}

void TableTestObject::setDrawn(std::vector<TableTestColumn> drawnColumns, std::vector<TableTestRow> rows) {
    columns = std::move(drawnColumns);
    visibleRows = std::move(rows);
}

std::string TableTestObject::snapshotText() const { return toJsonString(); }

nlohmann::json TableTestObject::toJson() const {
    nlohmann::json out = nlohmann::json::object();
    nlohmann::json columnList = nlohmann::json::array();
    for (const auto& column : columns) {
        columnList.push_back({{"name", column.name}, {"x", column.x}, {"width", column.width}});
    }
    nlohmann::json rowList = nlohmann::json::array();
    for (const auto& row : visibleRows) {
        nlohmann::json item = {{"height", row.height}, {"y", row.y}};
        // The name's presence decides, not its text: a heading with an empty name is still a
        // heading. An ordinary row without cells gets an empty list.
        if (row.groupName) {
            // A heading row never lists cells.
            item["groupName"] = *row.groupName;
            item["isOpen"] = row.isOpen;
        } else {
            nlohmann::json cells = nlohmann::json::array();
            for (const auto& cell : row.cells) {
                cells.push_back({{"value", cell.value}});
            }
            item["cells"] = std::move(cells);
        }
        rowList.push_back(std::move(item));
    }
    out["columns"] = std::move(columnList);
    out["visibleRows"] = std::move(rowList);
    return out;
}

} // namespace quantelo

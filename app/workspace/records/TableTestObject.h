#pragma once

#include "workspace/records/TestObject.h"

#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// A drawn column: its header text, left offset and width.
struct TableTestColumn {
    std::string name;
    double x = 0;
    double width = 0;
};

// The plain text drawn in a cell.
struct TableTestCell {
    std::string value;
};

// A drawn row: a data row with its cells, or a group heading (with a group
// name and its open state, never cells).
struct TableTestRow {
    double y = 0;
    double height = 0;
    std::vector<TableTestCell> cells;
    std::optional<std::string> groupName;
    bool isOpen = false;
};

// The snapshot of a table: its drawn columns and the rows of the last
// drawing pass, top to bottom.
class TableTestObject : public TestObject {
public:
    std::vector<TableTestColumn> columns;
    std::vector<TableTestRow> visibleRows;

    // One column per (header text, width), x summing the widths before it;
    // no rows.
    void fillColumns(const std::vector<std::pair<std::string, double>>& items);

    nlohmann::json toJson() const override;
};

} // namespace quantelo

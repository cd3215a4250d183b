#pragma once

#include <optional>
#include <string>
#include <utility>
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

// Where a table records what a draw pass drew, in test mode: the workspace's
// TableTestObject is the one the panels give their tables. Main thread.
class TableSnapshot {
public:
    virtual ~TableSnapshot() = default;

    // The drawn columns and rows of the last pass, top to bottom.
    virtual void setDrawn(std::vector<TableTestColumn> columns, std::vector<TableTestRow> rows) = 0;
    // One column per (header text, width), x summing the widths before it;
    // no rows.
    virtual void fillColumns(const std::vector<std::pair<std::string, double>>& items) = 0;
    // The snapshot as the JSON text the table publishes.
    virtual std::string snapshotText() const = 0;
};

} // namespace quantelo

#pragma once

#include "tables/engine/view/TableSnapshot.h"
#include "workspace/records/TestObject.h"

#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// The snapshot of a table: its drawn columns and the rows of the last
// drawing pass, top to bottom.
class TableTestObject : public TestObject, public TableSnapshot {
public:
    std::vector<TableTestColumn> columns;
    std::vector<TableTestRow> visibleRows;

    // One column per (header text, width), x summing the widths before it;
    // no rows.
    void fillColumns(const std::vector<std::pair<std::string, double>>& items) override;
    void setDrawn(std::vector<TableTestColumn> drawnColumns, std::vector<TableTestRow> rows) override;
    std::string snapshotText() const override;

    nlohmann::json toJson() const override;
};

} // namespace quantelo

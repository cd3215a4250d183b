#pragma once

#include "tables/engine/model/DualRow.h"
#include "tables/engine/model/RowItem.h"

#include <QColor>

#include <nlohmann/json.hpp>

#include <memory>

namespace quantelo {

class CellItem;
class ColumnItem;
class ColumnsDictionary;

// The table row of a DualRow: a name cell in the "panel.dualRow.name" column
// (the label's localised text) and a value cell in the "panel.dualRow.value"
// column (the value text), drawn in the line's colours. The value cell reads
// the line only when the line had a value when the row was made; otherwise it
// shows a text source or a number its owner gives it. Main thread only.
class DualRowItem : public RowItem {
public:
    static constexpr const char* kNameIdentifier = "panel.dualRow.name";
    static constexpr const char* kValueIdentifier = "panel.dualRow.value";

    explicit DualRowItem(std::shared_ptr<DualRow> line);

    // The row of the line with its two cells placed in the table's columns
    // (a table without such a column leaves that cell unplaced) and the other
    // columns' cells made.
    static std::shared_ptr<DualRowItem> create(std::shared_ptr<DualRow> line,
                                               const ColumnsDictionary& columns);

    const std::shared_ptr<DualRow>& line() const { return line_; }
    const std::shared_ptr<CellItem>& name() const { return name_; }
    const std::shared_ptr<CellItem>& value() const { return value_; }

    bool dualRow() const override { return true; }
    const DualRow* dualRowObject() const override { return line_.get(); }
    std::optional<QColor> nameBackgroundColor() const override;
    std::optional<QColor> valueBackgroundColor() const override;

    // The colour of the value by its sign: positive, negative, else neutral
    // (0 or no number).
    QColor valueColor() const;

    // {"name": text or null, "value": text or null}; written only.
    nlohmann::ordered_json encode() const;

    // The two columns of a table of these rows.
    static std::shared_ptr<ColumnItem> makeNameColumn(double width);
    static std::shared_ptr<ColumnItem> makeValueColumn(double width);

private:
    std::shared_ptr<DualRow> line_;
    std::shared_ptr<CellItem> name_;
    std::shared_ptr<CellItem> value_;
};

} // namespace quantelo

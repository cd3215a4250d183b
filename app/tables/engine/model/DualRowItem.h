#pragma once

#include "tables/engine/model/DualRow.h"
#include "tables/engine/model/RowItem.h"

#include <memory>

namespace quantelo {

class ColumnItem;

// The table row of a DualRow: a name cell ("panel.dualRow.name", the label's
// localised text) and a value cell ("panel.dualRow.value", the value text),
// drawn in the line's colours. Main thread only.
class DualRowItem : public RowItem {
public:
    static constexpr const char* kNameIdentifier = "panel.dualRow.name";
    static constexpr const char* kValueIdentifier = "panel.dualRow.value";

    explicit DualRowItem(std::shared_ptr<DualRow> line);

    const std::shared_ptr<DualRow>& line() const { return line_; }

    bool dualRow() const override { return true; }
    const DualRow* dualRowObject() const override { return line_.get(); }
    std::optional<QColor> nameBackgroundColor() const override;
    std::optional<QColor> valueBackgroundColor() const override;

    // The two columns of a table of these rows.
    static std::shared_ptr<ColumnItem> makeNameColumn(double width);
    static std::shared_ptr<ColumnItem> makeValueColumn(double width);

private:
    std::shared_ptr<DualRow> line_;
};

} // namespace quantelo

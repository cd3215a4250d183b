#pragma once

#include "controls/views/ToolbarTableGroup.h"

#include <QListWidget>

#include <optional>
#include <vector>

namespace quantelo {

// One row of the tool bar table: a group, or one of its objects.
struct ToolbarTableRow {
    ToolbarTableGroup* group = nullptr; // set for a group row
    QString object;
};

// The grouped table of the tool bar panel: each group's row, followed by its
// objects while it is open; a click on an expandable group's row opens or
// closes it. Main thread only.
class ToolbarTableView : public QListWidget {
    Q_OBJECT
public:
    explicit ToolbarTableView(QWidget* parent = nullptr);

    // Not owned; none shows no rows.
    std::optional<std::vector<ToolbarTableGroup*>> groups;
    const std::vector<ToolbarTableRow>& innerObjects() const { return innerObjects_; }

    // Subclasses dress the rows after the list is refilled.
    virtual void rebuildRows();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::vector<ToolbarTableRow> innerObjects_;
};

} // namespace quantelo

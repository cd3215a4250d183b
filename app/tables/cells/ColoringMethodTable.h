#pragma once

#include "properties/kinds/ColoringRule.h"
#include "tables/cells/ViewBasedTable.h"

#include <nlohmann/json.hpp>

#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

namespace quantelo {

class ColoringMethodTableCell;

// Hears a row view's edits of its rule.
class ColoringMethodTableCellDelegate {
public:
    virtual ~ColoringMethodTableCellDelegate() = default;
    virtual void ruleDidChange(ColoringMethodTableCell& rowView) = 0;
};

// The widget of one rule row; the rule editors make their own kinds. It
// reports its edits to its delegate, held weakly through `lifetime`.
class ColoringMethodTableCell : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    ColoringRule rule;
    void setCellDelegate(ColoringMethodTableCellDelegate* delegate, QObject* lifetime);
    // Tells the delegate that `rule` was edited.
    void ruleEdited();

private:
    ColoringMethodTableCellDelegate* cellDelegate_ = nullptr;
    QPointer<QObject> cellDelegateLifetime_;
};

// The editor of a list of colouring rules: one row per rule and the add/remove
// bar. The rule editors supply the row views, the row heights and what the bar
// does. Only the selected row's widgets may take the keyboard focus, so a
// click into an unselected row first selects it. Main thread only.
class ColoringMethodTable : public ViewBasedTable,
                            public ViewBasedTableDelegate,
                            public ColoringMethodTableCellDelegate {
    Q_OBJECT
public:
    static constexpr const char* kRulesKey = "com.coloring.table.rules.key";

    explicit ColoringMethodTable(QWidget* parent = nullptr);

    std::vector<ColoringRule> coloringRules;
    std::function<void(const std::vector<ColoringRule>&)> rulesChangedHandler;
    // The selected row's view and every widget inside it; none without a selection.
    const std::optional<std::vector<QPointer<QWidget>>>& selectedResponders() const {
        return selectedResponders_;
    }

    // {"com.coloring.table.rules.key": [rule, ...]}.
    nlohmann::ordered_json encode() const;
    // Reads the rules back; an absent or wrongly typed list leaves them empty.
    void restore(const nlohmann::ordered_json& archive);

    virtual void configure();
    int numberOfRows() const { return static_cast<int>(coloringRules.size()); }
    // Rebuilds the rows from the rules with the editor's views and heights.
    void reloadData();
    // Selects the row as a click does: its widgets may then take the focus.
    void selectRow(int row);
    int selectedRow() const;

    // The editor's part.
    virtual void segmentAction(QTableWidget& tableView, bool remove) = 0;
    virtual ColoringMethodTableCell* viewForRow(int row) = 0;
    virtual int heightOfRow(int row) = 0;

    virtual void prepareRowSelection(QTableWidget& tableView, int row);
    virtual void selectionDidChange();
    void ruleDidChange(ColoringMethodTableCell& rowView) override;

    void tableControlClicked(QTableWidget& tableView, int action) override;
    bool shouldAcceptFirstResponder(QTableWidget& tableView, QWidget* proposed) override;

protected:
    // A press on a widget of an unselected row selects that row first.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeRespondersOf(int row);
    void watchRowView(QWidget* view);

    std::optional<std::vector<QPointer<QWidget>>> selectedResponders_;
};

} // namespace quantelo

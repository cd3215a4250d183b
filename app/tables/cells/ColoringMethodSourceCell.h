#pragma once

#include "tables/cells/ColoringMethodTable.h"

#include <QPointer>

#include <string>
#include <vector>

class QComboBox;

namespace quantelo {

class KXColorWell;

// One row of the source colouring-rules editor: the comparison ("=" or
// "!="), the source name and the text and background colour wells, each
// well's caption kept readable on its colour. Every change of a control
// makes the rule again from the controls and tells the cell's delegate.
// Main thread only.
class ColoringMethodSourceCell : public ColoringMethodTableCell {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 32;
    static constexpr const char* kIdentifier = "ColoringMethodSourceCell";

    explicit ColoringMethodSourceCell(QWidget* parent = nullptr);

    QPointer<QComboBox> rulePopUp;
    QPointer<QComboBox> conditionPopUp;
    QPointer<KXColorWell> textColorPanel;
    QPointer<KXColorWell> backgroundColorPanel;
    // The comparisons offered, in the pop-up's order.
    const std::vector<ComparationType> comparationTypes;
    // The names offered, as given; the pop-up lists them sorted by code
    // point and, with none, shows "property.None".
    std::vector<std::string> sourcesNames;

    void setSourcesNames(std::vector<std::string> names);
    // Fills the controls from a rule: its comparison's item and its source
    // (a name not offered selects nothing).
    void showRule(const ColoringRule& rule);
    // A new rule from the controls: the selected comparison, the source
    // pop-up's title (empty without items) and the wells' colours.
    ColoringRule coloringRule() const;

    void controlChanged();

private:
    bool showing_ = false;
};

// The source colouring-rules editor: a row of ColoringMethodSourceCell per
// rule, 32 points high, single selection; the bar adds the default rule or
// removes the selected one, and then the last row is selected. Main thread
// only.
class ColoringMethodSourceTable : public ColoringMethodTable {
    Q_OBJECT
public:
    using ColoringMethodTable::ColoringMethodTable;

    std::vector<std::string> sourcesNames;

    void segmentAction(QTableWidget& tableView, bool remove) override;
    ColoringMethodTableCell* viewForRow(int row) override;
    int heightOfRow(int row) override;
};

} // namespace quantelo

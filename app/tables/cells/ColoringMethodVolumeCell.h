#pragma once

#include "properties/editors/StripeTextField.h"
#include "tables/cells/ColoringMethodTable.h"

#include <QPointer>

#include <vector>

class QComboBox;

namespace quantelo {

class KXColorWell;

// One row of the volume colouring-rules editor: the comparison, the numeric
// condition with its stepper and the text and background colour wells. Every
// change of a control makes the rule again from the controls and tells the
// cell's delegate. Main thread only.
class ColoringMethodVolumeCell : public ColoringMethodTableCell, public StripeTextFieldDelegate {
    Q_OBJECT
public:
    // The height of every row of the volume rules table.
    static constexpr int kRowHeight = 32;
    static constexpr const char* kIdentifier = "ColoringMethodVolumeCell";

    explicit ColoringMethodVolumeCell(QWidget* parent = nullptr);

    QPointer<QComboBox> rulePopUp;
    QPointer<StripeTextField> conditionCounter;
    QPointer<KXColorWell> textColorPanel;
    QPointer<KXColorWell> backgroundColorPanel;
    // The comparisons offered, in the pop-up's order.
    const std::vector<ComparationType> comparationTypes;

    // The symbol a comparison's item is titled with ("=", "!=", ">", ...).
    static QString title(ComparationType type);
    // Fills the controls from a rule (the pop-up item by its title).
    void showRule(const ColoringRule& rule);
    // A new rule from the controls; each well's caption is recoloured to stay
    // readable on the well's colour.
    ColoringRule coloringRule();

    // A control changed: the rule is made again and the delegate told.
    void controlChanged();
    void stripeTextFieldValueChanged(StripeTextField& field, const Decimal& value) override;

private:
    bool showing_ = false;
};

// The volume colouring-rules editor: a row of ColoringMethodVolumeCell per
// rule, 32 points high; the bar adds the default rule and removes the
// selected one. Main thread only.
class ColoringMethodVolumeTable : public ColoringMethodTable {
    Q_OBJECT
public:
    using ColoringMethodTable::ColoringMethodTable;

    void segmentAction(QTableWidget& tableView, bool remove) override;
    ColoringMethodTableCell* viewForRow(int row) override;
    int heightOfRow(int row) override;
};

} // namespace quantelo

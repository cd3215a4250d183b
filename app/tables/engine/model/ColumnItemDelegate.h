#pragma once

namespace quantelo {

class ColumnItem;

// What a column tells its table. Main thread only; every requirement has a
// default that does nothing.
class ColumnItemDelegate {
public:
    virtual ~ColumnItemDelegate() = default;

    // After every ColumnItem::setHidden, also when the state is unchanged.
    virtual void columnHiddenDidChange(ColumnItem& /*column*/, bool /*isHidden*/) {}
    // A setting such as a decimal column's prefix text changed.
    virtual void columnSettingsDidChange(ColumnItem& /*column*/) {}
    // The column's alignment or one of its colours changed.
    virtual void columnAppearanceDidChange(ColumnItem& /*column*/) {}
};

} // namespace quantelo

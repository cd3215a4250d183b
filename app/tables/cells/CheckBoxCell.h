#pragma once

#include <QCheckBox>

namespace quantelo {

// The check box of table cells: a click turns a checked box off and any other
// state (the mixed one too) on, so a click never reaches the mixed state.
class CheckBoxCell : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

    // The state a click moves `current` to.
    static Qt::CheckState nextState(Qt::CheckState current);

protected:
    void nextCheckState() override;
};

} // namespace quantelo

#pragma once

#include "controls/inputs/LeftRightButtonNumericControl.h"

namespace quantelo {

class SymbolInfo;
struct Account;

// The quantity input of the order forms: a numeric edit whose limits and step
// come from the instrument's risk-plan entry for the account and from the
// account's largest order, in lots or in units. Its left button is the
// position-sizing calculator (a toggle, hidden until the row shows it); no
// right button. Main thread only.
class QuantityControl : public LeftRightButtonNumericControl {
    Q_OBJECT
public:
    explicit QuantityControl(QWidget* parent = nullptr);

    // Minimum, maximum and step from the first risk-plan entry of the
    // instrument for the account, in lots (showQuantityInLots) or units; the
    // account's maxOrderAmount (units) caps the maximum while it is above 0
    // and below the entry's. The decimals follow the step. Without an
    // instrument, account, entry, lot size or lot step the limits stay; the
    // typed text is checked again silently in every case.
    void updateLimits(const SymbolInfo* symbol, const Account* account, bool showQuantityInLots);

    // One step; a step past a limit shows the value again unchanged and tells
    // nobody.
    void increment() override;
    void decrement() override;
    // The calculator button: reported as pressed, with its new checked state;
    // the edit stays as the row built it (the form rebuilds the row).
    void leftButtonClicked() override;

private:
    void setupView();
    void stepTo(const Decimal& candidate, bool beyondLimit);
};

} // namespace quantelo

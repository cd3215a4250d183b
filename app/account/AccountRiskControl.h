#pragma once

#include "controls/inputs/LeftRightButtonNumericControl.h"
#include "protocol/AccountEnums.h"

namespace quantelo {

struct AssetAccount;

// The account risk of the order form's position sizing: a percentage of the
// account or an amount in the currency of the account's asset. The left
// button is hidden; the right one is the owner's switch between the two kinds.
// The owner flips accountRiskType and calls configure after every flip; the
// value is never converted. Main thread only.
class AccountRiskControl : public LeftRightButtonNumericControl {
    Q_OBJECT
public:
    explicit AccountRiskControl(QWidget* parent = nullptr);

    AccountRiskType accountRiskType = AccountRiskType::realValue;

    // Limits, step and decimals for accountRiskType; an amount is capped by
    // the asset account's available funds when there is one. The typed text
    // is then read again under the new limits, silently.
    void configure(const AssetAccount* assetAccount);
    // Shows the value with the control's decimals and stores it.
    void showValue(const Decimal& number);
    // The left button off and hidden, the right one on and 25 wide.
    void configureButtons();
    // One step up or down; a step past a limit is refused and the text shows
    // the value again. Either way the error is cleared.
    void stepUp();
    void stepDown();

    void increment() override { stepUp(); }
    void decrement() override { stepDown(); }

private:
    void applyStep(const Decimal& next, bool beyondLimit);
};

} // namespace quantelo

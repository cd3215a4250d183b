#pragma once

#include "properties/editors/StripeTextField.h"
#include "properties/model/BoolStripeControlDelegate.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <optional>

class QCheckBox;

namespace quantelo {

// A flag and a whole number in one row: a check box with its caption on the
// left and a narrow number field with a stepper on the right, usable only while
// the box is on. Every change of either part goes to the delegate as the whole
// pair. The owner writes the number after construction.
class BoolStripeControl : public QWidget, public StripeTextFieldDelegate {
public:
    // Absent bounds leave the field's own: 0 and the largest 64-bit integer.
    BoolStripeControl(const QString& title, const QString& subtitle, bool state,
                      std::optional<std::int64_t> lowerBound, std::optional<std::int64_t> upperBound,
                      const QRect& frame);
    // Unsets itself as the number field's delegate (see ~FontControl).
    ~BoolStripeControl() override;

    BoolStripeControlDelegate* delegate = nullptr;
    QPointer<QCheckBox> boolControl;
    QPointer<StripeTextField> stripeControl;

    bool isEnabled() const { return enabled_; }
    // Enables or disables both parts, whatever the check state.
    void setIsEnabled(bool enabled);

    // The pair as the parts show it (the number cut to a whole number).
    bool state() const;
    std::int64_t number() const;
    // Writes the parts without reporting.
    void showPair(bool state, std::int64_t number);

    // The parts' reports, also what a click or a typed number runs.
    void boolControlDidChange(bool state);
    void stripeValueDidChange(double number);
    void stripeTextFieldValueChanged(StripeTextField& field, const Decimal& value) override;

private:
    bool enabled_ = true;
};

} // namespace quantelo

#pragma once

#include "controls/inputs/KXTextEdit.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "foundation/numbers/Decimal.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace quantelo {

class CustomStepper;
class DecimalInputFilter;
class InfoPopoverHandle;
class StripeTextField;

// The owner of a StripeTextField: every new value, and the begin and end of
// editing (the last two optional).
class StripeTextFieldDelegate {
public:
    virtual ~StripeTextFieldDelegate() = default;
    virtual void stripeTextFieldValueChanged(StripeTextField& field, const Decimal& value) = 0;
    virtual void stripeTextFieldDidEndEditing() {}
    virtual void stripeTextFieldDidBeginEditing() {}
};

// The settings' number field: a decimal edit with a stepper on its right.
// Typed text is judged at each keystroke; a wrong text keeps the value, shows
// its message in the edit's error look and an info popover, and proposes the
// nearest allowed value to the delegate. Return, Escape and loss of focus
// commit the text as an allowed value (snapped to the step while
// needCheckStep, always inside the limits). The stepper, the arrow keys and
// the wheel step the value by `step`, refusing a step past a limit. The value
// is shown with the step's decimals, cut toward zero. Main thread only.
class StripeTextField : public QWidget,
                        public FocusDetectingTextEditDelegate,
                        public ScrollabelTextEditDelegate {
    Q_OBJECT
public:
    StripeTextField(KXColoringStyle style, bool allowNegativeValues, const QRect& frame,
                    QWidget* parent = nullptr);
    ~StripeTextField() override;

    std::optional<QString> errorText;
    std::optional<Decimal> preferedValue;
    bool needCheckStep = true;
    Decimal value = Decimal::zero();
    Decimal step = Decimal::one();
    Decimal minValue = Decimal::zero();
    Decimal maxValue = Decimal::fromSigned(9223372036854775807LL);
    double previousStepperValue = 0;
    double stepperWidth = 13;
    double stepperPadding = 2;
    // Not owned; the owner outlives the field or unsets itself.
    StripeTextFieldDelegate* delegate = nullptr;

    QPointer<ScrollabelTextEdit> numericField;
    QPointer<CustomStepper> stepper;

    bool isEnabled() const { return isEnabled_; }
    void setIsEnabled(bool enabled);

    // The shown info popover, if any.
    const InfoPopoverHandle* infoPopover() const { return infoPopover_.get(); }

    virtual void commitText();
    // Shows the value with the step's decimals (cut toward zero) and keeps it unchanged.
    virtual void setValue(const Decimal& value);
    // Judges typed text: reports the value, or the proposal of a failed check.
    virtual void textDidChange(const QString& text);
    // Reports the current value again, without judging the text.
    void forceTextDidChange();
    virtual void validateText(const QString& text);
    virtual void stepperClicked(double position);
    virtual void clearError();
    virtual void showError(const QString& text);
    void stepUp();
    void stepDown();

    // FocusDetectingTextEditDelegate
    void textEditDidGainFocus(KXTextEdit& edit) override;
    void textEditDidLoseFocus(KXTextEdit& edit) override;
    // ScrollabelTextEditDelegate
    void scrollabelTextEditUp(ScrollabelTextEdit& edit) override;
    void scrollabelTextEditDown(ScrollabelTextEdit& edit) override;
    void scrollabelTextEditEscape(ScrollabelTextEdit& edit) override;

protected:
    void setupViews(KXColoringStyle style, bool allowNegativeValues);

private:
    void report(const Decimal& number);
    // After a refused step: the plain form of the value, no error.
    void restoreText();
    // The number with all its decimals in the number locale; empty for NaN.
    static QString plainText(const Decimal& number);

    bool isEnabled_ = true;
    std::unique_ptr<DecimalInputFilter> filter_;
    std::unique_ptr<InfoPopoverHandle> infoPopover_;
};

} // namespace quantelo

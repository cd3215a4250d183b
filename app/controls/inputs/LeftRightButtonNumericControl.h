#pragma once

#include "controls/WeakDelegate.h"
#include "controls/inputs/FocusNotification.h"
#include "controls/inputs/LeftRighthButtonTextEdit.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "foundation/numbers/Decimal.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace quantelo {

class DecimalInputFilter;
class InfoPopoverHandle;
class LeftRightButtonNumericControl;

// The owner of a numeric control (held weakly).
class LeftRightButtonNumericControlDelegate {
public:
    virtual ~LeftRightButtonNumericControlDelegate() = default;
    virtual void numericControlValueChanged(LeftRightButtonNumericControl& control, const Decimal& value) = 0;
    virtual void numericControlRightButtonToggled(bool checked) = 0;
    virtual void numericControlLeftButtonToggled(bool checked) = 0;
    virtual void numericControlErrorChanged(const std::optional<QString>& errorText) = 0;
};

// How a numeric control writes its value: the number locale, no grouping,
// between these counts of decimals (the subclasses set them per instrument).
struct NumericControlFormat {
    int minimumFractionDigits = 0;
    int maximumFractionDigits = 3;
};

// The decimal input of the trading forms: an edit with a left (on/off) and a
// right button, limits and a step. Typed text is judged at each change: a
// valid text becomes the value at once; an invalid one keeps the value, shows
// its message in the edit's error look and an info popover at the right edge,
// and proposes the preferred value to the delegate. Return, Escape and loss
// of focus replace the text by the corrected value. Up and Down, and the
// wheel while editable, run increment and decrement, which the subclasses
// fill. Keystrokes that are no decimal number (a minus only while minValue is
// below 0) are refused by the installed decimal filter. Main thread only.
class LeftRightButtonNumericControl : public QWidget,
                                      public FocusDetectingTextEditDelegate,
                                      public LeftRighthButtonTextEditDelegate,
                                      public ScrollabelTextEditDelegate {
    Q_OBJECT
public:
    // The centre this control posts its focus convention on; none: it posts
    // nothing.
    void setNotifications(std::shared_ptr<NotificationCenter> center) {
        focusNotifications_.setCenter(std::move(center));
    }

    explicit LeftRightButtonNumericControl(QWidget* parent = nullptr);
    ~LeftRightButtonNumericControl() override;

    bool isEnabled() const { return isEnabled_; }
    void setIsEnabled(bool enabled);

    bool useStepper = false;
    std::optional<QString> errorText;
    std::optional<Decimal> preferedValue;
    bool needCheckStep = true;
    NumericControlFormat numberFormatter;
    Decimal value = Decimal::zero();
    Decimal step = Decimal::one();
    const Decimal& minValue() const { return minValue_; }
    // Also lets the filter take a minus exactly while the minimum is below 0.
    void setMinValue(const Decimal& minValue);
    Decimal maxValue = Decimal::fromSigned(9223372036854775807LL);
    double previousStepperValue = 0;
    double stepperWidth = 13;
    double stepperPadding = 2;
    LeftRighthButtonTextEdit* leftRightButtonTextEdit = nullptr;

    // `delegate` must implement LeftRightButtonNumericControlDelegate; nullptr unsets it.
    void setValueDelegate(QObject* delegate) { valueDelegate_.reset(delegate); }

    // The shown info popover, if any.
    const InfoPopoverHandle* infoPopover() const { return infoPopover_.get(); }
    // The edit's decimal filter, if one is installed.
    DecimalInputFilter* decimalFilter() const { return filter_.get(); }
    // The value as the edit shows it.
    QString formattedValue(const Decimal& value) const;

    virtual void setTextEditDisabled(bool disabled);
    virtual void handleTabKey();
    virtual void validateValue(bool silent);
    virtual void setValue(const Decimal& value);
    virtual void setupControls();
    virtual void textChanged(const QString& text);
    virtual void checkText(const QString& text);
    virtual void increment() {}
    virtual void decrement() {}
    virtual void clearError();
    virtual void showError(const QString& text);
    virtual void leftButtonClicked();
    virtual void rightButtonClicked();

    // FocusDetectingTextEditDelegate
    void textEditDidGainFocus(KXTextEdit& edit) override;
    void textEditDidLoseFocus(KXTextEdit& edit) override;
    // LeftRighthButtonTextEditDelegate
    void leftButtonClicked(LeftRighthButtonTextEdit& edit) override;
    void rightButtonClicked(LeftRighthButtonTextEdit& edit) override;
    // ScrollabelTextEditDelegate: the arrow keys, Escape and the wheel of the edit.
    void scrollabelTextEditUp(ScrollabelTextEdit& edit) override;
    void scrollabelTextEditDown(ScrollabelTextEdit& edit) override;
    void scrollabelTextEditEscape(ScrollabelTextEdit& edit) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The owner while it lives.
    LeftRightButtonNumericControlDelegate* valueDelegate() const { return valueDelegate_.get(); }

private:
    FocusNotifications focusNotifications_;
    void updateFormatterSign(const Decimal& previousMinimum);

    bool isEnabled_ = true;
    Decimal minValue_ = Decimal::zero();
    std::unique_ptr<DecimalInputFilter> filter_;
    std::unique_ptr<InfoPopoverHandle> infoPopover_;
    WeakDelegate<LeftRightButtonNumericControlDelegate> valueDelegate_;
};

} // namespace quantelo

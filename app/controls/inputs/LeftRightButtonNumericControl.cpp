/*
 * Turns the text typed between two buttons into a decimal value held to limits and a step. Typing
 * runs textChanged, which judges the text through checkText and stores only valid numbers; Return,
 * Escape and loss of focus run validateValue, which writes the corrected number back through
 * setValue. showError and clearError keep the field, errorText, the popover and the delegate in
 * step. The left button switches the edit on and off through setTextEditDisabled. The field must
 * exist before the rest can work, so the constructor builds it first.
 */
#include "controls/inputs/LeftRightButtonNumericControl.h"

#include "controls/inputs/FocusNotification.h"
#include "controls/inputs/NumericControlServices.h"
#include "controls/inputs/NumericTextValidation.h"
#include "foundation/numbers/NumberFormatting.h"
#include "platform/NotificationCenter.h"

#include <QHBoxLayout>

namespace quantelo {

LeftRightButtonNumericControl::LeftRightButtonNumericControl(QWidget* parent) : QWidget(parent) {
    setupControls();
}

// Defined here because the header only declares the types that filter_ and infoPopover_ own, and
// unique_ptr needs them complete to delete them.
LeftRightButtonNumericControl::~LeftRightButtonNumericControl() = default;

void LeftRightButtonNumericControl::setupControls() {
    auto* stack = new QHBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(static_cast<int>(stepperPadding));
    leftRightButtonTextEdit = new LeftRighthButtonTextEdit(this);
    leftRightButtonTextEdit->resize(width(), height());
    leftRightButtonTextEdit->leftButtonStyle = ButtonTextEditStyle::checked;
    leftRightButtonTextEdit->rightButtonStyle = ButtonTextEditStyle::checked;
    ScrollabelTextEdit* edit = leftRightButtonTextEdit->textEdit;
    edit->setScrollabelDelegate(this);
    leftRightButtonTextEdit->setFocusDelegate(this);
    edit->setText(formattedValue(value));
    if (NumericControlServices* services = NumericControlServices::installed()) {
        // The edit only borrows the validator, so filter_ keeps it alive. With no installed
        // services there is no filter, and typing is still judged by checkText.
        filter_ = services->makeDecimalValueFormatter(false);
        edit->setValidator(filter_.get());
    }
    edit->fullSelectable = false;
    // textEdited reports typing by the user only, so the setText in setValue does not come back
    // into textChanged.
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) { textChanged(text); });
    connect(edit, &QLineEdit::returnPressed, this, [this] { validateValue(false); });
    leftRightButtonTextEdit->setLrbDelegate(this);
    stack->addWidget(leftRightButtonTextEdit, 1);
}

QString LeftRightButtonNumericControl::formattedValue(const Decimal& number) const {
    const std::string text = NumberFormatting::formatNumber(number, numberFormatter.minimumFractionDigits,
                                                            numberFormatter.maximumFractionDigits);
    // A bare dash from the formatter shows as an empty edit.
    return text == "-" ? QString() : QString::fromStdString(text);
}

void LeftRightButtonNumericControl::setIsEnabled(bool enabled) {
    isEnabled_ = enabled;
    if (leftRightButtonTextEdit != nullptr) {
        leftRightButtonTextEdit->textEdit->setEnabled(enabled);
    }
}

void LeftRightButtonNumericControl::setMinValue(const Decimal& minValue) {
    const Decimal previous = minValue_;
    minValue_ = minValue;
    // minValue_ must already hold the new limit here, as it is compared with the previous one.
    updateFormatterSign(previous);
}

void LeftRightButtonNumericControl::updateFormatterSign(const Decimal& previousMinimum) {
    if (filter_ == nullptr) {
        return;
    }
    // Only a crossing of zero touches the filter: from 0 to -5 a minus becomes allowed, from -5 to
    // -1 nothing changes.
    const bool wasNegative = previousMinimum < Decimal::zero();
    const bool isNegative = minValue_ < Decimal::zero();
    if (wasNegative && !isNegative) {
        filter_->setAllowsNegativeValues(false);
    } else if (!wasNegative && isNegative) {
        filter_->setAllowsNegativeValues(true);
    }
}

void LeftRightButtonNumericControl::checkText(const QString& text) {
    NumericTextJudgement judgement = validateNumericText(text, minValue_, maxValue, step, needCheckStep);
    errorText = judgement.errorText;
    if (auto* delegate = valueDelegate()) {
        delegate->numericControlErrorChanged(errorText);
    }
    preferedValue = judgement.preferredValue;
    // A valid text does not remove an earlier error look here; textChanged does that with
    // clearError.
    if (errorText) {
        showError(*errorText);
    }
}

void LeftRightButtonNumericControl::textChanged(const QString& text) {
    checkText(text);
    if (errorText) {
        if (preferedValue) {
            if (auto* delegate = valueDelegate()) {
                // The delegate gets the proposal while value still holds the last accepted number.
                delegate->numericControlValueChanged(*this, *preferedValue);
            }
        }
        return;
    }
    value = numericTextValue(text);
    if (auto* delegate = valueDelegate()) {
        delegate->numericControlValueChanged(*this, value);
    }
    clearError();
}

void LeftRightButtonNumericControl::validateValue(bool silent) {
    if (leftRightButtonTextEdit == nullptr) {
        return;
    }
    clearError();
    const Decimal corrected = correctedNumericValue(leftRightButtonTextEdit->textEdit->text(), minValue_,
                                                    maxValue, step, needCheckStep);
    // With value 50 and a text corrected to 100, the delegate hears 100 while value is still 50;
    // setValue then stores it. silent drops only this message, as clearError has already reported.
    if (!(corrected == value) && !silent) {
        if (auto* delegate = valueDelegate()) {
            delegate->numericControlValueChanged(*this, corrected);
        }
    }
    setValue(corrected);
}

void LeftRightButtonNumericControl::setValue(const Decimal& number) {
    if (leftRightButtonTextEdit != nullptr) {
        leftRightButtonTextEdit->textEdit->setText(formattedValue(number));
    }
    // value keeps all its decimals though the edit may show fewer; a later validateValue starts
    // from the shown text.
    value = number;
}

void LeftRightButtonNumericControl::showError(const QString& text) {
    leftRightButtonTextEdit->errorText = text;
    leftRightButtonTextEdit->update();
    errorText = text;
    if (auto* delegate = valueDelegate()) {
        delegate->numericControlErrorChanged(errorText);
    }
    // The old popover handle goes before a new one is asked for, so at most one is held.
    infoPopover_.reset();
    if (NumericControlServices* services = NumericControlServices::installed()) {
        infoPopover_ = services->showInfoPopover(*this, text);
    }
    update();
}

void LeftRightButtonNumericControl::clearError() {
    leftRightButtonTextEdit->errorText.reset();
    leftRightButtonTextEdit->update();
    errorText.reset();
    if (auto* delegate = valueDelegate()) {
        // Sent even when no error was set, so the delegate must expect repeats.
        delegate->numericControlErrorChanged(std::nullopt);
    }
    infoPopover_.reset();
    update();
}

void LeftRightButtonNumericControl::setTextEditDisabled(bool disabled) {
    if (leftRightButtonTextEdit == nullptr) {
        return;
    }
    if (disabled) {
        clearError();
    } else {
        // Turning the edit on judges its text again, because turning it off removed the error.
        checkText(leftRightButtonTextEdit->textEdit->text());
    }
    leftRightButtonTextEdit->leftButtonIsChecked = !disabled;
    leftRightButtonTextEdit->updateLeftButtonImage();
    leftRightButtonTextEdit->textEditDisabled = disabled;
    leftRightButtonTextEdit->textEdit->setEnabled(!disabled);
    leftRightButtonTextEdit->rightButtonDisabled = disabled;
    leftRightButtonTextEdit->updateRightButtonImage();
    leftRightButtonTextEdit->update();
}

void LeftRightButtonNumericControl::leftButtonClicked() {
    // The field has already flipped the flag when it calls: a press on a checked button arrives
    // here as false, so the edit is disabled and the delegate gets false.
    setTextEditDisabled(!leftRightButtonTextEdit->leftButtonIsChecked);
    if (auto* delegate = valueDelegate()) {
        delegate->numericControlLeftButtonToggled(leftRightButtonTextEdit->leftButtonIsChecked);
    }
}

void LeftRightButtonNumericControl::rightButtonClicked() {
    if (auto* delegate = valueDelegate()) {
        delegate->numericControlRightButtonToggled(leftRightButtonTextEdit->rightButtonIsChecked);
    }
}

void LeftRightButtonNumericControl::handleTabKey() {
    if (leftRightButtonTextEdit == nullptr) {
        return;
    }
    ScrollabelTextEdit* edit = leftRightButtonTextEdit->textEdit;
    QWidget* next = edit->nextView() != nullptr ? edit->nextView() : static_cast<QWidget*>(edit);
    focusNotifications_.post(Notification(FocusNotification::focusNextView(), next));
}

void LeftRightButtonNumericControl::textEditDidGainFocus(KXTextEdit&) {}

void LeftRightButtonNumericControl::textEditDidLoseFocus(KXTextEdit&) { validateValue(false); }

void LeftRightButtonNumericControl::leftButtonClicked(LeftRighthButtonTextEdit&) { leftButtonClicked(); }

void LeftRightButtonNumericControl::rightButtonClicked(LeftRighthButtonTextEdit&) { rightButtonClicked(); }

void LeftRightButtonNumericControl::scrollabelTextEditUp(ScrollabelTextEdit&) { increment(); }

void LeftRightButtonNumericControl::scrollabelTextEditDown(ScrollabelTextEdit&) { decrement(); }

void LeftRightButtonNumericControl::scrollabelTextEditEscape(ScrollabelTextEdit&) { validateValue(false); }

void LeftRightButtonNumericControl::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }

} // namespace quantelo

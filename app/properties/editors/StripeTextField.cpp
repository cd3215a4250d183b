/*
 * Joins a decimal text edit and a stepper around one stored number, `value`. Keystrokes go through
 * textDidChange to validateText, which either leaves an error or lets the text become the value;
 * Return, Escape and loss of focus go through commitText, which corrects the text instead of
 * refusing it. Stepper clicks and the edit's up and down requests end in stepUp or stepDown. The
 * shown text may hold fewer decimals than the number, so stepping starts from `value`, not from
 * the text.
 */
#include "properties/editors/StripeTextField.h"

#include "controls/inputs/CustomStepper.h"
#include "controls/inputs/NumericControlServices.h"
#include "controls/inputs/NumericTextValidation.h"
#include "foundation/numbers/DecimalPlaces.h"
#include "foundation/numbers/NumberFormatting.h"
#include "theme/Colors.h"
#include "theme/ThemeFollower.h"

#include <QHBoxLayout>

#include <cmath>

namespace quantelo {

StripeTextField::StripeTextField(KXColoringStyle style, bool allowNegativeValues, const QRect& frame,
                                 QWidget* parent)
    : QWidget(parent) {
    // The geometry comes first because setupViews takes the edit's width from width(): a frame 100
    // wide leaves 100 - (13 + 2) = 85 for it.
    setGeometry(frame);
    setupViews(style, allowNegativeValues);
}

// The unique_ptr members point to types the header only forward-declares, so the destructor has to
// be defined here, where those types are complete.
StripeTextField::~StripeTextField() = default;

void StripeTextField::setupViews(KXColoringStyle style, bool allowNegativeValues) {
    auto* edit = new ScrollabelTextEdit(style, this);
    numericField = edit;
    edit->setGeometry(0, 0, qMax(0, width() - static_cast<int>(stepperWidth + stepperPadding)), 22);
    edit->setFixedHeight(22);
    edit->setFocusDelegate(this);
    edit->setScrollabelDelegate(this);
    // The field's own base: the window's may be light under a dark text. It
    // follows a switch of the theme.
    ThemeFollower::keepColor(*edit, QPalette::Base, ColorEntry::ecBackgroundColor);
    ThemeFollower::keepColor(*edit, QPalette::Text, ColorEntry::textFieldTextColor);
    edit->setText(plainText(value));
    if (NumericControlServices* services = NumericControlServices::installed()) {
        filter_ = services->makeDecimalValueFormatter(allowNegativeValues);
        edit->setValidator(filter_.get());
    }
    // textEdited fires for the user's typing only, not for setText, so setValue and restoreText
    // can rewrite the text without it being judged again.
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) { textDidChange(text); });
    connect(edit, &QLineEdit::returnPressed, this, [this] { commitText(); });

    auto* arrows = new CustomStepper(this);
    stepper = arrows;
    arrows->setFixedSize(static_cast<int>(stepperWidth), 22);
    // The stepper's position only tells a direction, so it gets the range -2^63 to 2^63; minValue
    // and maxValue are enforced in stepUp and stepDown.
    arrows->minValue = -std::ldexp(1.0, 63);
    arrows->maxValue = std::ldexp(1.0, 63);
    arrows->valueWraps = false;
    arrows->setValue(previousStepperValue);
    connect(arrows, &CustomStepper::valueChanged, this,
            [this](double position) { stepperClicked(position); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(static_cast<int>(stepperPadding));
    layout->addWidget(edit, 1, Qt::AlignVCenter);
    layout->addWidget(arrows, 0, Qt::AlignVCenter);
}

void StripeTextField::setIsEnabled(bool enabled) {
    isEnabled_ = enabled;
    if (stepper) {
        stepper->setEnabled(enabled);
    }
    if (numericField) {
        numericField->setEnabled(enabled);
    }
}

void StripeTextField::report(const Decimal& number) {
    if (delegate != nullptr) {
        delegate->stripeTextFieldValueChanged(*this, number);
    }
}

void StripeTextField::setValue(const Decimal& number) {
    // With a step of 0.01, 1.239 shows as 1.23 while value stays 1.239.
    const int decimals = Utils::decimalPlaces(step.doubleValue());
    const std::string text =
        NumberFormatting::formatNumber(number, decimals, decimals, NumberFormatting::RoundingMode::down);
    if (numericField) {
        numericField->setText(text == "-" || text == "NaN" ? QString() : QString::fromStdString(text));
    }
    value = number;
}

void StripeTextField::forceTextDidChange() { report(value); }

void StripeTextField::textDidChange(const QString& text) {
    // A lone minus is the start of a negative number.
    if (text == QStringLiteral("-")) {
        return;
    }
    // validateText answers through errorText and preferedValue. On an error, value stays as it
    // was, even though the proposal is reported.
    validateText(text);
    if (errorText) {
        if (preferedValue) {
            report(*preferedValue);
        }
        return;
    }
    value = numericTextValue(text);
    report(value);
    clearError();
}

void StripeTextField::validateText(const QString& text) {
    NumericTextJudgement judgement = validateNumericText(text, minValue, maxValue, step, needCheckStep);
    errorText = judgement.errorText;
    preferedValue = judgement.preferredValue;
    if (errorText) {
        showError(*errorText);
    }
}

void StripeTextField::commitText() {
    clearError();
    const QString text = numericField ? numericField->text() : QString();
    const Decimal committed = correctedNumericValue(text, minValue, maxValue, step, needCheckStep);
    // The owner hears of a commit only when the corrected number differs from value, which still
    // holds the old number during that call. setValue runs regardless, so the text gets its step
    // form back.
    if (committed != value) {
        report(committed);
    }
    setValue(committed);
}

void StripeTextField::restoreText() {
    if (numericField) {
        numericField->setText(plainText(value));
    }
}

QString StripeTextField::plainText(const Decimal& number) {
    // All of the number's own decimals, in the number locale that reading the
    // text back expects (as setValue shows it).
    const std::string digits = number.description();
    // "0.125" has 5 characters and its point at 1, giving 5 - 1 - 1 = 3 decimals.
    const std::size_t point = digits.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(digits.size() - point - 1);
    const std::string text =
        NumberFormatting::formatNumber(number, decimals, decimals, NumberFormatting::RoundingMode::down);
    return text == "-" || text == "NaN" ? QString() : QString::fromStdString(text);
}

void StripeTextField::stepUp() {
    const Decimal next = value.adding(step);
    // Landing exactly on the limit is allowed: with step 1 and maxValue 10, 9 goes to 10, and from
    // 10 the step to 11 is refused.
    if (maxValue < next) {
        restoreText();
    } else {
        setValue(next);
        report(next);
    }
    clearError();
}

void StripeTextField::stepDown() {
    const Decimal next = value.subtracting(step);
    if (next < minValue) {
        restoreText();
    } else {
        setValue(next);
        report(next);
    }
    clearError();
}

void StripeTextField::stepperClicked(double position) {
    // Only the direction against the last position counts, whatever the distance: from 0 to 1
    // steps up, from 1 to 0 down. An unchanged position steps up.
    if (position < previousStepperValue) {
        stepDown();
    } else {
        stepUp();
    }
    previousStepperValue = position;
}

void StripeTextField::showError(const QString& text) {
    if (numericField) {
        numericField->setError(true);
    }
    // validateText passes the string held in errorText itself, so errorText must not be reset
    // before `text` has been used.
    errorText = text;
    infoPopover_.reset();
    if (NumericControlServices* services = NumericControlServices::installed()) {
        infoPopover_ = services->showInfoPopover(*this, text);
    }
    update();
}

void StripeTextField::clearError() {
    if (numericField) {
        numericField->setError(false);
    }
    errorText.reset();
    infoPopover_.reset();
    update();
}

void StripeTextField::textEditDidGainFocus(KXTextEdit&) {
    if (delegate != nullptr) {
        delegate->stripeTextFieldDidBeginEditing();
    }
}

void StripeTextField::textEditDidLoseFocus(KXTextEdit&) {
    commitText();
    if (delegate != nullptr) {
        delegate->stripeTextFieldDidEndEditing();
    }
}

void StripeTextField::scrollabelTextEditUp(ScrollabelTextEdit&) { stepUp(); }

void StripeTextField::scrollabelTextEditDown(ScrollabelTextEdit&) { stepDown(); }

void StripeTextField::scrollabelTextEditEscape(ScrollabelTextEdit&) { commitText(); }

} // namespace quantelo

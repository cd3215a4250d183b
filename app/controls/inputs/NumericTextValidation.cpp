/*
 * Turns typed text into a decimal, then either judges it or corrects it. Judging stops at the
 * first failed check and returns a message with a proposed value; correcting gives no message and
 * returns the value to adopt. Both share the parser and the rule for empty text, so a cleared
 * field gets the same value either way.
 */
#include "controls/inputs/NumericTextValidation.h"

#include "foundation/numbers/DecimalPlaces.h"
#include "foundation/numbers/NumberFormatting.h"
#include "foundation/numbers/StepRounding.h"
#include "protocol/LocalizationUtilsFormat.h"

namespace quantelo {

namespace {

// A limit as the messages write it: the number locale, no grouping, the
// step's decimals, cut toward zero.
std::string numericLimitText(const Decimal& limit, int decimals) {
    const std::string text =
        NumberFormatting::formatNumber(limit, decimals, decimals, NumberFormatting::RoundingMode::down);
    return text == "-" ? std::string() : text;
}

QString numericMessage(std::string_view key, std::string_view argument) {
    return QString::fromStdString(localizedFormat(key, {argument}));
}

// Zero unless the minimum is above it: a minimum of 5 gives 5, a minimum of -5 gives 0.
Decimal emptyTextValue(const Decimal& minValue) {
    return Decimal::zero() < minValue ? minValue : Decimal::zero();
}

} // namespace

Decimal numericTextValue(const QString& text) {
    const std::optional<std::string> locale = NumberFormatting::numberLocale();
    const auto value =
        NumberFormatting::decimalFromString(locale.value_or(std::string()), text.toStdString());
    return value.value_or(Decimal::notANumber());
}

NumericTextJudgement validateNumericText(const QString& text, const Decimal& minValue,
                                         const Decimal& maxValue, const Decimal& step, bool checkStep) {
    const int decimals = Utils::decimalPlaces(step.doubleValue());
    if (text.isEmpty()) {
        return {numericMessage("UserControl.Numeric.ValueIsEmpty", {}), emptyTextValue(minValue)};
    }
    const Decimal value = numericTextValue(text);
    // Text that is no number arrives as NaN, which ranks below the limits, so it is reported here
    // as less than the minimum.
    if (value < minValue) {
        return {numericMessage("UserControl.Numeric.ValueLessMin", numericLimitText(minValue, decimals)),
                minValue};
    }
    if (maxValue < value) {
        return {numericMessage("UserControl.Numeric.ValueGreaterMax", numericLimitText(maxValue, decimals)),
                maxValue};
    }
    if (checkStep) {
        // With step 0.05, 0.37 divides to 7.4, is cut to 7 and gives 0.35, which differs and is
        // proposed.
        const Decimal multiple =
            value.dividing(step).rounded(0, Decimal::RoundingMode::down).multiplying(step);
        if (value != multiple) {
            return {numericMessage("UserControl.Numeric.ValueNotMultiple", step.description()), multiple};
        }
    }
    return {};
}

Decimal correctedNumericValue(const QString& text, const Decimal& minValue, const Decimal& maxValue,
                              const Decimal& step, bool snapToStep) {
    const Decimal value = text.isEmpty() ? emptyTextValue(minValue) : numericTextValue(text);
    if (snapToStep) {
        Decimal result = Utils::roundDecimalToStep(value, step);
        // Rounding the minimum can land below it, hence the extra step: with minimum 0.12 and step
        // 0.05, 0.03 snaps to 0.05, the minimum rounds to 0.10, and one step more gives 0.15.
        if (result < minValue) {
            result = Utils::roundDecimalToStep(minValue, step);
            if (result < minValue) {
                result = result.adding(step);
            }
        }
        // The mirror case: with maximum 0.18, 0.30 is replaced by 0.20, still too high, then by
        // 0.15. This runs last, so the maximum has the final say.
        if (maxValue < result) {
            result = Utils::roundDecimalToStep(maxValue, step);
            if (maxValue < result) {
                result = result.subtracting(step);
            }
        }
        return result;
    }
    // The maximum holds whatever its sign.
    if (maxValue < value) {
        return maxValue;
    }
    if (value < minValue) {
        return minValue;
    }
    return value;
}

} // namespace quantelo

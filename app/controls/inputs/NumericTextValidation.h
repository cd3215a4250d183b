#pragma once

#include "foundation/numbers/Decimal.h"

#include <QString>

#include <optional>

namespace quantelo {

// What validateNumericText found: the message to show ("UserControl.Numeric.*",
// localized) and the value to propose instead; both empty when the text is fine.
struct NumericTextJudgement {
    std::optional<QString> errorText;
    std::optional<Decimal> preferredValue;
};

// The typed number in the terminal's number locale (its decimal separator and
// strict grouping), or NaN when the text is no number; NaN ranks below every
// limit.
Decimal numericTextValue(const QString& text);

// Judges typed text against the limits and, with checkStep, the step; the
// first failing check is reported: empty text (proposing max(minValue, 0)),
// below the minimum, above the maximum, not a multiple of the step (proposing
// the multiple below). The limits in the messages are written in the number
// locale with the step's count of decimals, cut toward zero; the step in plain
// form.
NumericTextJudgement validateNumericText(const QString& text, const Decimal& minValue,
                                         const Decimal& maxValue, const Decimal& step, bool checkStep);

// The value to adopt when editing ends. Empty text is max(minValue, 0). With
// snapToStep the value is snapped to the nearest multiple of the step (halves
// away from zero) and kept inside the limits on multiples of the step; without,
// it is clamped into the limits as it stands.
Decimal correctedNumericValue(const QString& text, const Decimal& minValue, const Decimal& maxValue,
                              const Decimal& step, bool snapToStep);

} // namespace quantelo

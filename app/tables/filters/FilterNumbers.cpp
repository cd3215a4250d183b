/*
 * Converts between filter field texts and numbers in the user's number locale.
 */
#include "tables/filters/FilterNumbers.h"

#include "foundation/numbers/NumberFormatting.h"

namespace quantelo {

std::optional<Decimal> filterNumberFromText(const QString& text) {
    const std::optional<std::string> locale = NumberFormatting::numberLocale();
    return NumberFormatting::decimalFromString(locale.value_or(std::string()), text.toStdString());
}

QString filterNumberText(const std::string& plain) {
    QString text = QString::fromStdString(plain);
    // The separator is found by formatting one half and cutting off the outer characters: "0,5"
    // leaves ",", and "-12.5" becomes "-12,5". Fewer than three characters hold no separator, so
    // the point stays.
    const QString half = QString::fromStdString(NumberFormatting::formatNumberText("0.5", 1, 1));
    const QString separator = half.size() >= 3 ? half.mid(1, half.size() - 2) : QStringLiteral(".");
    if (separator != QStringLiteral(".")) {
        text.replace(QLatin1Char('.'), separator);
    }
    return text;
}

} // namespace quantelo

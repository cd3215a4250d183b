/*
 * Checks typed decimal text against a pattern that depends on the sign flag and the number
 * locale's separator. The pattern is a snapshot, so setupRegex has to run again when either
 * changes.
 */
#include "tables/cells/DecimalValueFormatter.h"

#include "foundation/numbers/NumberFormatting.h"

#include <QApplication>

#include <cstdio>

namespace quantelo {

namespace {

// The number locale's decimal separator, as it writes one half.
QString decimalFormatterSeparator() {
    // One half written as "0,5" has three characters, and the middle one is the separator.
    const QString half = QString::fromStdString(NumberFormatting::formatNumberText("0.5", 1, 1));
    return half.size() >= 3 ? half.mid(1, half.size() - 2) : QStringLiteral(".");
}

} // namespace

DecimalValueFormatter::DecimalValueFormatter(QObject* parent) : DecimalInputFilter(parent) { setupRegex(); }

void DecimalValueFormatter::setAllowsNegativeValues(bool allow) {
    if (allow == allowNegativeValues_) {
        return;
    }
    allowNegativeValues_ = allow;
    setupRegex();
}

void DecimalValueFormatter::setupRegex() {
    const QString pattern =
        QString(allowNegativeValues_ ? QStringLiteral("^-?\\d*") : QStringLiteral("^\\d*")) +
        QRegularExpression::escape(decimalFormatterSeparator()) + QStringLiteral("?\\d*$");
    QRegularExpression built(pattern);
    // An invalid pattern keeps the previous one, if there is one.
    if (!built.isValid()) {
        std::fputs("Incorrect regexp\n", stderr);
        return;
    }
    regexp_ = std::move(built);
}

QValidator::State DecimalValueFormatter::validate(QString& input, int& pos) const {
    (void)pos;
    if (input.isEmpty() || (allowNegativeValues_ && input == QLatin1String("-"))) {
        return Acceptable;
    }
    // Digits are optional on both sides: "1.", ".5" and "." pass where the separator is a point,
    // while "1.2.3" doesn't. Intermediate is never returned.
    if (regexp_ && regexp_->match(input).hasMatch()) {
        return Acceptable;
    }
    QApplication::beep();
    return Invalid;
}

} // namespace quantelo

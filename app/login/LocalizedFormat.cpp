/*
 * Fetches interface texts as Qt strings and fills the first specifier of a format; the argument
 * goes in as plain text, so a percent sign inside it is not expanded again.
 */
#include "login/LocalizedFormat.h"

#include "foundation/locale/LanguageSwitch.h"

#include <QRegularExpression>

namespace quantelo {

QString localizedText(std::string_view key, std::string_view english) {
    return QString::fromStdString(LanguageSwitch::localizedString(key, english));
}

QString formatted(const QString& format, const QString& argument) {
    static const QRegularExpression specifier(QStringLiteral("%(@|d|i|ld|lld|s)"));
    const QRegularExpressionMatch match = specifier.match(format);
    if (!match.hasMatch()) {
        return format;
    }
    QString text = format;
    text.replace(match.capturedStart(), match.capturedLength(), argument);
    return text;
}

} // namespace quantelo

/*
 * Turns localization keys and optional request values into display strings; productsFormat fills
 * the places of a looked-up text in one pass, so inserted arguments are never searched for places
 * themselves.
 */
#include "messages/products/ProductTexts.h"

#include "foundation/dates/DateUtils.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"

#include <QRegularExpression>

#include <chrono>

namespace quantelo {

QString productsText(std::string_view key) { return QString::fromStdString(localized(key)); }

QString productsFormat(std::string_view key, const QStringList& arguments) {
    const QString format = productsText(key);
    static const QRegularExpression place(QStringLiteral("%(?:(\\d+)\\$)?@"));
    QString result;
    qsizetype last = 0;
    int next = 0;
    QRegularExpressionMatchIterator matches = place.globalMatch(format);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result += format.mid(last, match.capturedStart() - last);
        // A numbered place uses up a turn too: with arguments a and b, "%2$@ %@" gives "b b", as
        // the first place moves next to 1. Numbers start at 1, so "%1$@" reads index 0. A place
        // whose index is out of range is removed and leaves nothing in the text.
        int index = next++;
        if (match.hasCaptured(1)) {
            index = match.captured(1).toInt() - 1;
        }
        if (index >= 0 && index < arguments.size()) {
            result += arguments.at(index);
        }
        last = match.capturedEnd();
    }
    result += format.mid(last);
    return result;
}

QString productRequestTimeText(std::optional<std::int64_t> milliseconds) {
    // An absent time is formatted as the epoch, not as an empty text.
    const Date date{std::chrono::milliseconds(milliseconds.value_or(0))};
    return QString::fromStdString(FormatType::stringFromDateShortDateMediumTime(date));
}

QString productRequestTypeText(std::optional<ProductRequestType> type) {
    return type ? QString::fromStdString(localizedName(*type)) : QString();
}

QString productRequestStatusText(std::optional<ProductRequestStatus> status) {
    return status ? QString::fromStdString(localizedName(*status)) : QString();
}

} // namespace quantelo

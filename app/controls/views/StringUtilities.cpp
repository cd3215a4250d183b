#include "controls/views/StringUtilities.h"

#include <QUrl>

namespace quantelo {

QString capitalizingFirstLetter(const QString& text) {
    if (text.isEmpty()) {
        return text;
    }
    // A surrogate pair is one character: it is upper-cased whole.
    const qsizetype firstLength = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return text.left(firstLength).toUpper() + text.mid(firstLength);
}

QString urlEncodedIfNeeded(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (url.isValid() && !text.contains(QLatin1Char(' '))) {
        return text;
    }
    // The characters a query keeps as they stand.
    const QByteArray encoded = QUrl::toPercentEncoding(text, "!$&'()*+,;=:@/?-._~");
    if (encoded.isEmpty()) {
        return text;
    }
    return QString::fromLatin1(encoded);
}

} // namespace quantelo

#pragma once

#include <QString>

namespace quantelo {

// The first character in capitals, the rest as it stands; the empty text
// stays empty. A first character without a capital form stays as it is.
QString capitalizingFirstLetter(const QString& text);

// The text itself when it reads as a link as it stands (a strict parse);
// otherwise the text percent-encoded for a link's query, or the text itself
// when even that gives nothing.
QString urlEncodedIfNeeded(const QString& text);

} // namespace quantelo

/*
 * Picks the arrow image for the open or closed state, trying the plain name only when the first
 * lookup gives a null image.
 */
#include "platform/DisclosureArrow.h"

#include "platform/NamedImage.h"

#include <QString>

namespace quantelo {

QImage disclosureArrow(bool open) {
    QImage named =
        namedImage(open ? QStringLiteral("tableExplandArrowBack") : QStringLiteral("tableExplandArrow"));
    return named.isNull() ? namedImage(open ? QStringLiteral("arrowBack") : QStringLiteral("arrow")) : named;
}

} // namespace quantelo

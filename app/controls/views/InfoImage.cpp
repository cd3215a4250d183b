/*
 * Chooses the icon once, on the first call, trying a second name when the first gives a null
 * image.
 */
#include "controls/views/InfoImage.h"

#include "platform/NamedImage.h"

namespace quantelo {

const QImage& sharedInfoImage() {
    static const QImage image = [] {
        QImage named = namedImage(QStringLiteral("icAlortInfo"));
        return named.isNull() ? namedImage(QStringLiteral("ic_push_info")) : named;
    }();
    return image;
}

} // namespace quantelo

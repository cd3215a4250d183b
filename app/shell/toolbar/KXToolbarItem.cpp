/*
 * Puts one of two named pictures on the action, chosen by the height passed to setMinSize, as a
 * mask icon that takes the surrounding colour.
 */
#include "shell/toolbar/KXToolbarItem.h"

#include "platform/NamedImage.h"

#include <QIcon>
#include <QPixmap>

namespace quantelo {

namespace {

// From this minimum height on the item shows its large picture.
constexpr double kBigImageMinHeight = 32.0;

} // namespace

KXToolbarItem::KXToolbarItem(const QString& itemIdentifier, QObject* parent)
    : QAction(parent), itemIdentifier_(itemIdentifier) {
    setObjectName(itemIdentifier);
}

// Both names are read only here, so set them first; a name changed later shows at the next call.
void KXToolbarItem::setMinSize(const QSizeF& size) {
    minSize_ = size;
    const QString& name = size.height() < kBigImageMinHeight ? littleImage : bigImage;
    const QImage image = name.isEmpty() ? QImage() : namedImage(name);
    if (image.isNull()) {
        setIcon(QIcon());
        return;
    }
    QIcon icon(QPixmap::fromImage(image));
    icon.setIsMask(true);
    setIcon(icon);
}

} // namespace quantelo

#include "controls/views/KXTableCellView.h"

#include "theme/ColorTheme.h"

#include <QLabel>
#include <QPixmap>

namespace quantelo {

KXTableCellView::KXTableCellView(QWidget* parent) : QWidget(parent) {}

void KXTableCellView::setBackgroundStyle(BackgroundStyle style) {
    // The same style again changes nothing the cell draws: rows refilled
    // while scrolling keep theirs.
    if (style != backgroundStyle_) {
        backgroundStyle_ = style;
        update();
    }
    showThemeImage();
}

void KXTableCellView::showThemeImage() {
    const QImage& themed = currentColorTheme() == ColorTheme::dark ? selectedImage : image;
    if (imageView == nullptr || themed.isNull()) {
        return;
    }
    // Rows refilled while scrolling show the same few images again: the
    // picture already shown is not converted and set once more.
    if (themed.cacheKey() == shownImageKey_ && imageView->pixmap().cacheKey() == shownPixmapKey_) {
        return;
    }
    imageView->setPixmap(QPixmap::fromImage(themed));
    shownImageKey_ = themed.cacheKey();
    shownPixmapKey_ = imageView->pixmap().cacheKey();
}

} // namespace quantelo

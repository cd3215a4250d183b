#include "controls/views/KXTableCellView.h"

#include "theme/ColorTheme.h"

#include <QLabel>
#include <QPixmap>

namespace quantelo {

KXTableCellView::KXTableCellView(QWidget* parent) : QWidget(parent) {}

void KXTableCellView::setBackgroundStyle(BackgroundStyle style) {
    backgroundStyle_ = style;
    update();
    showThemeImage();
}

void KXTableCellView::showThemeImage() {
    const QImage& themed = currentColorTheme() == ColorTheme::dark ? selectedImage : image;
    if (imageView == nullptr || themed.isNull()) {
        return;
    }
    imageView->setPixmap(QPixmap::fromImage(themed));
}

} // namespace quantelo

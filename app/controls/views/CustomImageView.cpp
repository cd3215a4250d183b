/*
 * Loads the named picture on the first show and stretches it over the widget without keeping its
 * proportions; loaded_ is set even without a name, so a later name is not read.
 */
#include "controls/views/CustomImageView.h"

#include "platform/NamedImage.h"

#include <QPainter>

namespace quantelo {

void CustomImageView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        if (imageName) {
            image_ = namedImage(*imageName);
        }
    }
}

void CustomImageView::paintEvent(QPaintEvent* /*event*/) {
    if (image_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), image_);
}

} // namespace quantelo

/*
 * Draws a pill with an image and a title side by side. draw() measures the title and image,
 * layout() turns those sizes into rectangles without touching a painter, and draw() then paints
 * the background, image and title into them.
 */
#include "controls/buttons/CustomPositionButtonCell.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace quantelo {

CustomPositionButtonCell::Layout CustomPositionButtonCell::layout(const QRectF& frame,
                                                                  std::optional<QSizeF> imageSize,
                                                                  QSizeF titleSize) const {
    const double w = frame.width();
    const double h = frame.height();
    Layout result;
    // The pill keeps its fixed height whatever the frame's: with the default 20, a frame 30 high
    // puts it at y = 5 and one 16 high at y = -2.
    result.background = QRectF(frame.x(), (h - height) / 2, w, height);
    const QSizeF image = imageSize.value_or(QSizeF(0, 0));
    // Left edge of the whole group. In a width of 100, an image 16 wide, a title of 40 and the
    // padding of 10 start at 17: image left gives image 17 and title 43, image right gives title
    // 17 and image 67.
    const double x0 = (w - (image.width() + titleSize.width() + imgPadding)) / 2;
    const bool left = imgPosition == ImagePosition::left;
    if (imageSize) {
        const double x = left ? x0 : x0 + titleSize.width() + imgPadding;
        result.image = QRectF(x, (h - image.height()) / 2, image.width(), image.height());
    }
    const double titleX = left ? x0 + image.width() + imgPadding : x0;
    result.title = QRectF(titleX, (h - titleSize.height()) / 2, titleSize.width(), titleSize.height());
    return result;
}

void CustomPositionButtonCell::draw(QPainter& painter, const QRectF& frame, const QImage& image,
                                    const QString& title, const QFont& font, const QColor& titleColor) const {
    const QFontMetricsF metrics(font);
    const QSizeF titleSize(metrics.horizontalAdvance(title), metrics.height());
    // A null image becomes an empty optional, so layout() returns no image place and the drawing
    // below is skipped.
    const std::optional<QSizeF> imageSize =
        image.isNull() ? std::nullopt : std::optional<QSizeF>(image.deviceIndependentSize());
    const Layout places = layout(frame, imageSize, titleSize);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pill;
    pill.addRoundedRect(places.background, radius, radius);
    painter.fillPath(pill, backgroundColor ? QBrush(*backgroundColor) : painter.brush());
    if (places.image) {
        painter.drawImage(*places.image, image);
    }
    painter.setFont(font);
    painter.setPen(titleColor);
    painter.drawText(places.title, Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.restore();
}

} // namespace quantelo

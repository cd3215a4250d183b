#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>

class QPainter;

namespace quantelo {

// The look of a thin pill button: a rounded background of fixed height in the
// cell's colour, with the image and the title centred together as one group,
// the image left or right of the title. Main thread only.
class CustomPositionButtonCell {
public:
    enum class ImagePosition : std::uint8_t { left, right };

    double height = 20.0;
    double radius = 4.0;
    ImagePosition imgPosition = ImagePosition::left;
    double imgPadding = 10.0;
    // None fills the pill with the painter's current brush.
    std::optional<QColor> backgroundColor;

    struct Layout {
        QRectF background;
        std::optional<QRectF> image;
        QRectF title;
    };
    // The places in a frame, for an image (none: no image) and a title of the
    // sizes. The content is centred on the frame's size from (0, 0); only the
    // background takes the frame's x.
    Layout layout(const QRectF& frame, std::optional<QSizeF> imageSize, QSizeF titleSize) const;

    void draw(QPainter& painter, const QRectF& frame, const QImage& image, const QString& title,
              const QFont& font, const QColor& titleColor) const;
};

} // namespace quantelo

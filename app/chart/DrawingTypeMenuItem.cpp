/*
 * Builds the entries of a drawing style menu. For each entry the style gives a localized title and
 * an icon name; the name is looked up as a picture, and a small drawing made here takes its place
 * when there is none. Either one serves only as a shape: its opacity is kept and its colour
 * replaced. A style without an icon name gets a null icon and is never drawn.
 */
#include "chart/DrawingTypeMenuItem.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/NamedImage.h"
#include "theme/Colors.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <tuple>
#include <utility>

namespace quantelo {

namespace {

constexpr int kIconSize = 16;

// A drawn template of the style, for a bundle without the picture: opaque
// where the glyph is, clear elsewhere.
QImage drawnTemplate(ChartDrawingType type) {
    QImage image(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before drawing; the clear parts
    // later stay clear when the icon is tinted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPen pen(Qt::black, 1.5);
    painter.setPen(pen);
    // Points in image coordinates, where y grows downwards: the line starts low at the left and
    // ends high at the right. Four of the styles share it.
    const QPolygonF zigzag{{1, 12}, {5, 7}, {9, 10}, {15, 3}};
    switch (type) {
    case ChartDrawingType::line: painter.drawPolyline(zigzag); break;
    case ChartDrawingType::dotLine:
        painter.setPen(QPen(Qt::black, 1.5, Qt::DotLine));
        painter.drawPolyline(zigzag);
        break;
    case ChartDrawingType::dot:
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        for (const QPointF& point : zigzag) {
            painter.drawEllipse(point, 1.8, 1.8);
        }
        break;
    case ChartDrawingType::bar:
        painter.setRenderHint(QPainter::Antialiasing, false);
        // Each entry is x, top and bottom. For {4, 4, 13} the stem runs from y 4 to 13, the left
        // tick lies at y 7 from x 2 to 4 and the right tick at y 11 from x 4 to 6.
        for (const auto& [x, top, bottom] : {std::tuple{4, 4, 13}, {11, 2, 10}}) {
            painter.drawLine(x, top, x, bottom);
            painter.drawLine(x - 2, top + 3, x, top + 3);
            painter.drawLine(x, bottom - 2, x + 2, bottom - 2);
        }
        break;
    case ChartDrawingType::candle:
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(4, 2, 4, 14);
        painter.fillRect(QRect(2, 5, 5, 6), Qt::black);
        painter.drawLine(11, 1, 11, 12);
        // An outline drawn with a one pixel pen covers one pixel more than its rectangle, so width
        // 4 fills x 9 to 13. That matches the five pixels of the filled body and centres on the
        // wick at x 11.
        painter.drawRect(QRect(9, 3, 4, 6));
        break;
    case ChartDrawingType::forest:
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (const auto& [x, top] : {std::pair{2, 9}, {6, 5}, {10, 7}, {14, 2}}) {
            // The height makes the columns end on one row: top 9 gives height 6, rows 9 to 14,
            // which leaves row 15 clear.
            painter.fillRect(QRect(x - 1, top, 2, kIconSize - 1 - top), Qt::black);
        }
        break;
    case ChartDrawingType::solid: {
        QPolygonF area = zigzag;
        // Two bottom corners turn the line into an area; drawPolygon closes it from (1, 15) back
        // to (1, 12).
        area << QPointF(15, 15) << QPointF(1, 15);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPolygon(area);
        break;
    }
    default: break;
    }
    return image;
}

} // namespace

DrawingTypeMenuItem::DrawingTypeMenuItem(ChartDrawingType type, QObject* parent)
    : QAction(parent), drawingType_(type) {}

DrawingTypeMenuItem* DrawingTypeMenuItem::make(ChartDrawingType type, QObject* parent,
                                               std::function<void(DrawingTypeMenuItem&)> action) {
    auto* item = new DrawingTypeMenuItem(type, parent);
    item->setText(QString::fromStdString(localized(titleKey(type).toStdString())));
    // The theme's text colour, as the pop-up's own title: the application's
    // palette does not follow the terminal's theme.
    item->setIcon(styleIcon(type, Colors::shared().textFieldTextColor()));
    // An empty function is not connected, as calling it would throw. The item is also the
    // connection's context, so the captured pointer is not used after the item is gone.
    if (action) {
        QObject::connect(item, &QAction::triggered, item,
                         [item, action = std::move(action)] { action(*item); });
    }
    return item;
}

QString DrawingTypeMenuItem::titleKey(ChartDrawingType type) {
    // The view carries its own length and need not end in a null character, so the size is passed
    // along.
    const std::string_view key = localizationKey(type);
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

const std::map<ChartDrawingType, QString>& DrawingTypeMenuItem::iconNames() {
    static const std::map<ChartDrawingType, QString> names{
        {ChartDrawingType::line, QStringLiteral("chartStyleLineIcon")},
        {ChartDrawingType::bar, QStringLiteral("chartStyleBarIcon")},
        {ChartDrawingType::candle, QStringLiteral("chartStyleCandleIcon")},
        {ChartDrawingType::dot, QStringLiteral("chartStyleDotsIcon")},
        {ChartDrawingType::dotLine, QStringLiteral("chartStyleDottedLineIcon")},
        {ChartDrawingType::forest, QStringLiteral("chartStyleForestIcon")},
        {ChartDrawingType::solid, QStringLiteral("chartStyleAreaIcon")},
    };
    return names;
}

QIcon DrawingTypeMenuItem::styleIcon(ChartDrawingType type, const QColor& colour) {
    const auto found = iconNames().find(type);
    if (found == iconNames().end()) {
        return {};
    }
    QImage image = namedImage(found->second);
    if (image.isNull()) {
        image = drawnTemplate(type);
    }
    // A template: its shape in the colour asked for.
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // SourceIn keeps the image's opacity and takes the colour from the fill, so a half covered
    // edge pixel becomes the colour at half strength. This needs the alpha format converted to
    // above.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colour);
    // Painting has to end before the image is read into a pixmap.
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

} // namespace quantelo

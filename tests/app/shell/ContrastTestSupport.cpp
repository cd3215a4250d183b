#include "ContrastTestSupport.h"

#include "support/PaintedColours.h"

#include <QLineEdit>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QTextItem>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

namespace quantelo::test {

namespace {

constexpr double kBodyTextRatio = 4.5;
constexpr double kLargeTextRatio = 3.0;

constexpr double kIconRatio = 3.0;
// The largest picture counted as an icon, in pixels on the window.
constexpr double kLargestIcon = 48;
// The fewest pixels a mark in a box is read by.
constexpr int kSmallestMark = 6;

// Where the texts of the widget being painted go, and what of it shows.
struct TextSink {
    std::vector<DrawnText>* texts = nullptr;
    std::vector<DrawnIcon>* icons = nullptr;
    QRectF shown;
    // What of the widget's parent shows: what a picture that fills its
    // widget is drawn on.
    QRectF around;
    QString widget;
    double dpi = 96;
};

// Keeps the texts a painter draws; draws nothing.
class TextRecordingEngine : public QPaintEngine {
public:
    explicit TextRecordingEngine(TextSink& sink) : QPaintEngine(QPaintEngine::AllFeatures), sink_(sink) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override {
        keepIcon(target, pixmap.toImage(), source);
    }
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags) override {
        keepIcon(target, image, source);
    }
    Type type() const override { return QPaintEngine::User; }

    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        const QString text = item.text().trimmed();
        QPainter* shown = painter();
        if (text.isEmpty() || shown == nullptr || sink_.texts == nullptr) {
            return;
        }
        const QTransform toDevice = shown->deviceTransform();
        const QRectF local(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        QRectF within = sink_.shown;
        if (shown->hasClipping()) {
            within &= toDevice.mapRect(shown->clipBoundingRect());
        }
        const QRectF area = toDevice.mapRect(local) & within;
        if (area.width() < 2 || area.height() < 4) {
            return;
        }
        QColor ink = shown->pen().color();
        ink.setAlphaF(static_cast<float>(ink.alphaF() * shown->opacity()));
        const QFont font = item.font();
        const double points = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * sink_.dpi / 72.0;
        const double scale = std::hypot(toDevice.m12(), toDevice.m22());
        sink_.texts->push_back({text, area, within, ink, points * scale, font.bold(), sink_.widget});
    }

private:
    // A picture of one colour that fits an icon's size is kept with that colour.
    void keepIcon(const QRectF& target, const QImage& image, const QRectF& source) {
        QPainter* shown = painter();
        if (shown == nullptr || sink_.icons == nullptr || image.isNull()) {
            return;
        }
        const QTransform toDevice = shown->deviceTransform();
        QRectF within = sink_.shown;
        if (shown->hasClipping()) {
            within &= toDevice.mapRect(shown->clipBoundingRect());
        }
        const QRectF device = toDevice.mapRect(target);
        const QRectF area = device & within;
        if (area.width() < 4 || area.height() < 4 || device.width() > kLargestIcon ||
            device.height() > kLargestIcon) {
            return;
        }
        const QRect part = source.toAlignedRect() & image.rect();
        const QImage pixels = image.copy(part).convertToFormat(QImage::Format_ARGB32);
        // A picture that fills its widget leaves no ring of the widget around
        // it: it is read against what shows through its clear pixels (the
        // widget's own face), or, where it has none (a logo's tile), against
        // what the widget lies on.
        std::vector<QPoint> clear;
        const bool fillsWidget = area.width() + 1 >= within.width() && area.height() + 1 >= within.height();
        if (fillsWidget) {
            within = sink_.around;
            for (int y = 0; y < pixels.height(); ++y) {
                for (int x = 0; x < pixels.width(); ++x) {
                    if (qAlpha(pixels.pixel(x, y)) < 16) {
                        const QPointF at(target.x() + (x + 0.5) * target.width() / pixels.width(),
                                         target.y() + (y + 0.5) * target.height() / pixels.height());
                        clear.push_back(toDevice.map(at).toPoint());
                    }
                }
            }
        }
        std::map<QRgb, int> counts;
        int opaque = 0;
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                const QRgb pixel = pixels.pixel(x, y);
                if (qAlpha(pixel) >= 200) {
                    ++opaque;
                    ++counts[pixel | 0xff000000u];
                }
            }
        }
        if (opaque < 8) {
            return;
        }
        // A few colours, each with its anti-aliased edge: those that cover a
        // good part of what is opaque make up most of it.
        std::vector<QColor> inks;
        int covered = 0;
        for (const auto& [rgb, count] : counts) {
            if (count * 8 >= opaque) {
                QColor ink = QColor::fromRgb(rgb);
                ink.setAlphaF(static_cast<float>(shown->opacity()));
                inks.push_back(ink);
                covered += count;
            }
        }
        if (inks.empty() || inks.size() > 3 || covered * 2 < opaque) {
            return;
        }
        DrawnIcon icon{area, within, std::move(inks), sink_.widget, std::nullopt, 0, std::move(clear)};
        // A box filled with one colour: the part of the picture that stands
        // out from the fill is its mark.
        const auto fill = std::max_element(counts.begin(), counts.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        if (fill->second * 2 >= opaque) {
            int marked = 0;
            double best = 0;
            for (int y = 0; y < pixels.height(); ++y) {
                for (int x = 0; x < pixels.width(); ++x) {
                    const QRgb pixel = pixels.pixel(x, y);
                    if (qAlpha(pixel) >= 200) {
                        const double ratio = contrastRatio(pixel | 0xff000000u, fill->first);
                        if (ratio >= kIconRatio) {
                            ++marked;
                            best = std::max(best, ratio);
                        }
                    }
                }
            }
            if (marked >= std::max(kSmallestMark, opaque / 40)) {
                icon.fill = QColor::fromRgb(fill->first);
                icon.markOnFill = best;
            }
        }
        sink_.icons->push_back(std::move(icon));
    }

    TextSink& sink_;
};

// A device the size of the window with its resolution, painted through the
// recording engine.
class TextRecordingDevice : public QPaintDevice {
public:
    TextRecordingDevice(QSize size, int dpiX, int dpiY, TextSink& sink)
        : size_(size), dpiX_(dpiX), dpiY_(dpiY), engine_(sink) {}

    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmWidthMM: return static_cast<int>(size_.width() * 25.4 / dpiX_);
        case PdmHeightMM: return static_cast<int>(size_.height() * 25.4 / dpiY_);
        case PdmNumColors: return std::numeric_limits<int>::max();
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmPhysicalDpiX: return dpiX_;
        case PdmDpiY:
        case PdmPhysicalDpiY: return dpiY_;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default: return QPaintDevice::metric(metric);
        }
    }

private:
    QSize size_;
    int dpiX_;
    int dpiY_;
    mutable TextRecordingEngine engine_;
};

// The part of the widget its ancestors up to the window leave on screen, in
// the window's coordinates; empty when the window is no ancestor of it.
QRect shownArea(const QWidget& widget, const QWidget& window, QPoint& offset) {
    QRect area(QPoint(0, 0), widget.size());
    offset = QPoint(0, 0);
    for (const QWidget* at = &widget; at != &window;) {
        const QWidget* up = at->parentWidget();
        if (up == nullptr || at->isWindow()) {
            return {};
        }
        offset += at->pos();
        area = area.translated(at->pos()) & up->rect();
        at = up;
    }
    return area;
}

QString widgetName(const QWidget& widget) {
    QString name = QLatin1String(widget.metaObject()->className());
    if (!widget.objectName().isEmpty()) {
        name += QLatin1Char('#') + widget.objectName();
    }
    return name;
}

int channelDistance(QRgb a, QRgb b) {
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

QRgb laidOver(const QColor& ink, QRgb background) {
    const double alpha = ink.alphaF();
    const auto mix = [alpha](int top, int under) {
        return static_cast<int>(std::lround(alpha * top + (1 - alpha) * under));
    };
    return qRgb(mix(ink.red(), qRed(background)), mix(ink.green(), qGreen(background)),
                mix(ink.blue(), qBlue(background)));
}

// What the text is painted on: the colour the ring of pixels just outside
// its box shows most (a narrow or bold text covers much of its own box), or
// on a gradient, where no colour shows most, the ring's pixel of middle
// lightness; the box itself where no ring shows.
QRgb backgroundAround(const QImage& picture, const DrawnText& text) {
    const QRect box = text.area.toAlignedRect() & picture.rect();
    const QRect limit = text.within.toAlignedRect() & picture.rect();
    const QRect outer = box.adjusted(-3, -1, 3, 1) & limit;
    std::map<QRgb, int> counts;
    std::vector<QRgb> ring;
    for (int y = outer.top(); y <= outer.bottom(); ++y) {
        for (int x = outer.left(); x <= outer.right(); ++x) {
            if (!box.contains(x, y)) {
                const QRgb pixel = picture.pixel(x, y) | 0xff000000u;
                ++counts[pixel];
                ring.push_back(pixel);
            }
        }
    }
    if (ring.size() < 4) {
        return paintedColours(picture, box).background;
    }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    if (most->second * 4 >= static_cast<int>(ring.size())) {
        return most->first;
    }
    std::sort(ring.begin(), ring.end(),
              [](QRgb a, QRgb b) { return relativeLuminance(a) < relativeLuminance(b); });
    return ring[ring.size() / 2];
}

// An enabled widget's texts are read; so is the figure a disabled field
// shows (an amount, a price): the trader reads it although nobody types in
// it. A disabled control's own title is left out.
bool readByTheUser(const QWidget& widget) {
    if (widget.isEnabled()) {
        return true;
    }
    const auto* field = qobject_cast<const QLineEdit*>(&widget);
    return field != nullptr && !field->text().trimmed().isEmpty();
}

} // namespace

namespace {

// Paints each shown widget of the window once more into the sink.
void paintInto(QWidget& window, TextSink& sink) {
    sink.dpi = window.logicalDpiY();
    TextRecordingDevice device(window.size(), window.logicalDpiX(), window.logicalDpiY(), sink);
    // Painting may make or delete widgets (a table's placeholder, say).
    std::vector<QPointer<QWidget>> widgets{QPointer<QWidget>(&window)};
    for (QWidget* child : window.findChildren<QWidget*>()) {
        widgets.emplace_back(child);
    }
    for (const QPointer<QWidget>& widget : widgets) {
        if (!widget) {
            continue;
        }
        if ((widget != &window && !widget->isVisibleTo(&window)) || !readByTheUser(*widget)) {
            continue;
        }
        QPoint offset;
        const QRect shown = shownArea(*widget, window, offset);
        if (shown.isEmpty()) {
            continue;
        }
        sink.shown = QRectF(shown);
        sink.around = sink.shown;
        if (widget != &window && widget->parentWidget() != nullptr) {
            QPoint parentOffset;
            sink.around = QRectF(shownArea(*widget->parentWidget(), window, parentOffset));
        }
        sink.widget = widgetName(*widget);
        // The widget alone: its children are painted in their turn.
        widget->render(&device, offset, QRegion(), QWidget::RenderFlags());
    }
}

} // namespace

std::vector<DrawnText> drawnTexts(QWidget& window) {
    std::vector<DrawnText> texts;
    TextSink sink;
    sink.texts = &texts;
    paintInto(window, sink);
    return texts;
}

std::vector<DrawnIcon> drawnIcons(QWidget& window) {
    std::vector<DrawnIcon> icons;
    TextSink sink;
    sink.icons = &icons;
    paintInto(window, sink);
    return icons;
}

std::vector<std::string> unreadableIcons(QWidget& window, const QImage& picture,
                                         const std::vector<QRectF>& inactive) {
    std::vector<std::string> lines;
    for (const DrawnIcon& icon : drawnIcons(window)) {
        if (icon.fill || std::any_of(inactive.begin(), inactive.end(),
                                     [&](const QRectF& area) { return area.contains(icon.area.center()); })) {
            continue;
        }
        // Measured as a text of its box would be, against the ring around
        // it, by the colour of it that stands out most.
        // What shows through the clear pixels of a picture that fills its
        // widget, where enough of them show.
        std::optional<QRgb> through;
        std::map<QRgb, int> behind;
        int seen = 0;
        for (const QPoint& at : icon.clear) {
            if (picture.rect().contains(at)) {
                ++behind[picture.pixel(at) | 0xff000000u];
                ++seen;
            }
        }
        if (seen >= kSmallestMark) {
            through = std::max_element(behind.begin(), behind.end(), [](const auto& a, const auto& b) {
                          return a.second < b.second;
                      })->first;
        }
        MeasuredText measured;
        for (const QColor& ink : icon.inks) {
            DrawnText box;
            box.area = icon.area;
            box.within = icon.within;
            box.ink = ink;
            const MeasuredText one = through ? measureOn(picture, box, *through) : measure(picture, box);
            if (one.shown && (!measured.shown || one.ratio > measured.ratio)) {
                measured = one;
            }
        }
        if (!measured.shown || measured.ratio >= kIconRatio) {
            continue;
        }
        const QRect at = icon.area.toAlignedRect();
        lines.push_back(QStringLiteral("%1 icon at (%2,%3 %4x%5): %6 on %7, %8:1 (needs %9)")
                            .arg(icon.widget)
                            .arg(at.x())
                            .arg(at.y())
                            .arg(at.width())
                            .arg(at.height())
                            .arg(QColor(measured.ink).name(), QColor(measured.background).name())
                            .arg(measured.ratio, 0, 'f', 2)
                            .arg(kIconRatio, 0, 'f', 1)
                            .toStdString());
    }
    return lines;
}

double requiredContrast(const DrawnText& text) {
    // A price that rose or a state's colour is read as any text of its size.
    const bool large = text.pixelSize >= 24 || (text.bold && text.pixelSize >= 18.6);
    return large ? kLargeTextRatio : kBodyTextRatio;
}

MeasuredText measure(const QImage& picture, const DrawnText& text) {
    return measureOn(picture, text, backgroundAround(picture, text));
}

MeasuredText measureOn(const QImage& picture, const DrawnText& text, QRgb background) {
    MeasuredText measured;
    const QRect area = text.area.toAlignedRect() & picture.rect();
    if (area.isEmpty()) {
        return measured;
    }
    measured.background = background;
    measured.ink = laidOver(text.ink, measured.background);
    measured.ratio = contrastRatio(measured.ink, measured.background);
    // The ink must show somewhere in the rectangle: a pixel nearer to it
    // than half its distance from the background.
    const int apart = channelDistance(measured.ink, measured.background);
    if (apart < 16) {
        measured.shown = true;
        return measured;
    }
    for (int y = area.top(); y <= area.bottom() && !measured.shown; ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (channelDistance(picture.pixel(x, y) | 0xff000000u, measured.ink) * 2 <= apart) {
                measured.shown = true;
                break;
            }
        }
    }
    return measured;
}

std::vector<std::string> unreadableTexts(QWidget& window, const QImage& picture) {
    std::vector<std::string> lines;
    for (const DrawnText& text : drawnTexts(window)) {
        const MeasuredText measured = measure(picture, text);
        if (!measured.shown || measured.ratio >= requiredContrast(text)) {
            continue;
        }
        const QRect at = text.area.toAlignedRect();
        lines.push_back(QStringLiteral("%1 \"%2\" at (%3,%4 %5x%6): ink %7 on %8, %9:1 (needs %10)")
                            .arg(text.widget, text.text.left(40))
                            .arg(at.x())
                            .arg(at.y())
                            .arg(at.width())
                            .arg(at.height())
                            .arg(QColor(measured.ink).name(), QColor(measured.background).name())
                            .arg(measured.ratio, 0, 'f', 2)
                            .arg(requiredContrast(text), 0, 'f', 1)
                            .toStdString());
    }
    return lines;
}

} // namespace quantelo::test

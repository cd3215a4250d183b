/*
 * Draws a pane's price scale and lets the mouse change its range. drawScale paints the strip, then
 * grid lines and labels at the values that labelStep and labelValues yield, and last the switch
 * between automatic and manual scaling. It leaves behind toggleRect and knobPath, which the mouse
 * handlers test against, so those follow the last drawing. A press stores the state a drag starts
 * from; dragging the strip sets the range through the pane, dragging the knob flips autoScale.
 * Grid picture, label widths, elided texts and the painted switch are kept and made anew when
 * their inputs change.
 */
#include "chart/renderers/ChartPriceScaleRenderer.h"

#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartIndicativeLinesRenderer.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "controls/views/Font.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "foundation/numbers/StepRounding.h"
#include "instruments/SymbolInfo.h"
#include "theme/Colors.h"

#include <QAction>
#include <QFontMetricsF>
#include <QMenu>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace quantelo {

namespace {

// Upper bound for the labels of one drawing. A scale that reaches it is taken as cut short, and
// drawScale then leaves out the switch.
constexpr int kMaxLabels = 1001;
// The band text's distance from the strip's edges (the labels start 4 in).
constexpr double kBandTextInset = 4;

QString priceScaleText(const char* key) { return QString::fromStdString(localized(key)); }

double roundHalfAway(double value) { return std::round(value); }

// The shortest text that reads back exactly, with at least one decimal.
QString plainDecimal(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // The search also covers the n of "nan" and "inf" and the e of an exponent, so 5 becomes 5.0
    // while 1e+30 stays as it is.
    if (text.find_first_of(".eEn") == std::string::npos) {
        text += ".0";
    }
    return QString::fromStdString(text);
}

QPen penOf(const Pen& pen) {
    QPen out = pen.qPen();
    // A cosmetic pen keeps its width in pixels under a scaled painter; this one grows with the
    // transform.
    out.setCosmetic(false);
    return out;
}

// No labels can be placed on such a range: a limit still at the far end of the number range, both
// limits equal, or one that is not finite.
bool isUnsetRange(const ChartWindow& window) {
    const double greatest = std::numeric_limits<double>::max();
    return window.fMinFloatY == greatest || window.fMaxFloatY == -greatest ||
           window.fMinFloatY == window.fMaxFloatY || !std::isfinite(window.fMinFloatY) ||
           !std::isfinite(window.fMaxFloatY);
}

} // namespace

// Null settings are replaced by fresh ones. `settings` and numberSettings are one object under two
// types, which makes the static cast valid; `settings` must be initialised before scaleFont, which
// reads it.
ChartPriceScaleRenderer::ChartPriceScaleRenderer(
    std::shared_ptr<ChartTimeScaleRendererSettings> scaleSettings, ChartPriceScaleRendererWindowType type)
    : ChartNumberScaleRenderer(scaleSettings ? scaleSettings
                                             : std::make_shared<ChartTimeScaleRendererSettings>()),
      settings(std::static_pointer_cast<ChartTimeScaleRendererSettings>(numberSettings)), windowType(type),
      scaleFont(settings->scaleFont) {
    updateTexts();
}

// The two words are kept between drawings, so a change of language needs this called again.
void ChartPriceScaleRenderer::updateTexts() {
    autoLabel = priceScaleText("Chart.chartWindow.auto");
    manualLabel = priceScaleText("Chart.chartWindow.manual");
}

std::optional<std::string> ChartPriceScaleRenderer::priceLocale() const {
    // Without a regionalFormatting callback the locale applies; it is withheld only when the
    // callback exists and answers false.
    if (chart.regionalFormatting && !chart.regionalFormatting()) {
        return std::nullopt;
    }
    return NumberFormatting::numberLocale();
}

QString ChartPriceScaleRenderer::fixedText(double value, int decimals) const {
    const std::optional<std::string> locale = priceLocale();
    return QString::fromStdString(NumberFormatting::formatDouble(value, decimals, decimals, locale));
}

QString ChartPriceScaleRenderer::priceText(const SymbolInfo& symbol, double value) const {
    return QString::fromStdString(
        symbol.formatPrice(value, false, true, priceLocale(), true, CurrencySymbolFormat::full));
}

// Main and overlay scales follow the series' data type. Other scales, and these two without a
// series, count as absolute.
ChartCashItemSeriesDataType ChartPriceScaleRenderer::paneDataType() const {
    if (windowType == ChartPriceScaleRendererWindowType::main ||
        windowType == ChartPriceScaleRendererWindowType::overlay) {
        if (const std::shared_ptr<ChartCashItemSeries> series = chart.series ? chart.series() : nullptr) {
            return series->settings().dataType;
        }
    }
    return ChartCashItemSeriesDataType::absolute;
}

// Turns a scale value into its label. An indicator scale goes by digitsBasedOnIndicator, where -1
// means the symbol's own price format; other scales go by the data type. An indicator scale that
// needs a symbol and has none gives an empty text, as does a log scale without its symbol,
// renderer or series.
QString ChartPriceScaleRenderer::labelText(double value, const ChartRendererDrawingAdvancedParams* params,
                                           ChartCashItemSeriesDataType dataType) const {
    const SymbolInfo* symbol = params != nullptr ? params->symbol.get() : nullptr;
    if (windowType == ChartPriceScaleRendererWindowType::indicator) {
        if (digitsBasedOnIndicator != -1) {
            return fixedText(value, digitsBasedOnIndicator);
        }
        return symbol != nullptr ? priceText(*symbol, value) : QString();
    }
    switch (dataType) {
    case ChartCashItemSeriesDataType::relative: return fixedText(value, 2) + QLatin1Char('%');
    case ChartCashItemSeriesDataType::log: {
        const std::shared_ptr<ChartCashItemSeries> series = chart.series ? chart.series() : nullptr;
        // params is read without a test of its own: a symbol that is not null can only have come
        // from it.
        if (symbol == nullptr || params->mainPriceRenderer == nullptr || !series) {
            return {};
        }
        const std::optional<double> basis = series->settings().logDataConverter.basisValue;
        // A log scale holds the natural logarithm of price over basis: with a basis of 100 the
        // value 0.0953 reads as about 110. With no basis the label shows a price of 0.
        return priceText(*symbol, basis ? *basis * std::exp(value) : 0);
    }
    case ChartCashItemSeriesDataType::absolute: break;
    }
    return symbol != nullptr ? priceText(*symbol, value) : plainDecimal(value);
}

// Sizes the strip by the texts of the range's two ends and the word for manual, not by the labels
// between them. With advances of 40, 44 and 42 the width is max(45, 49, 42) + 5 = 54 before
// keepWidth, and the result is never below 46. An expired pane, or a price whose symbol has no
// instrument, leaves the texts empty.
double ChartPriceScaleRenderer::preferredWidth(const ChartCashItemSeries* series, const SymbolInfo* symbol) {
    const bool followsSeries = windowType == ChartPriceScaleRendererWindowType::main ||
                               windowType == ChartPriceScaleRendererWindowType::overlay;
    const ChartCashItemSeriesDataType dataType = followsSeries && series != nullptr
                                                     ? series->settings().dataType
                                                     : ChartCashItemSeriesDataType::absolute;
    const bool hasInstrument = symbol != nullptr && symbol->instrument() != nullptr;
    const std::shared_ptr<ChartWindow> pane = window.lock();
    const auto textOf = [&](const std::optional<double> value) {
        QString text;
        if (value) {
            switch (dataType) {
            case ChartCashItemSeriesDataType::absolute:
                if (hasInstrument) {
                    text = priceText(*symbol, *value);
                }
                break;
            case ChartCashItemSeriesDataType::relative: text = QString::asprintf("%.2f%%", *value); break;
            case ChartCashItemSeriesDataType::log:
                if (series != nullptr && hasInstrument) {
                    const std::optional<double> basis = series->settings().logDataConverter.basisValue;
                    text = priceText(*symbol, basis ? *basis * std::exp(*value) : 0);
                }
                break;
            }
        }
        return text;
    };
    QString low = textOf(pane ? std::optional<double>(pane->fMinFloatY) : std::nullopt);
    QString high = textOf(pane ? std::optional<double>(pane->fMaxFloatY) : std::nullopt);
    QString manual = priceScaleText("Chart.chartWindow.manual");
    if (!measuredWidth_ || measuredWidth_->font != settings->scaleFont || measuredWidth_->low != low ||
        measuredWidth_->high != high || measuredWidth_->manual != manual) {
        const QFontMetricsF metrics(settings->scaleFont);
        const double widest =
            std::max(metrics.horizontalAdvance(low) + 5, metrics.horizontalAdvance(high) + 5);
        const double manualWidth = metrics.horizontalAdvance(manual);
        measuredWidth_ = MeasuredWidth{settings->scaleFont, std::move(low), std::move(high),
                                       std::move(manual), std::max(std::max(0.0, widest), manualWidth) + 5};
    }
    return keepWidth(std::max(measuredWidth_->widest, 46.0));
}

// Holds back small shrinking, so the strip does not jitter as digits change: after 60, a width of
// 58 stays 60, while 57 is taken. A wider value is taken at once.
double ChartPriceScaleRenderer::keepWidth(double width) {
    if (width < prevPreferredWidth && prevPreferredWidth - width < 3) {
        return prevPreferredWidth;
    }
    prevPreferredWidth = width;
    return width;
}

// Paints one grid line into a picture that drawScale can stamp at each label. The size is cut to
// whole device pixels: nailWidth 5, width 100 and line width 1 at ratio 2 give 210 by 2. A side of
// 0 gives a null image, for which no grid is drawn.
QImage ChartPriceScaleRenderer::makeGridLineImage(const QColor& color, double width, double lineWidth,
                                                  const std::vector<double>& pattern,
                                                  double devicePixelRatio) const {
    const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    const int columns = static_cast<int>(std::trunc((nailWidth + width) * ratio));
    const int rows = static_cast<int>(std::trunc(lineWidth * ratio));
    if (columns <= 0 || rows <= 0) {
        return {};
    }
    QImage image(columns, rows, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return {};
    }
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(color, lineWidth, Qt::SolidLine, Qt::FlatCap);
    if (!pattern.empty() && lineWidth > 0) {
        QList<qreal> dashes;
        for (const double length : pattern) {
            dashes.push_back(length / lineWidth);
        }
        // A dash pattern needs pairs of dash and gap, so an odd list repeats its last length.
        if (dashes.size() % 2 == 1) {
            dashes.push_back(dashes.back());
        }
        pen.setDashPattern(dashes);
    }
    painter.setPen(pen);
    const double x0 = aligment == ChartPriceScaleRendererAligment::right ? 0 : nailWidth;
    const double y = std::trunc(lineWidth) / 2;
    painter.drawLine(QPointF(x0, y), QPointF(width + nailWidth, y));
    return image;
}

// Fits the table step to the instrument. With absolute prices a step below the tick is raised to
// it, 0.1 with a tick of 0.25 becoming 0.25; a larger one goes through Utils::roundToStep.
double ChartPriceScaleRenderer::adjustStep(const SymbolInfo* symbol, ChartCashItemSeriesDataType dataType,
                                           double step, double tickSize) const {
    if (symbol != nullptr && dataType == ChartCashItemSeriesDataType::absolute) {
        const double tick = symbol->defaultTickGroup() ? symbol->defaultTickGroup()->tickSize() : 0;
        if (tick > step) {
            step = tick;
        } else if (tick > 0) {
            step = Utils::roundToStep(step, tick);
        }
    }
    if (settings->useCustomYMarkings) {
        const double custom = settings->customYMarkingValue * tickSize;
        // The custom step wins unless the current step is at least twice as large, when it would
        // crowd the labels: a custom 2.5 replaces 4 (ratio 1.6) but not 5 (ratio 2).
        if (!(custom == 0 || step / custom >= 2)) {
            step = custom;
        }
    }
    return step;
}

// The spacing asked for is the text height plus 18: with text 14 high, a strip of 400 and a range
// of 100, it is 32 points, which cover a value span of 8.
double ChartPriceScaleRenderer::labelStep(const ChartWindow& pane, const SymbolInfo* symbol,
                                          double textHeight) const {
    const double base =
        calculateStep(pane.fMaxFloatY, pane.fMinFloatY, rectangle.bottom(), rectangle.top(), textHeight + 18);
    // Without a symbol or tick group the tick is 0, which also leaves custom markings without
    // effect.
    const double tick =
        symbol != nullptr && symbol->defaultTickGroup() ? symbol->defaultTickGroup()->tickSize() : 0;
    return adjustStep(symbol, paneDataType(), base, tick);
}

// For a step above 0, lists its multiples from the first at or above minimum to less than three
// steps past maximum. For 10.2 to 11 with a step of 0.5 that is 10.5, 11, 11.5 and 12; drawScale
// drops those outside the strip.
std::vector<double> ChartPriceScaleRenderer::labelValues(double minimum, double maximum, double step) {
    std::vector<double> values;
    // A step of 0 or no number would never end (a tick size of 0).
    if (step == 0 || !std::isfinite(step) || !std::isfinite(minimum) || !std::isfinite(maximum)) {
        return values;
    }
    double first = step * roundHalfAway(minimum / step);
    // Rounding to the nearest multiple may land below the range: 10.2 / 0.5 rounds to 20, giving
    // 10, so one step is added.
    if (first < minimum) {
        first += step;
    }
    const double end = maximum + 3 * step;
    for (int k = 0; k < kMaxLabels; ++k) {
        // Multiplied anew each time, not summed up, so rounding errors do not pile up over many
        // labels.
        const double value = first + k * step;
        if (step > 0 ? !(value < end) : !(value > end)) {
            break;
        }
        values.push_back(value);
    }
    return values;
}

void ChartPriceScaleRenderer::draw(QPainter& painter, ChartWindow* pane, ChartWindowContainerBase&,
                                   ChartRendererDrawingAdvancedParams* params) {
    drawScale(painter, pane, params);
}

// Returns `text` cut to `textWidth` with an ellipsis, kept by text for one font and width.
// `metrics` must belong to `textFont`, since only the font is compared. `advance` runs for a text
// not yet kept, and may return nothing to have elidedText decide.
template <typename Advance>
QString ChartPriceScaleRenderer::ElidedTexts::elided(const QFontMetricsF& metrics, const QFont& textFont,
                                                     const QString& text, double textWidth,
                                                     const Advance& advance) {
    // A few hundred texts at most: the labels of the ranges shown lately.
    constexpr qsizetype kKept = 512;
    if (textWidth != width || textFont != font || texts.size() >= kKept) {
        texts.clear();
        font = textFont;
        width = textWidth;
    }
    const auto found = texts.constFind(text);
    if (found != texts.cend()) {
        return found.value();
    }
    // elidedText keeps a text whose advance, in 1/64 of a pixel, is within
    // the width (both rounded as its fixed-point arithmetic rounds them).
    if (const std::optional<qreal> laid = advance();
        laid && textWidth >= 0 && std::lround(*laid * 64) <= std::lround(textWidth * 64)) {
        texts.insert(text, text);
        return text;
    }
    QString made = metrics.elidedText(text, Qt::ElideRight, textWidth);
    texts.insert(text, made);
    return made;
}

// Paints in layers: strip and frame, then grid, labels and nails under a clip, then the switch.
// drawnMinFloatY and drawnMaxFloatY are recorded ahead of the visibility test, so they are set for
// a hidden scale too; a null pane leaves all as it was.
void ChartPriceScaleRenderer::drawScale(QPainter& painter, ChartWindow* pane,
                                        ChartRendererDrawingAdvancedParams* params) {
    if (pane == nullptr) {
        return;
    }
    drawnMinFloatY = pane->fMinFloatY;
    drawnMaxFloatY = pane->fMaxFloatY;
    inkAreas.clear();
    if (!visible() || rectangle.isNull()) {
        return;
    }
    scaleFont = settings->scaleFont;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QFontMetricsF metrics(settings->scaleFont);
    const double textHeight = metrics.boundingRect(QStringLiteral("Aq")).height();
    const QRectF client = pane->clientRectangle();
    const QRectF r = rectangle;
    // The strip, its frame and the label texts (which start 4 points in and
    // are a strip wide), with a text height to spare for glyphs past their
    // boxes.
    const double spare = textHeight + 8;
    inkAreas.push_back(r.adjusted(-spare, -spare, spare, spare));
    const Pen& gridPen = settings->scaleGridPen;
    const QImage& grid =
        gridLineImage(gridPen.color, client.width(), gridPen.lineWidth, gridPen.linePattern,
                      painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1);

    painter.fillRect(r, settings->scaleBackColor);
    const QPen axis = penOf(settings->scaleAxisPen);
    painter.setPen(axis);
    painter.drawLine(QPointF(r.right(), r.top()), QPointF(r.right(), r.bottom()));
    painter.drawLine(QPointF(r.left(), r.bottom()), QPointF(r.left(), r.top()));
    const double bandBottom = r.top() + autoScaleFullHeight;
    painter.drawLine(QPointF(r.left(), bandBottom), QPointF(r.right(), bandBottom));
    if (isUnsetRange(*pane)) {
        painter.restore();
        return;
    }

    // The inner save lets the clip be dropped before the switch is painted, which
    // drawAutoScaleToggle can take from its kept pixels only on a painter without clipping.
    painter.save();
    const double clipX = aligment == ChartPriceScaleRendererAligment::left ? 0 : client.left();
    painter.setClipRect(QRectF(clipX, client.top(), client.width() + r.width(), client.height()),
                        Qt::IntersectClip);
    const SymbolInfo* symbol = params != nullptr ? params->symbol.get() : nullptr;
    const double step = labelStep(*pane, symbol, textHeight);
    const std::vector<double> values = labelValues(pane->fMinFloatY, pane->fMaxFloatY, step);
    const ChartCashItemSeriesDataType dataType = paneDataType();
    painter.setFont(settings->scaleFont);
    const QColor textColor = settings->scaleTextColor.currentColor();
    bool cut = values.size() >= static_cast<std::size_t>(kMaxLabels);
    const int dpi = LabelTextLayouts::logicalDpiY(painter);
    const bool sameFont = painter.font() == settings->scaleFont;
    for (const double value : values) {
        if (!pane->pointConverter || params == nullptr) {
            continue;
        }
        const double y = roundHalfAway(pane->pointConverter->yFromValue(value));
        // Strict on both sides, so no label falls on the frame lines; values that labelValues adds
        // past the maximum also drop out here when they lie beyond the strip.
        if (!(r.top() < y && y < r.bottom())) {
            continue;
        }
        if (aligment == ChartPriceScaleRendererAligment::right && settings->scaleGridVisability &&
            y > client.top() && !grid.isNull()) {
            const double height = grid.height() / grid.devicePixelRatio();
            // Centred on y in whole points: a picture 1 high starts at y, one 3 high at y - 1.
            const QPointF at(std::trunc(client.left()), std::trunc(y) - std::trunc(height / 2));
            painter.drawImage(at, grid);
            inkAreas.push_back(QRectF(at, grid.deviceIndependentSize()));
        }
        const QRectF labelRect(r.left() + 4, y - textHeight / 2, r.width(), textHeight);
        // The band above bandBottom is the switch's: with the band ending at 40 and text 14 high,
        // a value at y = 47 gets neither label nor nail, one at y = 48 gets both. The grid line
        // does not depend on this.
        if (labelRect.top() > bandBottom) {
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(textColor);
            const QString text = labelText(value, params, dataType);
            // The line laid out to be drawn tells whether the text fits:
            // in the metrics' own font and resolution only.
            const auto advance = [&]() -> std::optional<qreal> {
                if (!sameFont || dpi != metrics.fontDpi()) {
                    return std::nullopt;
                }
                return labelLayouts_.advance(painter, text, dpi);
            };
            labelLayouts_.draw(painter, labelRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                               labelTexts_.elided(metrics, settings->scaleFont, text, r.width(), advance),
                               dpi);
            // The nail stays a crisp pixel line.
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(axis);
            if (aligment == ChartPriceScaleRendererAligment::right) {
                painter.drawLine(QPointF(r.left(), y), QPointF(r.left() + nailWidth, y));
            } else {
                painter.drawLine(QPointF(r.right() - nailWidth, y), QPointF(r.right(), y));
            }
        }
    }
    painter.restore();
    if (!cut) {
        painter.setPen(axis);
        drawAutoScaleToggle(painter, *pane);
    }
    painter.restore();
}

// The key holds all that makeGridLineImage reads, the members aligment and nailWidth included; a
// new input there must be added here. The reference stays good until a call with other inputs
// replaces the picture.
const QImage& ChartPriceScaleRenderer::gridLineImage(const QColor& color, double width, double lineWidth,
                                                     const std::vector<double>& pattern,
                                                     double devicePixelRatio) {
    GridLineInputs inputs{color, width, lineWidth, pattern, devicePixelRatio, aligment, nailWidth};
    if (!gridLineInputs_ || !(*gridLineInputs_ == inputs)) {
        gridLine_ = makeGridLineImage(color, width, lineWidth, pattern, devicePixelRatio);
        gridLineInputs_ = std::move(inputs);
    }
    return gridLine_;
}

// Paints the word for the scaling mode and the switch below it, and stores toggleRect,
// positionOfKnob and knobPath for the mouse handlers. On a raster image the finished pixels are
// kept and copied back when inputs and background are the same.
void ChartPriceScaleRenderer::drawAutoScaleToggle(QPainter& painter, ChartWindow& pane) {
    const QRectF r = rectangle;
    const QString text = pane.autoScale ? autoLabel : manualLabel;
    const QFont font = Font::chartText();
    const QFontMetricsF metrics(font);
    const double h = metrics.height();
    // The strip's right edge is the chart's: the text keeps the labels' inset
    // from both edges, so its last glyph is not cut by the view's border.
    const QRectF textRect(r.left() + kBandTextInset, r.top() + 4, r.width() - 2 * kBandTextInset, h);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(font);
    painter.setPen(Colors::shared().color(ColorEntry::chart_autoscaleTextColor));
    toggleLayouts_.draw(
        painter, textRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
        toggleTexts_.elided(metrics, font, text, textRect.width(), [] { return std::optional<qreal>(); }));

    // toggleTopPadding runs from the text's bottom to the switch's bottom: a text ending at 20
    // with a padding of 18 and a height of 12 puts the switch from 26 to 38.
    toggleRect = QRectF(r.left() + (r.width() - toggleWidth) / 2,
                        textRect.bottom() + toggleTopPadding - toggleHeight, toggleWidth, toggleHeight);
    if (toggleRect.bottom() > pane.clientRectangle().bottom()) {
        return;
    }
    // A switch 30 by 14 gets a radius of 6; one not wide enough for its radius gets square
    // corners.
    const double radius = toggleHeight / 2 - 1 < toggleWidth / 2 ? toggleHeight / 2 - 1 : 0;
    const QColor trackColour = Colors::shared().color(ColorEntry::chart_autoscaleToggleColor);
    QPen border = painter.pen();
    border.setColor(Colors::shared().color(ColorEntry::chart_autoscaleToggleBorderColor));

    // The knob moves between 0, automatic, and `travel`, manual: 16 for a switch 30 by 14.
    const double travel = toggleWidth - toggleHeight;
    // During a drag the knob follows the pointer from where it was at the press; from 0 a pull of
    // 20 is held at a travel of 16. Otherwise its place comes from autoScale.
    if (knobDragging) {
        if (lastMouseDownPt) {
            positionOfKnob = positionOfKnobBeforeDragging + (lastMousePosition.x() - lastMouseDownPt->x());
        }
        positionOfKnob = std::clamp(positionOfKnob, 0.0, travel);
    } else {
        positionOfKnob = pane.autoScale ? 0 : travel;
    }
    const QPointF centre(toggleRect.left() + positionOfKnob + toggleRect.height() / 2,
                         toggleRect.top() + toggleRect.height() / 2);
    QPainterPath knob;
    knob.addEllipse(centre, knobRadius, knobRadius);
    knobPath = knob;
    const bool active = knob.contains(lastMousePosition) || knobDragging;
    const QColor knobColour = Colors::shared().color(active ? ColorEntry::chart_autoscaleActiveKnobColor
                                                            : ColorEntry::chart_autoscaleKnobColor);

    // The knob and its halo reach past the track.
    const double inkReach = knobRadius + toggleHeight + 4;
    inkAreas.push_back(toggleRect.adjusted(-inkReach, -inkReach, inkReach, inkReach));

    // The device pixels the drawing can reach: the track with its border,
    // the knob with its shadow, a margin for the antialiased edges.
    QImage* image = nullptr;
    QRect area;
    // Pixels can be reused only if the result depends on nothing but the inputs and the
    // background, so a clip, opacity, another composition mode or a device that is no image rules
    // it out. The device type test makes the cast below valid.
    if (painter.paintEngine() != nullptr && painter.paintEngine()->type() == QPaintEngine::Raster &&
        painter.device() != nullptr && painter.device()->devType() == QInternal::Image &&
        !painter.hasClipping() && painter.opacity() == 1.0 &&
        painter.compositionMode() == QPainter::CompositionMode_SourceOver && std::isfinite(border.widthF())) {
        image = static_cast<QImage*>(painter.device());
        const double margin = std::ceil(border.widthF()) + 3;
        const QRectF reach = toggleRect
                                 .united(QRectF(centre.x() - knobRadius - 2, centre.y() - knobRadius - 2,
                                                2 * knobRadius + 4, 2 * knobRadius + 4))
                                 .adjusted(-margin, -margin, margin, margin);
        // In device pixels, so a ratio of 2 doubles it; rounded outwards, then cut to the image so
        // that no pixel is read beyond it.
        area = painter.deviceTransform().mapRect(reach).toAlignedRect().intersected(image->rect());
        // Four bytes a pixel, as the pixels are compared and copied here (the
        // view's backing store and a render target are opaque RGB32).
        const QImage::Format format = image->format();
        if ((format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_RGB32) ||
            area.isEmpty() || area.width() * area.height() > 40000) {
            image = nullptr;
        }
    }
    // Each value the painting below uses must be compared here, or an old picture of the switch
    // would return.
    const auto sameInputs = [&](const ToggleDrawing& kept) {
        return kept.area == area && kept.transform == painter.deviceTransform() && kept.track == toggleRect &&
               kept.radius == radius && kept.trackColour == trackColour && kept.border == border &&
               kept.centre == centre && kept.knobRadius == knobRadius && kept.knobColour == knobColour;
    };
    // The antialiased edges and the shadow blend with what lies under them, so the kept result is
    // valid only over the same pixels.
    const auto samePixels = [&](const QImage& kept) {
        for (int y = 0; y < area.height(); ++y) {
            const uchar* now = image->constScanLine(area.top() + y) + area.left() * 4;
            if (std::memcmp(now, kept.constScanLine(y), static_cast<std::size_t>(area.width()) * 4) != 0) {
                return false;
            }
        }
        return true;
    };
    if (image != nullptr && toggleDrawing_ && sameInputs(*toggleDrawing_) &&
        samePixels(toggleDrawing_->before)) {
        const QImage& after = toggleDrawing_->after;
        for (int y = 0; y < area.height(); ++y) {
            std::memcpy(image->scanLine(area.top() + y) + area.left() * 4, after.constScanLine(y),
                        static_cast<std::size_t>(area.width()) * 4);
        }
        return;
    }
    QImage before = image != nullptr ? image->copy(area) : QImage();

    QPainterPath track;
    track.addRoundedRect(toggleRect, radius, radius);
    painter.fillPath(track, trackColour);
    painter.strokePath(track, border);
    // A soft shadow under the knob alone.
    QColor shadow(0, 0, 0, 60);
    // From the outside in: the wider ring has alpha 30, the narrower 60 on top of it, so the
    // shadow darkens towards the knob.
    for (int ring = 2; ring >= 1; --ring) {
        QPainterPath halo;
        halo.addEllipse(centre, knobRadius + ring, knobRadius + ring);
        shadow.setAlpha(30 * (3 - ring));
        painter.fillPath(halo, shadow);
    }
    painter.fillPath(knob, knobColour);

    if (image != nullptr) {
        toggleDrawing_ = ToggleDrawing{area,
                                       painter.deviceTransform(),
                                       toggleRect,
                                       radius,
                                       trackColour,
                                       border,
                                       centre,
                                       knobRadius,
                                       knobColour,
                                       std::move(before),
                                       image->copy(area)};
    } else {
        toggleDrawing_.reset();
    }
}

// Claims a press on the knob or the strip and records what a drag starts from: pointer, knob
// position and, for the strip, the range. Hidden scales, collapsed panes and the right button are
// left alone.
bool ChartPriceScaleRenderer::processMouseDown(ChartMouseEvent& event) {
    const std::shared_ptr<ChartWindow> pane = window.lock();
    if (!pane) {
        return false;
    }
    if (!visible() || pane->collapsed || event.button == Qt::RightButton) {
        return false;
    }
    positionOfKnobBeforeDragging = positionOfKnob;
    lastMouseDownPt = event.location;
    mouseDownOverKnob = knobPath && knobPath->contains(event.location);
    mouseState = ChartPriceScaleRendererMouseState::none;
    // Knob before strip, as it lies within it: a press on it must not start a range drag.
    if (mouseDownOverKnob) {
        mouseDownOverScale = false;
        return true;
    }
    if (rectangle.contains(event.location)) {
        mouseDownOverScale = true;
        lastMouseDownMinY = pane->fMinFloatY;
        lastMouseDownMaxY = pane->fMaxFloatY;
        return true;
    }
    return false;
}

bool ChartPriceScaleRenderer::processMouseDragged(ChartMouseEvent& event) {
    lastMousePosition = event.location;
    const std::shared_ptr<ChartWindow> pane = window.lock();
    if (!visible() || !pane) {
        return false;
    }
    if (mouseDownOverScale && lastMouseDownPt && rectangle.height() > 0) {
        // Down (a larger y) widens the range about its centre, up narrows it.
        yDeltaPx = (event.location.y() - lastMouseDownPt->y()) / rectangle.height();
        // Moves of up to 1% of the height are ignored, so a shaky click stays a click: mouseState
        // is still none when processMouseUp looks at it.
        if (std::fabs(yDeltaPx) > 0.01) {
            mouseState = ChartPriceScaleRendererMouseState::moving;
            // Half the change goes to each end: for a range of 100 to 200, a first move down by
            // 0.2 of the height gives 10, so 90 to 210.
            yDeltaPrice = yDeltaPx * (pane->fMaxFloatY - pane->fMinFloatY) * 0.5;
            pane->autoScale = false;
            const std::shared_ptr<ChartCashItemSeries> series = chart.series ? chart.series() : nullptr;
            // On a log scale the range is in logarithms, so the pane gets the way back to prices;
            // for other types the function stays empty.
            std::function<double(double)> revert;
            if (series && series->settings().dataType == ChartCashItemSeriesDataType::log) {
                revert = [series](double value) {
                    return series->settings().logDataConverter.convertBack(value);
                };
            }
            pane->setPriceRange(lastMouseDownMaxY + yDeltaPrice, lastMouseDownMinY - yDeltaPrice, revert);
            event.needRedraw = true;
            event.forceRedrawPriceScale = true;
        }
    }
    if (mouseDownOverKnob) {
        knobDragging = true;
        bool changed = false;
        // The half of the switch the pointer is in decides the mode: right is manual, left
        // automatic. On the exact centre nothing changes.
        if (event.location.x() > toggleRect.center().x() && pane->autoScale) {
            pane->autoScale = false;
            changed = true;
        } else if (event.location.x() < toggleRect.center().x() && !pane->autoScale) {
            pane->autoScale = true;
            changed = true;
        }
        if (changed) {
            if (chart.refresh) {
                chart.refresh(true, true);
            }
        } else if (chart.redisplayPriceScale) {
            chart.redisplayPriceScale();
        }
    }
    return false;
}

bool ChartPriceScaleRenderer::processMouseUp(ChartMouseEvent& event) {
    mouseOverKnob = knobPath && knobPath->contains(event.location);
    const std::shared_ptr<ChartWindow> pane = window.lock();
    // A click on the track beside the knob flips the mode. After a drag of the knob or the range
    // it must not, as the drag has already done its work.
    if (mouseState == ChartPriceScaleRendererMouseState::none && !knobDragging && knobPath &&
        !mouseOverKnob && toggleRect.contains(event.location) && pane) {
        pane->autoScale = !pane->autoScale;
    }
    knobDragging = false;
    mouseDownOverScale = false;
    mouseState = ChartPriceScaleRendererMouseState::none;
    return false;
}

bool ChartPriceScaleRenderer::processMouseMove(ChartMouseEvent& event) {
    lastMousePosition = event.location;
    const bool over = knobPath && knobPath->contains(event.location);
    // The scale is shown again only when the pointer enters or leaves the knob, whose colour
    // depends on lastMousePosition.
    if (over != mouseOverKnob) {
        mouseOverKnob = over;
        if (chart.redisplayPriceScale) {
            chart.redisplayPriceScale();
        }
    }
    return false;
}

bool ChartPriceScaleRenderer::processDoubleClick(ChartMouseEvent& event) {
    const std::shared_ptr<ChartWindow> pane = window.lock();
    if (pane && !pane->collapsed && rectangle.contains(event.location)) {
        pane->needRecalcAutoScale = true;
        return true;
    }
    return false;
}

void ChartPriceScaleRenderer::processMouseEnter(ChartMouseEvent&) {}

std::optional<QCursor> ChartPriceScaleRenderer::getCursor(ChartMouseEvent& event) {
    const std::shared_ptr<ChartWindow> pane = window.lock();
    const QPointF p = event.location;
    if (pane && !pane->collapsed && mouseState == ChartPriceScaleRendererMouseState::moving &&
        rectangle.left() < p.x() && p.x() < rectangle.right() && rectangle.top() < p.y() &&
        p.y() < rectangle.bottom()) {
        return QCursor(Qt::SizeVerCursor);
    }
    return std::nullopt;
}

// Builds the menu for a click on the strip, null for elsewhere or a hidden scale; the caller owns
// it. The mode items act on the chart's main window, not on this renderer's own pane.
std::unique_ptr<QMenu> ChartPriceScaleRenderer::fillContextMenu(ChartMouseEvent& event) {
    if (!visible() || !rectangle.contains(event.location)) {
        return nullptr;
    }
    auto menu = std::make_unique<QMenu>();
    // A copy, so the menu's handlers do not touch this renderer and may outlive it.
    const ChartLink link = chart;
    const auto refresh = [link] {
        if (link.refresh) {
            link.refresh(true, false);
        }
    };
    const auto mainPane = [link]() -> std::shared_ptr<ChartWindow> {
        return link.mainWindow ? link.mainWindow() : nullptr;
    };
    QAction* automatic = menu->addAction(priceScaleText("Chart.chartWindow.auto"));
    automatic->setCheckable(true);
    QObject::connect(automatic, &QAction::triggered, menu.get(), [mainPane, refresh] {
        if (const std::shared_ptr<ChartWindow> pane = mainPane()) {
            pane->autoScale = true;
        }
        refresh();
    });
    QAction* manual = menu->addAction(priceScaleText("Chart.chartWindow.manual"));
    manual->setCheckable(true);
    QObject::connect(manual, &QAction::triggered, menu.get(), [mainPane, refresh] {
        if (const std::shared_ptr<ChartWindow> pane = mainPane()) {
            pane->autoScale = false;
        }
        refresh();
    });
    menu->addSeparator();
    // The trading-tools and indicative-lines renderers own these switches;
    // an item whose owner the chart lacks stays unchecked and only
    // refreshes. The owners are asked anew at each use (held weakly).
    using Fit = ChartTimeScaleRenderer::TradingToolsFit;
    const auto tools = [link]() -> std::shared_ptr<Fit> {
        return link.tradingTools ? link.tradingTools() : nullptr;
    };
    const auto lines = [link]() -> std::shared_ptr<ChartIndicativeLinesRenderer> {
        return link.indicativeLines ? link.indicativeLines() : nullptr;
    };
    struct FitItem {
        QAction* action;
        std::function<std::optional<bool>()> state;
        std::function<void(bool)> set;
    };
    std::vector<FitItem> fits;
    const auto addFit = [&](const char* key, std::function<std::optional<bool>()> state,
                            std::function<void(bool)> set) {
        QAction* action = menu->addAction(priceScaleText(key));
        action->setCheckable(true);
        fits.push_back({action, std::move(state), std::move(set)});
    };
    addFit(
        "property.fitOrdersPositions",
        [tools]() -> std::optional<bool> {
            const std::shared_ptr<Fit> held = tools();
            return held ? std::optional<bool>(held->fitOrdersPositions()) : std::nullopt;
        },
        [tools](bool value) {
            if (const std::shared_ptr<Fit> held = tools()) {
                held->setFitOrdersPositions(value);
            }
        });
    addFit(
        "property.fitDayHighLow",
        [lines]() -> std::optional<bool> {
            const std::shared_ptr<ChartIndicativeLinesRenderer> held = lines();
            return held ? std::optional<bool>(held->fitDayHighLow) : std::nullopt;
        },
        [lines](bool value) {
            if (const std::shared_ptr<ChartIndicativeLinesRenderer> held = lines()) {
                held->fitDayHighLow = value;
            }
        });
    if (chart.allowAlerts && chart.allowAlerts()) {
        addFit(
            "property.fit_alorts",
            [tools]() -> std::optional<bool> {
                const std::shared_ptr<Fit> held = tools();
                return held ? std::optional<bool>(held->fitAlerts()) : std::nullopt;
            },
            [tools](bool value) {
                if (const std::shared_ptr<Fit> held = tools()) {
                    held->setFitAlerts(value);
                }
            });
    }
    // Takes a copy of `fits`, so all items must be added before this point. setChecked does not
    // emit triggered, so this cannot start the handlers below.
    const auto showFits = [fits] {
        for (const FitItem& fit : fits) {
            fit.action->setChecked(fit.state().value_or(false));
        }
    };
    for (const FitItem& fit : fits) {
        QObject::connect(fit.action, &QAction::triggered, menu.get(), [fit, refresh, showFits] {
            // The owner's switch is inverted; the check mark follows it.
            if (const std::optional<bool> on = fit.state()) {
                fit.set(!*on);
            }
            // Qt flips a checkable action before triggered is emitted, so the mark is set back to
            // the owner's state here, unchecked without an owner.
            showFits();
            refresh();
        });
    }
    QObject::connect(menu.get(), &QMenu::aboutToShow, menu.get(), [automatic, manual, showFits, mainPane] {
        const std::shared_ptr<ChartWindow> pane = mainPane();
        automatic->setChecked(pane && pane->autoScale);
        manual->setChecked(pane && !pane->autoScale);
        showFits();
    });
    showFits();
    const std::shared_ptr<ChartWindow> pane = mainPane();
    automatic->setChecked(pane && pane->autoScale);
    manual->setChecked(pane && !pane->autoScale);
    return menu;
}

} // namespace quantelo

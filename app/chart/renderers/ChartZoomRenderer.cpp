/*
 * Draws a chart's zoom buttons, turns presses on them into chart actions and scales the main pane
 * from the wheel. Each pass of draw stores the places of the buttons it shows, and buttonAt tests
 * mouse events against those stored places, so a button reacts only once it has been drawn. A
 * button's look comes from the processor's action state, the hover left by processMouseMove and
 * whether a mouse button is held. addTopInk and addTopInkState repeat draw's geometry and list its
 * inputs as numbers, so a change to draw has to be carried over to both.
 */
#include "chart/renderers/ChartZoomRenderer.h"

#include "chart/core/ChartAction.h"
#include "chart/core/ChartWindow.h"
#include "chart/core/IChartActionProcessor.h"
#include "controls/views/ImageUtils.h"
#include "platform/NamedImage.h"
#include "theme/Colors.h"

#include <QGuiApplication>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace quantelo {

namespace {

// Compares whole values, not bits: a combination such as zoomIn plus zoomOut (6) would show
// neither button. Only a single button or `all` works as the visible value.
bool zoomButtonShown(ChartZoomRendererButtonType visible, ChartZoomRendererButtonType button) {
    return visible == button || visible == ChartZoomRendererButtonType::all;
}

// Both stateOf and processMouseDown build their action here, so the state shown and the click
// carried out concern the same action.
ChartAction zoomButtonAction(ChartZoomRendererButtonType button) {
    return ChartAction(ChartActionEnum::zoom, QVariant::fromValue(button), true);
}

// The buttons' resting pictures are one-colour glyphs drawn in the theme's
// grey text colour, and the greyed back-to-the-newest-bars one in its
// disabled text colour; hovered and pressed forms keep their own colours.
enum class GlyphTint { none, resting, greyed };

// Recognises a picture by its cacheKey, which copies of a QImage share until one of them is
// modified. The keys are read once, at the first call; a picture with other pixel data keeps its
// own colours.
GlyphTint glyphTintOf(const QImage& image) {
    static const qint64 resting[] = {namedImage(QStringLiteral("zoom-in")).cacheKey(),
                                     namedImage(QStringLiteral("zoom-out")).cacheKey(),
                                     namedImage(QStringLiteral("back-to-right")).cacheKey(),
                                     namedImage(QStringLiteral("zoom-local")).cacheKey()};
    static const qint64 greyed = namedImage(QStringLiteral("back-to-right-disabled")).cacheKey();
    const qint64 key = image.cacheKey();
    // A null image has the key 0, so without this test it would match the list if one of the named
    // pictures were null too.
    if (image.isNull()) {
        return GlyphTint::none;
    }
    if (std::find(std::begin(resting), std::end(resting), key) != std::end(resting)) {
        return GlyphTint::resting;
    }
    return key == greyed ? GlyphTint::greyed : GlyphTint::none;
}

// Any tint but resting gets the disabled colour, so callers must sort out `none` first, as
// themedGlyph does.
QColor glyphColor(GlyphTint tint) {
    return tint == GlyphTint::resting ? Colors::shared().grayTextColor()
                                      : Colors::shared().disabledButtonText();
}

} // namespace

const QImage& ChartZoomRenderer::themedGlyph(const QImage& image) const {
    const GlyphTint tint = glyphTintOf(image);
    if (tint == GlyphTint::none) {
        return image;
    }
    // The map is keyed by the source picture alone and the colour is asked for at every call, so a
    // theme change needs no clearing. References to the map's elements survive later insertions.
    auto found = tintedGlyphs_.find(image.cacheKey());
    if (found == tintedGlyphs_.end()) {
        found = tintedGlyphs_.emplace(image.cacheKey(), TintedGlyph(image)).first;
    }
    return found->second.in(glyphColor(tint));
}

// The processor is kept as a plain pointer and not deleted here, so it must outlive its use by
// this renderer. zoomInDefaultImage is only a starting value: processMouseMove exchanges it.
ChartZoomRenderer::ChartZoomRenderer(IChartActionProcessor* processor, ChartLink link)
    : chartActionProcessor(processor), backToRightImage(namedImage(QStringLiteral("back-to-right"))),
      backToRightInClickImage(namedImage(QStringLiteral("back-to-right-disabled"))),
      zoomInDefaultImage(namedImage(QStringLiteral("zoom-in"))),
      zoomInHoverImage(namedImage(QStringLiteral("plus-hover"))),
      zoomInClickImage(namedImage(QStringLiteral("plus-disabled"))),
      zoomOutDefaultImage(namedImage(QStringLiteral("zoom-out"))),
      zoomOutHoverImage(namedImage(QStringLiteral("minus-hover"))),
      zoomOutClickImage(namedImage(QStringLiteral("minus-disabled"))),
      scalingByRectangleDefaultImage(namedImage(QStringLiteral("zoom-local"))),
      scalingByRectangleHoverImage(namedImage(QStringLiteral("zoom-hover"))),
      scalingByRectangleDisableImage(namedImage(QStringLiteral("zoom-disabled"))),
      scalingByRectangleClickImage(namedImage(QStringLiteral("zoom-disabled"))), chart(std::move(link)) {}

// Without a processor the defaults of ChartActionState decide how the buttons look.
ChartActionState ChartZoomRenderer::stateOf(ChartZoomRendererButtonType button) const {
    if (chartActionProcessor == nullptr) {
        return {};
    }
    return chartActionProcessor->getState(zoomButtonAction(button));
}

bool ChartZoomRenderer::anyButtonPressed() const {
    if (chart.mouseButtonsPressed) {
        return chart.mouseButtonsPressed();
    }
    return QGuiApplication::mouseButtons() != Qt::NoButton;
}

// QRectF::contains counts the edges in, so neighbours share a border and the order of the tests
// decides. With the strip at x 100, zoom out spans 103 to 123 and zoom in 123 to 143; a point at
// exactly 123 goes to zoom in.
ChartZoomRendererButtonType ChartZoomRenderer::buttonAt(QPointF point) const {
    if (tobeginRect.contains(point)) {
        return ChartZoomRendererButtonType::toBegin;
    }
    if (zoomInRect.contains(point)) {
        return ChartZoomRendererButtonType::zoomIn;
    }
    if (zoomOutRect.contains(point)) {
        return ChartZoomRendererButtonType::zoomOut;
    }
    if (scalingByRectRect.contains(point)) {
        return ChartZoomRendererButtonType::scalingByRectangle;
    }
    return ChartZoomRendererButtonType::none;
}

void ChartZoomRenderer::draw(QPainter& painter, ChartWindow* /*window*/,
                             ChartWindowContainerBase& /*container*/,
                             ChartRendererDrawingAdvancedParams* /*params*/) {
    if (!visible()) {
        return;
    }
    // The buttons stand 2 points above the strip's bottom edge (y grows
    // downwards), so they reach a little above a low time scale.
    double x = std::round(rectangle.x());
    // With the strip's bottom at 300 and a height of 20, the lower row spans 278 to 298 and the
    // scaling button above it 258 to 278.
    const double y = std::round(rectangle.bottom()) - 2 - imgHeight;
    const bool pressed = anyButtonPressed();
    const auto drawImage = [this, &painter](const QImage& image, const QRectF& place) {
        if (!image.isNull()) {
            // The picture is drawn on the smallest whole-number rectangle around its place, while
            // the stored place keeps its fractions for hit testing.
            painter.drawImage(QRectF(place.toAlignedRect()), themedGlyph(image));
        }
    };
    // Disabled wins over hovered, and hovered over resting. The click picture also serves as the
    // disabled one. The result refers to one of the arguments, so these must outlive the call, as
    // the members passed below do.
    const auto pick = [&](ChartZoomRendererButtonType button, const QImage& normal, const QImage& hover,
                          const QImage& click) -> const QImage& {
        const ChartActionState state = stateOf(button);
        if (!state.enabled) {
            return click;
        }
        if (currentHoverButton == button) {
            return pressed ? click : hover;
        }
        return normal;
    };

    if (zoomButtonShown(currentVisibleButtons, ChartZoomRendererButtonType::zoomOut)) {
        zoomOutRect = QRectF(x + 3, y, imgWidth, imgHeight);
        drawImage(pick(ChartZoomRendererButtonType::zoomOut, zoomOutDefaultImage, zoomOutHoverImage,
                       zoomOutClickImage),
                  zoomOutRect);
        // Only a shown zoom out moves x on, so zoom in takes the left place when it is the only
        // button shown.
        x += imgWidth;
    }
    if (zoomButtonShown(currentVisibleButtons, ChartZoomRendererButtonType::zoomIn)) {
        zoomInRect = QRectF(x + 3, y, imgWidth, imgHeight);
        drawImage(
            pick(ChartZoomRendererButtonType::zoomIn, zoomInDefaultImage, zoomInHoverImage, zoomInClickImage),
            zoomInRect);
    }
    if (zoomButtonShown(currentVisibleButtons, ChartZoomRendererButtonType::scalingByRectangle)) {
        // Directly above zoom in; its place takes the pointer even while hidden.
        scalingByRectRect = QRectF(zoomInRect.x(), y - imgHeight, imgWidth, imgHeight);
        if (scalingByRectValue != 0) {
            const ChartActionState state = stateOf(ChartZoomRendererButtonType::scalingByRectangle);
            // An active mode keeps the hover picture without the pointer being there; the tests
            // below override it, first for a disabled button, then for a hovered one.
            const QImage* image =
                state.active ? &scalingByRectangleHoverImage : &scalingByRectangleDefaultImage;
            if (!state.enabled) {
                image = &scalingByRectangleDisableImage;
            } else if (currentHoverButton == ChartZoomRendererButtonType::scalingByRectangle) {
                image = pressed ? &scalingByRectangleClickImage : &scalingByRectangleHoverImage;
            }
            drawImage(*image, scalingByRectRect);
        }
    }
    if (zoomButtonShown(currentVisibleButtons, ChartZoomRendererButtonType::toBegin)) {
        ChartWindow* main = chart.mainWindow ? chart.mainWindow() : nullptr;
        // Without a main pane the rectangle is empty and the button lands at (-24, -21), up and
        // left of the origin.
        const QRectF client = main != nullptr ? main->clientRectangle() : QRectF();
        tobeginRect =
            QRectF(client.right() - imgWidth - 4, client.bottom() - 1 - imgHeight, imgWidth, imgHeight);
        drawImage(toBeginGreyed() ? backToRightInClickImage : backToRightImage, tobeginRect);
    }
}

// Affects the picture only: processMouseDown hands a click on the greyed button to the processor
// all the same.
bool ChartZoomRenderer::toBeginGreyed() const {
    const ChartActionState state = stateOf(ChartZoomRendererButtonType::toBegin);
    return state.active || !state.enabled;
}

bool ChartZoomRenderer::addTopInk(std::vector<QRectF>& areas, ChartWindow* /*window*/,
                                  const ChartWindowContainerBase& /*container*/,
                                  const ChartRendererDrawingAdvancedParams* /*params*/) const {
    if (!visible()) {
        return true;
    }
    // Zoom out and zoom in side by side, scaling by rectangle above zoom in,
    // back to the newest bars at the main pane's bottom right.
    const double x = std::round(rectangle.x());
    const double y = std::round(rectangle.bottom()) - 2 - imgHeight;
    areas.push_back(rectangle.adjusted(-1, -1, 1, 1));
    // Covers both rows with a margin of one point, whichever buttons show. For x 100 and y 278 it
    // spans 99 to 144 and 257 to 299, around buttons that reach from 103 to 143 and from 258 to
    // 298.
    areas.emplace_back(x - 1, y - imgHeight - 1, 2 * imgWidth + 5, 2 * imgHeight + 2);
    if (zoomButtonShown(currentVisibleButtons, ChartZoomRendererButtonType::toBegin)) {
        const ChartWindow* main = chart.mainWindow ? chart.mainWindow() : nullptr;
        const QRectF client = main != nullptr ? main->clientRectangle() : QRectF();
        areas.emplace_back(client.right() - imgWidth - 5, client.bottom() - 2 - imgHeight, imgWidth + 2,
                           imgHeight + 2);
    }
    return true;
}

bool ChartZoomRenderer::addTopInkState(std::vector<double>& state, ChartWindow* /*window*/,
                                       const ChartWindowContainerBase& /*container*/,
                                       const ChartRendererDrawingAdvancedParams* /*params*/) const {
    if (!visible()) {
        // A hidden renderer gives the single value 0 and a shown one starts with 1, so the two
        // lists always differ.
        state.push_back(0);
        return true;
    }
    const ChartWindow* main = chart.mainWindow ? chart.mainWindow() : nullptr;
    const QRectF client = main != nullptr ? main->clientRectangle() : QRectF();
    state.insert(state.end(), {1.0, rectangle.x(), rectangle.y(), rectangle.width(), rectangle.height(),
                               imgWidth, imgHeight, static_cast<double>(currentVisibleButtons),
                               static_cast<double>(currentHoverButton), anyButtonPressed() ? 1.0 : 0.0,
                               static_cast<double>(scalingByRectValue), client.x(), client.y(),
                               client.width(), client.height()});
    // The number of values depends on the buttons shown; currentVisibleButtons, already in the
    // list, tells such lists apart.
    for (const ChartZoomRendererButtonType button :
         {ChartZoomRendererButtonType::zoomOut, ChartZoomRendererButtonType::zoomIn,
          ChartZoomRendererButtonType::scalingByRectangle, ChartZoomRendererButtonType::toBegin}) {
        if (zoomButtonShown(currentVisibleButtons, button)) {
            const ChartActionState shown = stateOf(button);
            state.insert(state.end(), {shown.enabled ? 1.0 : 0.0, shown.active ? 1.0 : 0.0});
        }
    }
    // The pictures are public members and can be exchanged while everything else stays the same,
    // as zoomInDefaultImage is on hover, so their keys belong to the state.
    for (const QImage* image :
         {&backToRightImage, &backToRightInClickImage, &zoomInDefaultImage, &zoomInHoverImage,
          &zoomInClickImage, &zoomOutDefaultImage, &zoomOutHoverImage, &zoomOutClickImage,
          &scalingByRectangleDefaultImage, &scalingByRectangleHoverImage, &scalingByRectangleDisableImage,
          &scalingByRectangleClickImage}) {
        // The key names the image's pixels: split in halves, each exact.
        const auto key = static_cast<quint64>(image->cacheKey());
        // A double holds whole numbers exactly only up to 2^53; in one piece, the keys 2^53 and
        // 2^53 + 1 would look equal.
        state.insert(state.end(), {static_cast<double>(key >> 32), static_cast<double>(key & 0xffffffffU)});
    }
    // The glyphs' colours change with the theme.
    for (const GlyphTint tint : {GlyphTint::resting, GlyphTint::greyed}) {
        // The keys above name the untinted sources, which stay the same when the theme's colours
        // change.
        state.push_back(static_cast<double>(glyphColor(tint).rgba()));
    }
    return true;
}

// The enabled state is not tested here; the result of execute decides whether the event counts as
// taken.
bool ChartZoomRenderer::processMouseDown(ChartMouseEvent& event) {
    const ChartZoomRendererButtonType button = buttonAt(event.location);
    if (button == ChartZoomRendererButtonType::none || chartActionProcessor == nullptr) {
        return false;
    }
    return chartActionProcessor->execute(zoomButtonAction(button));
}

bool ChartZoomRenderer::processScrollWheel(ChartMouseEvent& event) {
    const auto* wheel = dynamic_cast<const QWheelEvent*>(event.baseEvent);
    if (wheel == nullptr) {
        return false;
    }
    // A trackpad gesture has phases and pixel deltas (its momentum part is
    // taken as a wheel); a mouse wheel has neither and counts in lines.
    const Qt::ScrollPhase phase = wheel->phase();
    const bool gesture = phase == Qt::ScrollBegin || phase == Qt::ScrollUpdate || phase == Qt::ScrollEnd;
    QPointF delta;
    if (phase == Qt::NoScrollPhase) {
        // One usual wheel notch is 120 units, so it gives 1 here and a step of 0.2 below.
        delta = QPointF(wheel->angleDelta()) / 120.0;
    } else {
        delta = QPointF(wheel->pixelDelta());
    }
    // The direction is judged once, at the start, and holds for the whole gesture even if it later
    // turns sideways. Equal parts count as not vertical. The end event clears the flag before the
    // test below, so it changes no scale itself.
    if (phase == Qt::ScrollBegin && std::abs(delta.x()) < std::abs(delta.y())) {
        changingZoom = true;
    } else if (phase == Qt::ScrollEnd) {
        changingZoom = false;
    }
    if (gesture && !changingZoom) {
        return false;
    }
    ChartWindow* main = chart.mainWindow ? chart.mainWindow() : nullptr;
    if (main == nullptr) {
        return false;
    }
    // Ten pixels of a gesture add 1, while ten pixels of its momentum part add 2, as that part is
    // divided like a wheel.
    const double step = gesture ? delta.y() / 10 : delta.y() / 5;
    // At a limit the scale stays put, yet the event is still taken and a redraw asked for.
    main->xScale = std::clamp(main->xScale + step, main->minXScale, main->maxXScale);
    event.needRedraw = true;
    return true;
}

bool ChartZoomRenderer::processMouseMove(ChartMouseEvent& event) {
    const ChartActionState scaling = stateOf(ChartZoomRendererButtonType::scalingByRectangle);
    const ChartZoomRendererButtonType hover = buttonAt(event.location);
    // The pictures and the flag are renewed only when the hovered button changes; moves within one
    // button ask for no redraw.
    if (hover != currentHoverButton) {
        currentHoverButton = hover;
        if (hover == ChartZoomRendererButtonType::scalingByRectangle ||
            hover == ChartZoomRendererButtonType::zoomIn) {
            // Shows while the pointer is on the scaling button: zoom in is then drawn with its
            // default picture, whereas under the pointer it uses the hover one.
            zoomInDefaultImage = namedImage(QStringLiteral("plus-disabled"));
            scalingByRectValue = 1;
        } else {
            scalingByRectValue = 0;
            zoomInDefaultImage = namedImage(QStringLiteral("zoom-in"));
            // While the mode is on, its button stays visible after the pointer has left.
            if (scaling.active) {
                scalingByRectValue = 1;
            }
        }
        if (chart.markMainLayer) {
            chart.markMainLayer();
        }
        event.needRedraw = true;
    }
    return currentHoverButton != ChartZoomRendererButtonType::none;
}

} // namespace quantelo

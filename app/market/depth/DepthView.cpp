#include "market/depth/DepthView.h"

#include "controls/views/Font.h"
#include "market/depth/DepthBaseRenderer.h"
#include "platform/MainQueue.h"
#include "tables/engine/model/CustomColumnItem.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace quantelo {

namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::size_t layerIndex(DepthView::Layer layer) { return static_cast<std::size_t>(layer); }

// Posted to the main thread, which starts a single-shot timer there.
void runOnMainAfter(QObject* anchor, int milliseconds, std::function<void()> block) {
    QMetaObject::invokeMethod(
        anchor,
        [anchor, milliseconds, block = std::move(block)] { QTimer::singleShot(milliseconds, anchor, block); },
        Qt::QueuedConnection);
}

} // namespace

DepthView::DepthView(QWidget* parent)
    : QWidget(parent), headerFont(Font::face(Font::regularFaceName(), 12)),
      rowFont(Font::face(Font::regularFaceName(), 12)), ownThread_(QThread::currentThreadId()), self_(this),
      clock_(steadySeconds) {
    lastScrollEventTime = now();
    lastUpdateDepthView = lastScrollEventTime;
    delayedRunner_ = [this](int milliseconds, std::function<void()> block) {
        runOnMainAfter(this, milliseconds, std::move(block));
    };
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

DepthView::~DepthView() = default;

void DepthView::setClock(std::function<double()> clock) {
    clock_ = clock ? std::move(clock) : steadySeconds;
    lastUpdateDepthView = now();
    lastScrollEventTime = lastUpdateDepthView;
}

double DepthView::now() const { return clock_(); }

void DepthView::setDelayedRunner(DelayedRunner runner) {
    if (runner) {
        delayedRunner_ = std::move(runner);
    } else {
        delayedRunner_ = [this](int milliseconds, std::function<void()> block) {
            runOnMainAfter(this, milliseconds, std::move(block));
        };
    }
}

void DepthView::columnVisibilityChanged(ColumnItem& /*column*/, bool /*isHidden*/) {}

void DepthView::columnHiddenDidChange(ColumnItem& column, bool isHidden) {
    columnVisibilityChanged(column, isHidden);
}

void DepthView::updateFrame() {
    // The pointer is followed over the new bounds, also while a button is down.
    setMouseTracking(true);
    ++trackingArea;
    if (width() <= 0 || height() <= 0) {
        return;
    }
    calculateLayout();
    setLayerNeedsDisplay(Layer::main);
    setLayerNeedsDisplay(Layer::l2);
}

void DepthView::drawContent(Layer /*layer*/, QPainter& /*painter*/) {}

void DepthView::drawOverLayer(Layer /*layer*/, QPainter& /*painter*/) {}

void DepthView::updateAll() {
    calculateLayout();
    setLayerNeedsDisplay(Layer::main);
    redraw();
}

void DepthView::redraw() {}

void DepthView::markForRedraw() {
    // Of requests racing on an unmarked view one marks it.
    if (redrawMarked_.exchange(true)) {
        return;
    }
    redrawMarks_.fetch_add(1, std::memory_order_relaxed);
    if (QThread::currentThreadId() == ownThread_) {
        serveRedraw();
        return;
    }
    // A view gone before the task runs is not served.
    MainQueue::async([view = self_] {
        if (view) {
            view->serveRedraw();
        }
    });
}

void DepthView::serveRedraw() {
    // A pending deferred redraw serves the mark; the mark stays set until it
    // runs, so the requests before it cost nothing.
    if (updateTimerScheduled.load()) {
        return;
    }
    if (now() - lastUpdateDepthView.load() < minUpdateTime) {
        scheduleDeferredRedraw();
        return;
    }
    clearMarkAndRedraw();
}

void DepthView::clearMarkAndRedraw() {
    // Cleared before drawing: a request from here on marks the view again
    // and is drawn by a later frame. Stamped before drawing too, so that a
    // request made while drawing is deferred, not drawn inside this frame.
    redrawMarked_.store(false);
    lastUpdateDepthView = now();
    redraw();
    lastUpdateDepthView = now();
}

void DepthView::scheduleDeferredRedraw() {
    if (updateTimerScheduled.load()) {
        return;
    }
    updateTimerScheduled = true;
    QPointer<DepthView> weak(this);
    delayedRunner_(250, [weak] {
        if (!weak) {
            return;
        }
        weak->updateTimerScheduled = false;
        weak->clearMarkAndRedraw();
    });
}

ChartMouseEvent DepthView::makeMouseEvent(const QSinglePointEvent& event) {
    const QPointF position = event.position();
    cursorPosition = QPointF(std::abs(position.x()), position.y());
    ChartMouseEvent made;
    made.location = cursorPosition;
    made.baseEvent = &event;
    return made;
}

void DepthView::setInteractiveRenderers(std::vector<DepthBaseRenderer*> renderers) {
    std::erase(renderers, nullptr);
    interactiveRenderers_ = std::move(renderers);
}

void DepthView::calculateLayout() {
    layerFrame = QRectF(0, 0, width(), height());
    double sum = 0;
    for (const auto& column : columns) {
        sum += column->width;
    }
    if (!columns.empty() && sum > 0) {
        for (const auto& column : columns) {
            column->width = column->width * width() / sum;
        }
    }
    headerTextHeight = QFontMetricsF(headerFont).height();
    const double lineHeight = QFontMetricsF(rowFont)
                                  .boundingRect(QRectF(0, 0, 1000, 1000), Qt::AlignLeft | Qt::AlignTop, "X")
                                  .height();
    headerHeight = lineHeight + 3;
    rowHeight = lineHeight + 3;
}

void DepthView::createColumns() {}

template <typename Operation>
bool DepthView::dispatch(ChartMouseEvent& event, Operation operation) {
    for (DepthBaseRenderer* renderer : interactiveRenderers()) {
        if ((renderer->*operation)(event)) {
            return true;
        }
    }
    return false;
}

bool DepthView::dispatchMouseDown(ChartMouseEvent& event) {
    return dispatch(event, &DepthBaseRenderer::processMouseDown);
}

bool DepthView::dispatchRightMouseDown(ChartMouseEvent& event) {
    return dispatch(event, &DepthBaseRenderer::processRightMouseDown);
}

bool DepthView::dispatchMouseUp(ChartMouseEvent& event) {
    return dispatch(event, &DepthBaseRenderer::processMouseUp);
}

bool DepthView::dispatchDoubleClick(ChartMouseEvent& event) {
    return dispatch(event, &DepthBaseRenderer::processDoubleClick);
}

bool DepthView::dispatchMouseMove(ChartMouseEvent& event) {
    return dispatch(event, &DepthBaseRenderer::processMouseMove);
}

bool DepthView::dispatchMouseDragged(ChartMouseEvent& event) {
    return dispatch(event, &DepthBaseRenderer::processMouseDragged);
}

bool DepthView::dispatchScrollWheel(ChartMouseEvent& event) {
    return dispatch(event, &DepthBaseRenderer::processScrollWheel);
}

void DepthView::setLayerNeedsDisplay(Layer layer) {
    layers_[layerIndex(layer)].needsDisplay = true;
    update();
}

bool DepthView::layerNeedsDisplay(Layer layer) const { return layers_[layerIndex(layer)].needsDisplay; }

const QImage& DepthView::layerImage(Layer layer) {
    if (layers_[layerIndex(layer)].pictureBehind) {
        paintLayers();
    }
    return layers_[layerIndex(layer)].image;
}

std::optional<Qt::CursorShape> DepthView::cursorAt(const QPointF& point) const {
    const int shape = cursorShapeAt(point);
    if (shape == noCursor) {
        return std::nullopt;
    }
    return static_cast<Qt::CursorShape>(shape);
}

int DepthView::cursorShapeAt(const QPointF& point) const {
    // Asked at every move: only the renderers that add rectangles are asked,
    // and none is looked at when there are none.
    if (cursorRectRenderers == 0) {
        return noCursor;
    }
    for (const DepthBaseRenderer* renderer : interactiveRenderers()) {
        if (!renderer->addsCursorRects()) {
            continue;
        }
        if (const std::optional<Qt::CursorShape> shape = renderer->cursorAt(point)) {
            return static_cast<int>(*shape);
        }
    }
    return noCursor;
}

std::vector<DepthView::Layer> DepthView::usedLayers() const { return {Layer::main, Layer::l2}; }

QColor DepthView::layerBackground() const { return palette().color(QPalette::Window); }

void DepthView::paintLayers() {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(static_cast<int>(std::ceil(width() * ratio)),
                       static_cast<int>(std::ceil(height() * ratio)));
    const std::vector<Layer> used = usedLayers();
    for (const Layer layer : used) {
        const LayerPicture& picture = layers_[layerIndex(layer)];
        if (!picture.needsDisplay && !picture.pictureBehind && picture.image.size() == pixels) {
            continue;
        }
        paintPicture(layer, layer == used.front(), pixels, ratio);
    }
}

void DepthView::paintPicture(Layer layer, bool bottom, const QSize& pixels, qreal ratio) {
    LayerPicture& picture = layers_[layerIndex(layer)];
    if (picture.image.size() != pixels) {
        picture.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    }
    picture.image.setDevicePixelRatio(ratio);
    // The bottom layer is painted over the background itself, so that
    // composing starts with a plain copy of it.
    const QColor ground = layerBackground();
    const bool opaque = bottom && ground.alpha() == 255;
    picture.image.fill(opaque ? ground : QColor(Qt::transparent));
    picture.opaque = opaque;
    picture.needsDisplay = false;
    picture.pictureBehind = false;
    if (pixels.isEmpty()) {
        picture.inked = QRect();
        return;
    }
    {
        QPainter painter(&picture.image);
        drawContent(layer, painter);
    }
    picture.inked = opaque ? picture.image.rect() : inkedArea(picture.image);
}

QRect DepthView::inkedArea(const QImage& image) {
    const int width = image.width();
    const int height = image.height();
    if (width <= 0 || height <= 0) {
        return {};
    }
    const auto row = [&image](int y) { return reinterpret_cast<const quint32*>(image.constScanLine(y)); };
    // Whole rows are compared at once against a transparent one.
    static thread_local std::vector<quint32> clear;
    clear.assign(static_cast<std::size_t>(width), 0);
    const std::size_t bytes = static_cast<std::size_t>(width) * sizeof(quint32);
    const auto empty = [&](int y) { return std::memcmp(row(y), clear.data(), bytes) == 0; };
    int top = 0;
    while (top < height && empty(top)) {
        ++top;
    }
    if (top == height) {
        return {};
    }
    int bottom = height - 1;
    while (bottom > top && empty(bottom)) {
        --bottom;
    }
    // Between them each row is searched only beyond the edges found so far.
    int left = width;
    int right = -1;
    for (int y = top; y <= bottom && (left > 0 || right < width - 1); ++y) {
        const quint32* pixels = row(y);
        for (int x = 0; x < left; ++x) {
            if (pixels[x] != 0) {
                left = x;
                break;
            }
        }
        for (int x = width - 1; x > right; --x) {
            if (pixels[x] != 0) {
                right = x;
                break;
            }
        }
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void DepthView::paintEvent(QPaintEvent* /*event*/) {
    const std::vector<Layer> used = usedLayers();
    const QColor ground = layerBackground();
    // With the bottom layer marked over an opaque background the whole frame
    // is drawn anew anyway: every layer is painted straight onto the screen.
    // Filling the bottom picture and copying it, and blending each picture
    // above over the whole of its inked part, would cost more passes over
    // the frame than drawing them. A marked layer's picture is then made only
    // when a later paint composes it.
    const bool straight = !used.empty() && ground.alpha() == 255 && width() > 0 && height() > 0 &&
                          layers_[layerIndex(used.front())].needsDisplay;
    if (!straight) {
        paintLayers();
    }
    QPainter painter(this);
    if (straight ? !bottomLayerFillsFrame() : used.empty() || !layers_[layerIndex(used.front())].opaque) {
        painter.fillRect(rect(), ground);
    }
    for (const Layer layer : used) {
        LayerPicture& picture = layers_[layerIndex(layer)];
        if (straight) {
            // Cleared first: a drawing may mark its layer again.
            if (picture.needsDisplay) {
                picture.needsDisplay = false;
                picture.pictureBehind = true;
            }
            // As a painter on a fresh picture starts.
            painter.save();
            painter.setPen(QPen());
            painter.setBrush(QBrush());
            // Setting a face resolves it for the device anew each time; the
            // painter's own face is most often the default already.
            if (painter.font() != QFont()) {
                painter.setFont(QFont());
            }
            drawingOverLayersBelow_ = layer != used.front();
            drawContent(layer, painter);
            drawingOverLayersBelow_ = false;
            painter.restore();
        } else if (!picture.inked.isEmpty()) {
            // Only the part with ink: most layers hold little or nothing.
            const qreal ratio = picture.image.devicePixelRatio();
            const QRectF source(picture.inked);
            painter.setCompositionMode(picture.opaque ? QPainter::CompositionMode_Source
                                                      : QPainter::CompositionMode_SourceOver);
            painter.drawImage(QRectF(source.topLeft() / ratio, source.size() / ratio), picture.image, source);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        painter.save();
        drawOverLayer(layer, painter);
        painter.restore();
    }
}

void DepthView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateFrame();
}

void DepthView::mousePressEvent(QMouseEvent* event) {
    ChartMouseEvent made = makeMouseEvent(*event);
    if (event->button() == Qt::RightButton) {
        dispatchRightMouseDown(made);
        // The base always runs, so that a context menu can open.
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ = true;
    made.button = Qt::LeftButton;
    if (dispatchMouseDown(made)) {
        event->accept();
    } else {
        QWidget::mousePressEvent(event);
    }
}

void DepthView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is a press; its release is the
    // double click.
    if (event->button() == Qt::LeftButton) {
        releaseIsDoubleClick_ = true;
    }
    mousePressEvent(event);
}

void DepthView::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton) {
        return;
    }
    pressed_ = false;
    ChartMouseEvent made = makeMouseEvent(*event);
    made.button = Qt::LeftButton;
    if (releaseIsDoubleClick_) {
        releaseIsDoubleClick_ = false;
        dispatchDoubleClick(made);
    } else {
        dispatchMouseUp(made);
    }
    updateCursor(made.location);
}

void DepthView::mouseMoveEvent(QMouseEvent* event) {
    // What QWidget::mouseMoveEvent does (the move goes on to the parent),
    // without a call into the widget library at every move.
    event->ignore();
    ChartMouseEvent made = makeMouseEvent(*event);
    if ((event->buttons() & Qt::LeftButton) != 0) {
        made.button = Qt::LeftButton;
        if (!dispatchMouseDragged(made) && made.needRedraw) {
            updateAll();
        }
        return;
    }
    dispatchMouseMove(made);
    // With no renderer adding cursor rectangles and the view's own cursor
    // shown there is nothing to ask or change.
    if (cursorRectRenderers != 0 || shownCursor_ != noCursor) {
        updateCursor(made.location);
    }
}

void DepthView::wheelEvent(QWheelEvent* event) {
    lastScrollEventTime = now();
    ChartMouseEvent made = makeMouseEvent(*event);
    dispatchScrollWheel(made);
    if (made.needRedraw) {
        updateAll();
    }
    event->accept();
}

void DepthView::updateCursor(const QPointF& point) {
    // Between press and release the cursor stays as the press found it.
    if (pressed_) {
        return;
    }
    // Set only when it changes: most moves keep the cursor they had.
    const int shape = cursorShapeAt(point);
    if (shape == shownCursor_) {
        return;
    }
    shownCursor_ = shape;
    if (shape != noCursor) {
        setCursor(static_cast<Qt::CursorShape>(shape));
    } else {
        unsetCursor();
    }
}

} // namespace quantelo

#pragma once

#include "controls/views/ChartMouseEvent.h"
#include "properties/model/IProperty.h"
#include "tables/engine/model/ColumnItemDelegate.h"

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

class QSinglePointEvent;

namespace quantelo {

class CustomColumnItem;
class DepthBaseRenderer;
class SuperDomTableRenderer;

// The custom-drawn view under both depth displays (the Level 2 table and the
// price ladder). It owns no market data: it holds the header and row metrics
// of its fonts, the column lists, the renderers that do all drawing and
// hit-testing, and layers painted into cached images at the device pixel
// ratio, repainted only when marked and composed bottom to top. Pointer
// events become ChartMouseEvents offered to `interactiveRenderers` in order,
// stopping at the first renderer that handles one. Subclasses decide which
// renderers exist, how the space is divided and what each layer holds. A
// depth view has no settings of its own (its panel has them). Main thread
// only, but for requestRedraw.
class DepthView : public QWidget, public ColumnItemDelegate, public IProperty {
    Q_OBJECT
public:
    // The drawing layers, bottom first.
    enum class Layer { main, l2, trading, cursor };
    static constexpr int layerCount = 4;

    explicit DepthView(QWidget* parent = nullptr);
    ~DepthView() override;

    double headerHeight = 10;
    double headerTextHeight = 10;
    double rowHeight = 10;
    double textBottomOffset = 0;
    QFont headerFont;
    QFont rowFont;
    // The last pointer position, x never negative.
    QPointF cursorPosition;
    bool mouseIn = true;
    // Whether the left button went down on the view and is not up yet.
    bool isMousePressed() const { return pressed_; }
    // Seconds on the view's clock.
    double lastScrollEventTime = 0;
    std::vector<std::shared_ptr<DepthBaseRenderer>> mainRenderers;
    std::vector<std::shared_ptr<DepthBaseRenderer>> cursorRenderers;
    // The ladder's row renderer (also in `mainRenderers`); null in other views.
    std::shared_ptr<SuperDomTableRenderer> superDomTableRenderer;
    // (0, 0, width, height) as of the last layout.
    QRectF layerFrame;
    std::vector<std::shared_ptr<CustomColumnItem>> columns;
    std::vector<std::shared_ptr<CustomColumnItem>> columnsBid;
    std::vector<std::shared_ptr<CustomColumnItem>> columnsAsk;
    // The renderers of this view that add cursor rectangles (kept by the
    // renderers): with none, a move asks no renderer for its cursor.
    int cursorRectRenderers = 0;
    // Renewed by every frame change: the number of pointer trackings set up.
    std::uint64_t trackingArea = 0;
    // The time of the last redraw, and whether a deferred one is pending;
    // written on the main thread, read by any.
    std::atomic<double> lastUpdateDepthView{0};
    static constexpr double minUpdateTime = 0.25;
    std::atomic<bool> updateTimerScheduled{false};

    // The clock the view stamps pointer events and redraws with, in seconds;
    // steady time unless a test gives its own. Read from any thread.
    void setClock(std::function<double()> clock);
    double now() const;
    // Runs a block on the main thread after a delay in milliseconds, holding
    // nothing; a single-shot timer unless a test gives its own. The
    // deferred redraw asks it on the main thread.
    using DelayedRunner = std::function<void(int milliseconds, std::function<void()> block)>;
    void setDelayedRunner(DelayedRunner runner);
    // Runs the block through that runner.
    void runAfter(int milliseconds, std::function<void()> block) {
        delayedRunner_(milliseconds, std::move(block));
    }

    // The hook of a column's shown state; nothing in the base.
    virtual void columnVisibilityChanged(ColumnItem& column, bool isHidden);
    // Renews the pointer tracking and, for a non-empty frame, lays out and
    // marks the main and l2 layers.
    virtual void updateFrame();
    // Paints one layer; the base draws nothing.
    virtual void drawContent(Layer layer, QPainter& painter);
    // Strokes drawn straight onto the screen over a layer's picture at every
    // paint, never into the picture: thin lines across the whole view that
    // would make the picture's inked part the whole frame and its
    // composition a full-frame blend. The base draws nothing.
    virtual void drawOverLayer(Layer layer, QPainter& painter);
    // A full refresh: layout, the main layer marked, redraw.
    virtual void updateAll();
    // An immediate redraw of the content; the base does nothing.
    virtual void redraw();
    // A throttled redraw from any thread. The request marks the view; the
    // one that finds it unmarked has the main thread see to it (at once on
    // the main thread, else posted there): a redraw at once when the last is
    // a quarter second old, else one redraw 250 ms later. The mark holds
    // until that redraw, which clears it before drawing, so the requests in
    // between cost one load each and a request after a drawn frame always
    // brings the next one.
    void requestRedraw() {
        // Inline: a quote stream's requests mostly end here. Sequentially
        // consistent (a plain load where it matters): ordered after what the
        // requester published, which the redraw after the mark's clearing
        // then reads.
        if (!redrawMarked_.load(std::memory_order_seq_cst)) [[unlikely]] {
            markForRedraw();
        }
    }
    // Whether a request waits for its redraw.
    bool redrawPending() const { return redrawMarked_.load(); }
    // The requests that found the view unmarked, each ended by one redraw.
    int redrawMarks() const { return redrawMarks_.load(std::memory_order_relaxed); }
    // Schedules one redraw 250 ms ahead unless one is pending already. Main
    // thread.
    virtual void scheduleDeferredRedraw();
    // The event the renderers receive for a pointer event; stores the
    // position in `cursorPosition`.
    virtual ChartMouseEvent makeMouseEvent(const QSinglePointEvent& event);
    // The renderers offered pointer events and asked for cursor rectangles, in
    // order; none until the view sets them. Read at every pointer event, so a
    // view gives the list when it makes its renderers and again whenever they
    // change; the view does not own them. Null entries are dropped, so the
    // walks need not test for them.
    std::span<DepthBaseRenderer* const> interactiveRenderers() const { return interactiveRenderers_; }
    void setInteractiveRenderers(std::vector<DepthBaseRenderer*> renderers);
    // The base layout: the frame, the columns scaled to fill the width, the
    // header and row heights from the fonts.
    virtual void calculateLayout();
    virtual void createColumns();

    virtual bool dispatchMouseDown(ChartMouseEvent& event);
    virtual bool dispatchRightMouseDown(ChartMouseEvent& event);
    virtual bool dispatchMouseUp(ChartMouseEvent& event);
    virtual bool dispatchDoubleClick(ChartMouseEvent& event);
    virtual bool dispatchMouseMove(ChartMouseEvent& event);
    virtual bool dispatchMouseDragged(ChartMouseEvent& event);
    virtual bool dispatchScrollWheel(ChartMouseEvent& event);

    // Marks a layer to be painted again at the next paint.
    void setLayerNeedsDisplay(Layer layer);
    bool layerNeedsDisplay(Layer layer) const;
    // Whether the layer being drawn goes straight onto the screen over the
    // layers under it, drawn there in this same paint (so its pixels start
    // as theirs, not transparent). Only meaningful inside drawContent.
    bool drawsOverLayersBelow() const { return drawingOverLayersBelow_; }
    // A layer's cached picture (premultiplied, at the device pixel ratio),
    // made first if the last paint drew the layer straight onto the screen.
    const QImage& layerImage(Layer layer);
    // The pointer cursor the renderers ask for at a point; none: the view's own.
    std::optional<Qt::CursorShape> cursorAt(const QPointF& point) const;

    // What a header needs of a two-sided view: whether the view has a bid and
    // an ask half, whether the bid half mirrors the ask half, and the font of
    // their captions. A one-sided view has no halves and counts as mirrored.
    virtual bool hasHalves() const { return false; }
    virtual bool mirrorsHalves() const { return true; }
    virtual QFont halvesFont() const { return headerFont; }

    // ColumnItemDelegate: the shown state goes to columnVisibilityChanged.
    void columnHiddenDidChange(ColumnItem& column, bool isHidden) override;
    // IProperty: none.
    QUANTELO_PROPERTY_HOLDER(DepthView)
    DynPropertyList getProperties() override { return {}; }

protected:
    // The layers this view paints, bottom first.
    virtual std::vector<Layer> usedLayers() const;
    // The colour under the layers, where none has ink.
    virtual QColor layerBackground() const;
    // Whether the bottom layer's drawing covers every pixel of the frame in
    // opaque colours, so that a paint need not fill the background under it
    // first; not in the base.
    virtual bool bottomLayerFillsFrame() const { return false; }
    // Paints the marked layers into their pictures, and those a paint drew
    // straight onto the screen since.
    void paintLayers();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    template <typename Operation>
    bool dispatch(ChartMouseEvent& event, Operation operation);
    void updateCursor(const QPointF& point);
    // cursorAt's answer with none as noCursor: the pointer's every move asks
    // it, and a returned optional costs a stalled load there.
    static constexpr int noCursor = -1;
    int cursorShapeAt(const QPointF& point) const;

    // The bounding box of the pixels that are not transparent; empty when
    // none is.
    static QRect inkedArea(const QImage& image);

    struct LayerPicture {
        QImage image;
        // The part with ink, in the image's pixels.
        QRect inked;
        // Painted over the opaque background (the bottom layer).
        bool opaque = false;
        bool needsDisplay = true;
        // On the screen but not in `image`: while the bottom layer is marked
        // the layers are painted straight onto the screen, and a marked
        // layer's picture is made only when a later paint composes it.
        bool pictureBehind = false;
    };
    // Paints one layer into its picture.
    void paintPicture(Layer layer, bool bottom, const QSize& pixels, qreal ratio);
    std::array<LayerPicture, layerCount> layers_;
    std::vector<DepthBaseRenderer*> interactiveRenderers_;
    // Set by a request, cleared by the redraw that serves it: while set a
    // request has nothing to do and learns so without a write (a quote
    // stream asks thousands of times a second).
    std::atomic<bool> redrawMarked_{false};
    std::atomic<int> redrawMarks_{0};
    // The request that found the view unmarked.
    void markForRedraw();
    // The thread the view was made on, told apart without Qt's thread
    // object (which a thread of the library's queues would have made for it
    // at its first request).
    Qt::HANDLE ownThread_ = nullptr;
    // Copied by a request from another thread into the task it posts to the
    // main thread, which alone dereferences it.
    QPointer<DepthView> self_;
    // On the main thread, for a marked view: a redraw now or a deferred one.
    void serveRedraw();
    // Clears the mark and redraws, stamping the time.
    void clearMarkAndRedraw();
    std::function<double()> clock_;
    DelayedRunner delayedRunner_;
    bool drawingOverLayersBelow_ = false;
    bool pressed_ = false;
    bool releaseIsDoubleClick_ = false;
    int shownCursor_ = noCursor;
};

} // namespace quantelo

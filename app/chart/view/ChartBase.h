#pragma once

#include "chart/core/ChartActionEnum.h"
#include "chart/core/CustomTooltip.h"
#include "controls/views/ChartMouseEvent.h"
#include "properties/model/IProperty.h"
#include "theme/KXColor.h"

#include <QCursor>
#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;

namespace quantelo {

class ChartWindow;
class ChartWindowContainerBase;
class EditableComponent;
class EmptyContentView;
class InfoPopoverViewController;

// The base of every chart view: it owns no bars and draws nothing itself. It
// turns Qt's pointer, wheel, pinch and key events into chart mouse events and
// offers them to its window containers in order, the first that takes one
// ending the walk; it keeps the hover state renderers read (the pane under
// the pointer and the bar time and value there), applies the cursor the
// renderers ask for, shows their tooltip after a rest, and runs a 1 s refresh
// timer and a 500 ms tooltip timer. Subclasses paint, refresh, lay out and
// supply menus and settings through the virtual operations. Touches are
// ignored. Main thread only.
class ChartBase : public QWidget, public IProperty {
    Q_OBJECT
public:
    QUANTELO_PROPERTY_HOLDER(ChartBase)

    // Seconds on a steady clock; the default is the process's steady clock.
    using Clock = std::function<double()>;

    // How long a tooltip rests before it shows.
    static constexpr double tooltipDelay = 0.8;

    explicit ChartBase(const KXColor& background, QWidget* parent = nullptr, Clock clock = {});
    ~ChartBase() override;

    // Moves, drags and cursor updates are ignored while set.
    bool blockChartEvents = false;
    // The part of the chart being edited in place, if any; the trading
    // tools' drawing consults it. Nothing here sets it.
    std::shared_ptr<EditableComponent> editableComponent;
    // In routing order; the subclass appends its containers.
    std::vector<std::shared_ptr<ChartWindowContainerBase>> windowContainers;
    // Laid over the chart, hidden; the subclass shows and fills it.
    QPointer<EmptyContentView> emptyView;
    // The subclass skips painting its main layer while set.
    bool disablePainting = false;
    // Whether the start operations make their timers.
    bool updateByTimer = false;
    bool useTooltips = false;
    QPointer<InfoPopoverViewController> infoPopover;
    // The pane whose rectangle holds the pointer.
    std::weak_ptr<ChartWindow> hoverWindow;
    // The last pointer position (x never below 0).
    QPointF cursorPosition;
    // The bar time and value under the pointer in hoverWindow; 0 without a
    // converter.
    double hoverWindowXValue = 0;
    double hoverWindowYValue = 0;
    // The pointer is over the view.
    bool mouseIn = false;
    // The cursor the renderers asked for; none for the arrow.
    std::optional<QCursor> newCursor;
    // A right drag was handled since the right button went down.
    bool rightMouseDragged = false;
    KXColor backgroundColor;
    // The left button is down.
    bool mouseDown = false;
    int pointer = 0;
    std::optional<CustomTooltip> currentToolTip;
    double tooltipTime = 0;
    bool tooltipShowed = false;

    QTimer* timer() const { return timer_; }
    QTimer* tooltipTimer() const { return tooltipTimer_; }

    // Stores the colour and paints the background with its variant of the
    // theme in force.
    void applyBackgroundColor(const KXColor& color);
    // (Re)make the timers while their flags are set; a start first drops the
    // timer it replaces, and does nothing at all while its flag is clear.
    void startUpdateTimer();
    void startTooltipTimer();
    // One tick of the tooltip timer: shows the current tooltip once it has
    // rested tooltipDelay.
    void tooltipTick();

    // The first pane, container by container, whose client area holds the point.
    std::shared_ptr<ChartWindow> windowAt(QPointF point) const;
    // Re-evaluate with the event or, without one, a synthetic event at the
    // cursor position.
    void updateCursor(const ChartMouseEvent* event);
    void updateTooltip(const ChartMouseEvent* event);
    void updateRendererHover(ChartMouseEvent& event);

    virtual void frameChanged();
    virtual void layoutContainers();
    // The meaning of the two flags is the subclass's; the base never reads them.
    virtual void refresh(bool first, bool second);
    virtual std::unique_ptr<QMenu> contextMenu();
    virtual bool handleMouseDown(ChartMouseEvent& event);
    virtual bool handleDoubleClick(ChartMouseEvent& event);
    virtual bool handleMouseUp(ChartMouseEvent& event);
    virtual bool handleMouseMove(ChartMouseEvent& event);
    virtual bool handleMagnify(ChartMouseEvent& event);
    virtual bool handleRightMouseDragged(ChartMouseEvent& event);
    virtual bool handleMouseDragged(ChartMouseEvent& event);
    virtual bool handleScrollWheel(ChartMouseEvent& event);
    virtual std::optional<QCursor> cursorFor(ChartMouseEvent& event);
    virtual std::optional<CustomTooltip> tooltipFor(ChartMouseEvent& event);
    virtual bool cancelAction(CancelActionContext context);
    // A modifier key went down or up anywhere in the application.
    virtual void flagsChanged(Qt::KeyboardModifiers modifiers);

    DynPropertyList getProperties() override { return {}; }

    // The chart event of a pointer event: the position (x never below 0)
    // becomes cursorPosition, the pane under it hoverWindow.
    ChartMouseEvent makeMouseEvent(const QSinglePointEvent* event, QPointF position);

protected:
    // Where the pointer is now, in view coordinates.
    virtual QPointF pointerPosition() const;
    // Shows a context menu at a global position.
    virtual void popUpContextMenu(std::unique_ptr<QMenu> menu, QPoint globalPosition);
    // Sets the cursor on the view.
    virtual void applyCursor();

    bool event(QEvent* event) override;
    // A key, focus or activation event of the whole application.
    void applicationEvent(QObject* watched, QEvent* event);
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    ChartMouseEvent syntheticEvent() const;
    void leftDown(QMouseEvent* event);
    void rightDown(const QSinglePointEvent* event, QPointF position);
    void rightUp(QMouseEvent* event);
    void dropTooltip();

    Clock clock_;
    QPointer<QTimer> timer_;
    QPointer<QTimer> tooltipTimer_;
    // The release after a double-click press ends a double click.
    bool doubleClickPending_ = false;
    Qt::KeyboardModifiers lastModifiers_;
    // The pane the last hit test put into hoverWindow, so that the cursor
    // and tooltip walks of a move reach it without locking the weak
    // reference: valid while hoverWindow still names it and it lives (main
    // thread only). Anyone may set hoverWindow; a different one is locked.
    std::weak_ptr<ChartWindow> hoverSeen_;
    ChartWindow* hoverRaw_ = nullptr;
    // The shape applyCursor last set on the view, until the next change of
    // the view's cursor (any setCursor or unsetCursor sends CursorChange):
    // each move compares against it without making a QCursor.
    std::optional<Qt::CursorShape> appliedShape_;
    Qt::CursorShape shownCursorShape() const;
};

} // namespace quantelo

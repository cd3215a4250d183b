/*
 * Turns Qt's mouse, wheel, key, gesture and geometry events into chart events for the containers
 * of a chart widget, and keeps the cursor and the tooltip in step with them. Pointer events pass
 * through makeMouseEvent, which also records the position and the pane beneath it; the handle
 * methods then offer the event to the containers in order, mostly until one takes it. Cursor and
 * tooltip are usually asked after that, in part through syntheticEvent, which rebuilds an event
 * from the recorded state. A tooltip is noted at once, and a timer shows it after a delay.
 */
#include "chart/view/ChartBase.h"

#include "chart/core/ChartWindow.h"
#include "chart/core/IPointConverter.h"
#include "chart/renderers/ChartBaseRenderer.h"
#include "chart/renderers/ChartWindowContainerBase.h"
#include "chart/view/ChartInputMonitor.h"
#include "controls/views/EmptyContentView.h"
#include "controls/views/InfoPopoverViewController.h"
#include "platform/QueueAffinity.h"
#include "theme/ThemeFollower.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPalette>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>

namespace quantelo {

namespace {

// A monotonic clock: setting the system time neither hurries nor holds up a tooltip. The value is
// good for differences only, as its starting point is unspecified.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}

} // namespace

// An empty clock is replaced by steadySeconds, so clock_ can be called without a test from here
// on. A caller may pass its own clock to control the tooltip delay.
ChartBase::ChartBase(const KXColor& background, QWidget* parent, Clock clock)
    : QWidget(parent), backgroundColor(background), clock_(clock ? std::move(clock) : Clock(steadySeconds)) {
    tooltipTime = clock_();
    // Without tracking, Qt sends moves only while a button is held, and hovering would give no
    // cursor or tooltip.
    setMouseTracking(true);
    setAttribute(Qt::WA_AcceptTouchEvents, false);
    setFocusPolicy(Qt::StrongFocus);
    // The callback holds a bare this, so the destructor has to call unwatch before the object
    // goes.
    ChartInputMonitor::watch(this,
                             [this](QObject* watched, QEvent* event) { applicationEvent(watched, event); });
    emptyView = new EmptyContentView(this);
    emptyView->setGeometry(rect());
    emptyView->hide();
    applyBackgroundColor(background);
    // The canvas's pair gives the colour of the theme in force; a live switch
    // of the theme fills the canvas again.
    ThemeFollower::follow(*this, [this] {
        applyBackgroundColor(backgroundColor);
        update();
    });
}

// The monitor is released first, so no application event can reach a half-destroyed chart. The
// timers are children and would go with the widget anyway, but later, after the members of this
// class are gone.
ChartBase::~ChartBase() {
    ChartInputMonitor::unwatch(this);
    delete timer_;
    delete tooltipTimer_;
    if (infoPopover) {
        delete infoPopover;
    }
}

// With autoFillBackground set, Qt fills the widget from the palette's Window role before painting.
// The palette gets a resolved colour and not the pair, which is why a change of theme has to run
// this again.
void ChartBase::applyBackgroundColor(const KXColor& color) {
    backgroundColor = color;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, backgroundColor.currentColor());
    setPalette(palette);
    setAutoFillBackground(true);
}

// Replaces any earlier timer, so a second call does not double the rate. Each second it asks for
// refresh(false, true).
void ChartBase::startUpdateTimer() {
    if (!updateByTimer) {
        return;
    }
    delete timer_;
    timer_ = new QTimer(this);
    timer_->setTimerType(Qt::CoarseTimer);
    timer_->setInterval(1000);
    QPointer<ChartBase> self(this);
    // With the timer as the context object the connection ends when the timer is deleted; the
    // QPointer covers the chart itself.
    connect(timer_, &QTimer::timeout, timer_, [self] {
        assertOnMainThread();
        if (self) {
            self->refresh(false, true);
        }
    });
    timer_->start();
}

// Polls every 500 ms instead of being started per tooltip, so a tooltip can appear up to about
// half a second after its delay has run out.
void ChartBase::startTooltipTimer() {
    if (!useTooltips) {
        return;
    }
    delete tooltipTimer_;
    tooltipTimer_ = new QTimer(this);
    tooltipTimer_->setTimerType(Qt::CoarseTimer);
    tooltipTimer_->setInterval(500);
    QPointer<ChartBase> self(this);
    connect(tooltipTimer_, &QTimer::timeout, tooltipTimer_, [self] {
        assertOnMainThread();
        if (self) {
            self->tooltipTick();
        }
    });
    tooltipTimer_->start();
}

void ChartBase::tooltipTick() {
    // The delay has to be exceeded, not just reached. tooltipShowed lets each noted tooltip open
    // one popover; updateTooltip clears it when a different answer comes.
    if (!currentToolTip || tooltipShowed || clock_() - tooltipTime <= tooltipDelay) {
        return;
    }
    tooltipShowed = true;
    delete infoPopover;
    // toAlignedRect grows the rectangle to whole pixels: x 10.4 with width 20.3 ends at 30.7 and
    // becomes 10 to 31, so the anchor never cuts into the renderer's area.
    infoPopover = InfoPopoverViewController::showPopover(*this, currentToolTip->rect.toAlignedRect(),
                                                         currentToolTip->text, currentToolTip->preferedEdge);
    if (infoPopover) {
        // Otherwise the popover could take the mouse from the chart beneath it and end the hover
        // that opened it.
        infoPopover->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }
}

// The popover is closed at once but deleted through the event loop, as this runs inside event
// handlers. tooltipShowed is left alone; the next tooltip noted clears it.
void ChartBase::dropTooltip() {
    currentToolTip.reset();
    if (infoPopover) {
        infoPopover->close();
        infoPopover->deleteLater();
        infoPopover = nullptr;
    }
}

std::shared_ptr<ChartWindow> ChartBase::windowAt(QPointF point) const {
    for (const auto& container : windowContainers) {
        for (const auto& window : container->windows) {
            // Tests the client rectangle, whereas makeMouseEvent looks for the pane by its full
            // rectangle, so the two can differ near a pane's border.
            if (window->clientRectangle().contains(point)) {
                return window;
            }
        }
    }
    return nullptr;
}

// More than a builder: it also updates cursorPosition, the hovered pane and the values under the
// pointer, which later synthetic events and cursor questions rely on. A position of (-12, 40) is
// recorded as (0, 40). The event may be null, and baseEvent is then null too.
ChartMouseEvent ChartBase::makeMouseEvent(const QSinglePointEvent* event, QPointF position) {
    // A pointer left of the view (a drag released there) stays at the left
    // edge: mirroring it would put a tool point or a zoom edge elsewhere.
    position.setX(std::max(0.0, position.x()));
    cursorPosition = position;
    // Found without copying a pane's shared pointer, and the weak reference
    // renewed only when the pane changes: a move pays no reference counts.
    const std::shared_ptr<ChartWindow>* found = nullptr;
    for (const auto& container : windowContainers) {
        for (const auto& window : container->windows) {
            if (rectangleContains(window->rectangle, position)) {
                found = &window;
                break;
            }
        }
        if (found != nullptr) {
            break;
        }
    }
    ChartWindow* hover = found != nullptr ? found->get() : nullptr;
    // When neither owner_before holds, both references share one owner, and nothing is written.
    // hoverSeen_ notes which pane hoverRaw_ belongs to, because hoverWindow can also be reset on
    // its own, as leaveEvent does. The three are changed together here.
    if (found == nullptr) {
        hoverWindow.reset();
        hoverSeen_.reset();
        hoverRaw_ = nullptr;
    } else if (hoverWindow.owner_before(*found) || found->owner_before(hoverWindow) || hoverRaw_ != hover) {
        hoverWindow = *found;
        hoverSeen_ = *found;
        hoverRaw_ = hover;
    }
    if (hover && hover->pointConverter) {
        hoverWindowXValue = hover->pointConverter->timeFromX(position.x());
        hoverWindowYValue = hover->pointConverter->valueFromY(position.y());
    } else {
        // Outside every pane, or in a pane without a converter, both values become 0 rather than
        // keeping those of the last pane.
        hoverWindowXValue = 0;
        hoverWindowYValue = 0;
    }
    ChartMouseEvent out;
    out.chartWindow = hover;
    out.location = position;
    out.baseEvent = event;
    return out;
}

// Builds an event from the recorded position and pane for questions that come without a Qt event,
// or after one was handled; button and baseEvent keep their defaults.
ChartMouseEvent ChartBase::syntheticEvent() const {
    ChartMouseEvent out;
    const bool seen = !hoverWindow.owner_before(hoverSeen_) && !hoverSeen_.owner_before(hoverWindow);
    if (seen) {
        // The raw pointer is used only while hoverWindow still names the pane it was noted for and
        // that pane lives. If hoverWindow was changed elsewhere, the weak reference is locked
        // instead, which gives null for an empty one.
        out.chartWindow = hoverWindow.expired() ? nullptr : hoverRaw_;
    } else {
        out.chartWindow = hoverWindow.lock().get();
    }
    out.location = cursorPosition;
    return out;
}

void ChartBase::updateCursor(const ChartMouseEvent* event) {
    // Works on a copy, so whatever the renderers write into the event while being asked does not
    // reach the caller.
    ChartMouseEvent chartEvent = event != nullptr ? *event : syntheticEvent();
    newCursor = cursorFor(chartEvent);
    applyCursor();
}

void ChartBase::applyCursor() {
    if (blockChartEvents || !mouseIn) {
        return;
    }
    // Whether the window is active is asked only once the cursor would
    // change: most moves keep it, and the question walks the window, its
    // style and the platform's window.
    const Qt::CursorShape shown = shownCursorShape();
    if (newCursor) {
        // Every cursor made from an image has the shape BitmapCursor, so equal shapes do not prove
        // equal cursors, and those are always set again.
        if ((shown != newCursor->shape() || newCursor->shape() == Qt::BitmapCursor) && isActiveWindow()) {
            setCursor(*newCursor);
            // The order matters: noted before setCursor, the shape would be wiped by the
            // CursorChange event that the call sends.
            appliedShape_ = newCursor->shape();
        }
    } else if (shown != Qt::ArrowCursor && isActiveWindow()) {
        setCursor(Qt::ArrowCursor);
        appliedShape_ = Qt::ArrowCursor;
    }
}

Qt::CursorShape ChartBase::shownCursorShape() const {
    if (appliedShape_) {
        return *appliedShape_;
    }
    // What cursor() would answer, without making a cursor: a window whose
    // cursor was never set shows the arrow.
    if (!testAttribute(Qt::WA_SetCursor) && (isWindow() || parentWidget() == nullptr)) {
        return Qt::ArrowCursor;
    }
    return cursor().shape();
}

// Notes what should be shown, while tooltipTick does the showing. With the left button down no
// tooltip is kept or started.
void ChartBase::updateTooltip(const ChartMouseEvent* event) {
    if (mouseDown) {
        if (currentToolTip) {
            dropTooltip();
        }
        return;
    }
    ChartMouseEvent chartEvent = event != nullptr ? *event : syntheticEvent();
    std::optional<CustomTooltip> answer = tooltipFor(chartEvent);
    if (!answer) {
        if (currentToolTip) {
            dropTooltip();
        }
        return;
    }
    // The same answer keeps its start time, so moving about within one renderer does not restart
    // the delay. Noted at 10.0 s, it still counts from 10.0 after a move at 10.2; a different
    // answer at 10.4 counts from 10.4.
    if (currentToolTip && *currentToolTip == *answer) {
        currentToolTip = std::move(answer);
        return;
    }
    tooltipShowed = false;
    dropTooltip();
    tooltipTime = clock_();
    currentToolTip = std::move(answer);
}

// Used on entering and leaving, where the renderers need to learn of the hover change but no move
// is to be processed.
void ChartBase::updateRendererHover(ChartMouseEvent& event) {
    for (const auto& container : windowContainers) {
        container->trackMouseInRenderers(event);
    }
    updateCursor(nullptr);
    updateTooltip(&event);
}

void ChartBase::frameChanged() {
    // A widget without area is not laid out, so the panes keep their last layout until there is
    // room again.
    if (width() > 0 && height() > 0) {
        layoutContainers();
    }
    if (emptyView) {
        emptyView->setGeometry(rect());
    }
    // The panes may have shifted under a resting pointer, for which Qt need not send a move. The
    // position is read afresh, held at the left edge as in makeMouseEvent, and handled like a
    // move.
    if (isVisible()) {
        QPointF position = pointerPosition();
        position.setX(std::max(0.0, position.x()));
        cursorPosition = position;
        ChartMouseEvent event = syntheticEvent();
        handleMouseMove(event);
    }
}

void ChartBase::layoutContainers() {
    for (const auto& container : windowContainers) {
        container->layoutWindows();
    }
}

void ChartBase::refresh(bool, bool) {}

// No menu of its own: rightUp then shows none unless a container fills one.
std::unique_ptr<QMenu> ChartBase::contextMenu() { return nullptr; }

bool ChartBase::handleMouseDown(ChartMouseEvent& event) {
    for (const auto& container : windowContainers) {
        if (container->processMouseDown(event)) {
            // The cursor is asked with the event itself, which carries the button; a synthetic one
            // would not. When no container takes the press, the cursor stays as it was.
            newCursor = cursorFor(event);
            applyCursor();
            return true;
        }
    }
    return false;
}

bool ChartBase::handleDoubleClick(ChartMouseEvent& event) {
    for (const auto& container : windowContainers) {
        if (container->processDoubleClick(event)) {
            updateCursor(nullptr);
            return true;
        }
    }
    return false;
}

bool ChartBase::handleMouseUp(ChartMouseEvent& event) {
    for (const auto& container : windowContainers) {
        if (container->processMouseUp(event)) {
            updateCursor(nullptr);
            return true;
        }
    }
    return false;
}

bool ChartBase::handleMouseMove(ChartMouseEvent& event) {
    // Enter and exit before the move; the cursor and tooltip are asked once,
    // after it, whether a renderer took the move or not: the move may change
    // what a renderer answers (a drawing hovered, a knob grabbed), and an
    // answer asked before it would be a move late.
    if (mouseIn) {
        // Every container hears of the pointer, so one that has just been left can end its hover,
        // while the move itself stops at the first taker.
        for (const auto& container : windowContainers) {
            container->trackMouseInRenderers(event);
        }
    }
    bool taken = false;
    for (const auto& container : windowContainers) {
        if (container->processMouseMove(event)) {
            taken = true;
            break;
        }
    }
    updateCursor(nullptr);
    updateTooltip(&event);
    return taken;
}

// Does not scale anything here: each container is told where the pointer is, and the gesture
// branch of event() refreshes afterwards.
bool ChartBase::handleMagnify(ChartMouseEvent& event) {
    for (const auto& container : windowContainers) {
        container->lastMouseMoveLocation = event.location;
    }
    updateCursor(nullptr);
    return false;
}

bool ChartBase::handleRightMouseDragged(ChartMouseEvent& event) {
    for (const auto& container : windowContainers) {
        if (container->processRightMouseDragged(event)) {
            newCursor = cursorFor(event);
            applyCursor();
            // Tooltips stay possible during a right drag, as mouseDown stands for the left button
            // only. handleMouseDragged needs no such call.
            updateTooltip(&event);
            return true;
        }
    }
    updateCursor(nullptr);
    updateTooltip(&event);
    return false;
}

bool ChartBase::handleMouseDragged(ChartMouseEvent& event) {
    for (const auto& container : windowContainers) {
        if (container->processMouseDragged(event)) {
            newCursor = cursorFor(event);
            applyCursor();
            return true;
        }
    }
    updateCursor(nullptr);
    return false;
}

bool ChartBase::handleScrollWheel(ChartMouseEvent& event) {
    bool handled = false;
    for (const auto& container : windowContainers) {
        if (container->processScrollWheel(event)) {
            handled = true;
            break;
        }
    }
    // The containers ask for a redraw through the event, and it is honoured even when none of them
    // claimed the wheel.
    if (event.needRedraw) {
        refresh(event.forceRedrawPriceScale, false);
    }
    return handled;
}

std::optional<QCursor> ChartBase::cursorFor(ChartMouseEvent& event) {
    for (const auto& container : windowContainers) {
        if (auto cursor = container->getCursor(event)) {
            return cursor;
        }
    }
    return std::nullopt;
}

std::optional<CustomTooltip> ChartBase::tooltipFor(ChartMouseEvent& event) {
    // The walk asks every renderer on each move and almost all answer none:
    // an answer is made into a tooltip only once one is given, and a
    // renderer that gives none (the base's) is passed by.
    std::optional<CustomTooltip> tip;
    // Returning true ends the walk, with the text and the renderer's rectangle left in tip. The
    // first renderer to answer therefore wins, and the container's own renderers are asked after
    // those of its panes.
    const auto ask = [&](ChartBaseRenderer* renderer) {
        if (renderer->givesNoTooltip()) {
            return false;
        }
        std::optional<QString> text = renderer->getTooltip(event);
        if (!text) [[likely]] {
            return false;
        }
        tip.emplace(CustomTooltip{std::move(*text), PopoverEdge::maxY, renderer->rectangle});
        return true;
    };
    for (const auto& container : windowContainers) {
        for (const auto& window : container->windows) {
            if (window->anyRenderer(ask)) {
                return tip;
            }
        }
        for (const auto& renderer : container->renderers) {
            if (renderer && ask(renderer.get())) {
                return tip;
            }
        }
    }
    return std::nullopt;
}

bool ChartBase::cancelAction(CancelActionContext) { return false; }

void ChartBase::flagsChanged(Qt::KeyboardModifiers) {}

// May lie outside the widget and be negative; callers or makeMouseEvent hold x at 0.
QPointF ChartBase::pointerPosition() const { return QPointF(mapFromGlobal(QCursor::pos())); }

void ChartBase::popUpContextMenu(std::unique_ptr<QMenu> menu, QPoint globalPosition) {
    // popup returns at once, so a unique_ptr kept here would destroy the menu while it is open.
    // Ownership passes to the menu itself, which deletes itself on closing.
    QMenu* shown = menu.release();
    shown->setAttribute(Qt::WA_DeleteOnClose, true);
    shown->popup(globalPosition);
}

bool ChartBase::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::NativeGesture: {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() != Qt::ZoomNativeGesture) {
            break;
        }
        ChartMouseEvent chartEvent = makeMouseEvent(gesture, gesture->position());
        handleMagnify(chartEvent);
        // Needed because handleMagnify itself draws nothing.
        refresh(true, false);
        return true;
    }
    case QEvent::CursorChange:
        // Also sent by applyCursor's own setCursor, which notes the shape
        // once it returns.
        appliedShape_.reset();
        break;
    // Left unaccepted, so touches are not consumed here.
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: event->ignore(); return false;
    default: break;
    }
    return QWidget::event(event);
}

void ChartBase::applicationEvent(QObject*, QEvent* event) {
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        isModifierKey(static_cast<QKeyEvent*>(event)->key())) {
        // A key event reaches the filter again for each widget it propagates
        // to; only a change is reported.
        const Qt::KeyboardModifiers modifiers = static_cast<QKeyEvent*>(event)->modifiers();
        // Pressing Shift reports the Shift flag once, however many widgets the event passes; its
        // release reports the flags without it.
        if (modifiers != lastModifiers_) {
            lastModifiers_ = modifiers;
            flagsChanged(modifiers);
        }
    }
}

void ChartBase::leftDown(QMouseEvent* event) {
    // Set before the handlers run, so that a tooltip update during the press already sees the
    // button as down.
    mouseDown = true;
    ChartMouseEvent chartEvent = makeMouseEvent(event, event->position());
    chartEvent.button = Qt::LeftButton;
    handleMouseDown(chartEvent);
    refresh(true, false);
    if (currentToolTip) {
        dropTooltip();
    }
}

// Serves a real right press and also Escape during a left drag, which passes a null event;
// position is a parameter for that reason. Clearing the drag mark starts the press afresh.
void ChartBase::rightDown(const QSinglePointEvent* event, QPointF position) {
    ChartMouseEvent chartEvent = makeMouseEvent(event, position);
    chartEvent.button = Qt::RightButton;
    rightMouseDragged = false;
    handleMouseDown(chartEvent);
    refresh(false, false);
}

void ChartBase::rightUp(QMouseEvent* event) {
    ChartMouseEvent chartEvent = makeMouseEvent(event, event->position());
    chartEvent.button = Qt::RightButton;
    // The menu opens only if no container took the release and no part of the right drag was
    // taken. Containers are asked first, and contextMenu is the fallback.
    if (!handleMouseUp(chartEvent) && !rightMouseDragged) {
        std::unique_ptr<QMenu> menu;
        for (const auto& container : windowContainers) {
            menu = container->fillContextMenu(chartEvent);
            if (menu) {
                break;
            }
        }
        if (!menu) {
            menu = contextMenu();
        }
        if (menu) {
            popUpContextMenu(std::move(menu), event->globalPosition().toPoint());
        }
    }
    refresh(false, true);
    updateCursor(nullptr);
    // Cleared last, since the choice of the menu above still reads it.
    rightMouseDragged = false;
}

void ChartBase::mousePressEvent(QMouseEvent* event) {
    // Drops a mark left by a double click whose release never arrived; otherwise the next release
    // would count as a double click.
    doubleClickPending_ = false;
    if (event->button() == Qt::LeftButton) {
        leftDown(event);
    } else if (event->button() == Qt::RightButton) {
        rightDown(event, event->position());
    }
    event->accept();
}

void ChartBase::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt's double-click event is the second press; the release after it
    // ends the double click.
    if (event->button() == Qt::LeftButton) {
        leftDown(event);
        // A left double click arrives as press, release, double click, release. The containers
        // thus get mouse down twice, mouse up once for the first release, and the double click on
        // the second release in place of a mouse up.
        doubleClickPending_ = true;
    } else if (event->button() == Qt::RightButton) {
        rightDown(event, event->position());
    }
    event->accept();
}

void ChartBase::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Cleared before updateTooltip below, which would otherwise drop the tooltip instead of
        // asking for one.
        mouseDown = false;
        ChartMouseEvent chartEvent = makeMouseEvent(event, event->position());
        chartEvent.button = Qt::LeftButton;
        if (doubleClickPending_) {
            doubleClickPending_ = false;
            handleDoubleClick(chartEvent);
        } else {
            handleMouseUp(chartEvent);
        }
        refresh(true, true);
        updateCursor(nullptr);
        updateTooltip(nullptr);
    } else if (event->button() == Qt::RightButton) {
        rightUp(event);
    }
    event->accept();
}

void ChartBase::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (blockChartEvents) {
        return;
    }
    // Qt goes on sending moves to the pressed widget after the pointer has left it; drags out
    // there are skipped. The position is rounded first: with a width of 400, x 399.4 counts as
    // inside and 399.6 as outside, while -0.4 rounds to 0 and passes.
    const auto inside = [this, event] { return rect().contains(event->position().toPoint()); };
    if (event->buttons() & Qt::LeftButton) {
        if (!inside()) {
            return;
        }
        ChartMouseEvent chartEvent = makeMouseEvent(event, event->position());
        chartEvent.button = Qt::LeftButton;
        handleMouseDragged(chartEvent);
    } else if (event->buttons() & Qt::RightButton) {
        if (!inside()) {
            return;
        }
        ChartMouseEvent chartEvent = makeMouseEvent(event, event->position());
        chartEvent.button = Qt::RightButton;
        // Only a drag that a container took counts, so a small slip of the hand that no one used
        // still opens the menu in rightUp.
        if (handleRightMouseDragged(chartEvent)) {
            rightMouseDragged = true;
        }
        if (chartEvent.needRedraw) {
            refresh(false, false);
        }
    } else {
        ChartMouseEvent chartEvent = makeMouseEvent(event, event->position());
        handleMouseMove(chartEvent);
    }
}

void ChartBase::wheelEvent(QWheelEvent* event) {
    ChartMouseEvent chartEvent = makeMouseEvent(event, event->position());
    handleScrollWheel(chartEvent);
    event->accept();
}

void ChartBase::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // Set before the hover update, because applyCursor does nothing while the pointer is out.
    mouseIn = true;
    refresh(false, false);
    ChartMouseEvent chartEvent = makeMouseEvent(event, event->position());
    updateRendererHover(chartEvent);
}

void ChartBase::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    hoverWindow.reset();
    cursorPosition = QPointF();
    hoverWindowYValue = 0;
    // Cleared before the hover update, which then leaves the widget's cursor alone.
    mouseIn = false;
    // A leave event carries no position, so the pointer is asked. Running the usual hover update
    // with it lets the renderers notice that the pointer has gone.
    ChartMouseEvent chartEvent = makeMouseEvent(nullptr, pointerPosition());
    updateRendererHover(chartEvent);
    refresh(false, false);
}

void ChartBase::keyPressEvent(QKeyEvent* event) {
    // With the left button held, Escape acts as a right press at the pointer. Every key is
    // accepted, so none travels on to the parent widget.
    if (event->key() == Qt::Key_Escape && mouseDown) {
        rightDown(nullptr, pointerPosition());
    }
    event->accept();
}

void ChartBase::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    frameChanged();
}

// Moving the widget within its parent changes the pointer's local position even if the mouse
// rests, so it is handled like a resize.
void ChartBase::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    frameChanged();
}

} // namespace quantelo

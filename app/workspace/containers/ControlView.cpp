/*
 * Lets the user choose where a waiting panel docks, by clicking one of five targets or the area
 * around them. Clicks on a target and on the bare overlay both end in gestureAction, which turns
 * the point into an edge and passes the panel in vc to the delegate. While the overlay is shown it
 * also filters the whole application's events, so that Escape or a press on a tab can drop the
 * panel. Hovering keeps two things in step: the highlighted target and the area that subview
 * fills. Each way of finishing also removes the target tracking.
 */
#include "workspace/containers/ControlView.h"

#include "foundation/locale/LanguageSwitch.h"
#include "theme/Colors.h"
#include "workspace/containers/ControlViewDelegate.h"
#include "workspace/containers/FilledView.h"
#include "workspace/containers/TabItem.h"
#include "workspace/panel/BaseViewController.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quantelo {

ControlView::Target::Target(WindowEdge edge, QWidget* parent)
    : QAbstractButton(parent), tag(static_cast<int>(edge)) {
    // The fixed size lets layoutTargets place the targets by moving them alone. Without focus, a
    // click on a target leaves the keyboard where it was.
    setFixedSize(targetSize, targetSize);
    setFocusPolicy(Qt::NoFocus);
}

void ControlView::Target::paintEvent(QPaintEvent* /*event*/) {
    const Colors& colors = Colors::shared();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Drawn one point inside the widget so that the outline is not clipped at its edges.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(colors.tabLabelColor(), 1));
    painter.setBrush(highlighted ? colors.activeTabBackgroundColor() : colors.notActiveTabBackgroundColor());
    painter.drawRoundedRect(box, 4, 4);
    // The side of a pane the target stands for.
    const QRectF inner = box.adjusted(7, 7, -7, -7);
    // For a target of 36 the box is 34 wide and inner is 20 by 20, so up fills the top 20 by 10.
    // Full screen keeps the whole of inner filled.
    QRectF side = inner;
    switch (edge()) {
    case WindowEdge::up: side.setHeight(inner.height() / 2); break;
    case WindowEdge::right: side.setLeft(inner.center().x()); break;
    case WindowEdge::bottom: side.setTop(inner.center().y()); break;
    case WindowEdge::left: side.setWidth(inner.width() / 2); break;
    case WindowEdge::fullScreen:
    case WindowEdge::exit: break;
    }
    const QColor ink = highlighted ? colors.tabLabelFocusColor() : colors.tabLabelColor();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ink, 1));
    painter.drawRect(inner);
    painter.fillRect(side, ink);
}

ControlView::ControlView(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Colors::shared().darkBackgroundColor());
    setPalette(palette);
    subview = new FilledView(this);
    upButton = new Target(WindowEdge::up, this);
    rightButton = new Target(WindowEdge::right, this);
    downButton = new Target(WindowEdge::bottom, this);
    leftButton = new Target(WindowEdge::left, this);
    fullscreenButton = new Target(WindowEdge::fullScreen, this);
    hintLabel = new QLabel(this);
    hintLabel->setObjectName(QStringLiteral("ControlView_hint"));
    hintLabel->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    hintLabel->setWordWrap(true);
    hintLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (Target* target : targets()) {
        // The target's own centre is sent through the same hit test as a click on the overlay, so
        // both kinds of click share one path. A target's geometry is in the overlay's coordinates,
        // as edgeAt expects.
        QObject::connect(target, &QAbstractButton::clicked, this,
                         [this, target] { gestureAction(target->geometry().center()); });
    }
    layoutTargets();
}

ControlView::~ControlView() = default;

std::array<ControlView::Target*, 5> ControlView::targets() const {
    return {upButton, rightButton, downButton, leftButton, fullscreenButton};
}

WindowEdge ControlView::edgeAt(const QPoint& point) const {
    // Disabled targets are passed over, so a point on one gives exit just like a point beside the
    // cross. The range test keeps a tag that is no docking edge from being cast to one.
    for (const Target* target : targets()) {
        if (target->isEnabled() && target->geometry().contains(point)) {
            return target->tag >= 0 && target->tag < static_cast<int>(WindowEdge::exit) ? target->edge()
                                                                                        : WindowEdge::exit;
        }
    }
    return WindowEdge::exit;
}

// No target is built with exit, so passing exit matches none and switches every highlight off;
// clearHighlights relies on this. Only targets whose state changes are repainted.
ControlView::Target* ControlView::highlightEdge(WindowEdge edge) {
    Target* found = nullptr;
    for (Target* target : targets()) {
        const bool on = target->edge() == edge;
        if (target->highlighted != on) {
            target->highlighted = on;
            target->update();
        }
        if (on) {
            found = target;
        }
    }
    return found;
}

void ControlView::clearHighlights() { highlightEdge(WindowEdge::exit); }

void ControlView::installTargetTracking() {
    // Starting from an empty list keeps each target in it once, however often tracking is
    // installed.
    removeTargetTracking();
    for (Target* target : targets()) {
        // Makes Qt send hover events to the target, which the filter handles like enter and leave.
        target->setAttribute(Qt::WA_Hover, true);
        target->installEventFilter(this);
        trackingsAreas.emplace_back(target);
    }
}

void ControlView::removeTargetTracking() {
    for (const QPointer<QWidget>& area : trackingsAreas) {
        // The entry turns null by itself when its widget is destroyed.
        if (area) {
            area->removeEventFilter(this);
        }
    }
    trackingsAreas.clear();
}

void ControlView::showEvent(QShowEvent* event) {
    // The words and colours of the language and theme in force when it shows.
    hintLabel->setText(QString::fromStdString(localized("workspace.dockOverlay.hint")));
    const Colors& colors = Colors::shared();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors.darkBackgroundColor());
    setPalette(palette);
    QPalette hint = hintLabel->palette();
    hint.setColor(QPalette::WindowText, colors.textFieldTextColor());
    hintLabel->setPalette(hint);
    QWidget::showEvent(event);
    // Filtering on the application brings in keys and presses meant for any widget, not just the
    // overlay's children. A tracked target's events can therefore reach eventFilter twice, once
    // from here and once from the target's own filter, so handling one must give the same result
    // when repeated.
    QCoreApplication::instance()->installEventFilter(this);
}

void ControlView::hideEvent(QHideEvent* event) {
    // Ends the application-wide filtering, so a hidden overlay doesn't look at every event.
    QCoreApplication::instance()->removeEventFilter(this);
    QWidget::hideEvent(event);
}

void ControlView::cancelPlacement() {
    // The panel is destroyed before the delegate is told, so nothing is left to place if the
    // overlay is clicked again.
    vc.reset();
    removeTargetTracking();
    if (delegate != nullptr) {
        delegate->dockingDidFinish();
    } else {
        hide();
    }
}

bool ControlView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        isVisible()) {
        // Escape: no panel is placed and the overlay goes. The key goes on,
        // so a carried preview hears it too.
        cancelPlacement();
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress && vc && isVisible() && watched->isWidgetType()) {
        // A press on a tab (of any container) gives up the chosen panel; the
        // press goes on and selects the tab.
        for (auto* widget = static_cast<QWidget*>(watched); widget != nullptr;
             widget = widget->parentWidget()) {
            // The press may land on a child of a tab, such as a label, so the search climbs from
            // the pressed widget through its parents and stops at the window. A press on the
            // overlay itself finds no tab, and its release can still place the panel.
            if (dynamic_cast<TabItem*>(widget) != nullptr) {
                cancelPlacement();
                break;
            }
            if (widget->isWindow()) {
                break;
            }
        }
        return false;
    }
    auto* target = dynamic_cast<Target*>(watched);
    if (target != nullptr) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::HoverEnter) {
            // An edge that cannot be docked at gets neither a highlight nor a filled preview.
            if (!target->isEnabled()) {
                return QWidget::eventFilter(watched, event);
            }
            highlightEdge(target->edge());
            subview->type = target->edge();
            subview->update();
        } else if (event->type() == QEvent::Leave || event->type() == QEvent::HoverLeave) {
            clearHighlights();
            subview->type = WindowEdge::exit;
            subview->update();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ControlView::placePanel(std::unique_ptr<BaseViewController> panel, WindowEdge edge) {
    // The panel is owned by this call, so without a delegate it is destroyed on return.
    if (delegate != nullptr) {
        // A panel that could not be placed goes with the hand-back.
        delegate->dockPanel(std::move(panel), edge);
        // The return value of dockPanel is not kept, so a panel handed back is already destroyed
        // when the delegate hears that docking finished.
        delegate->dockingDidFinish();
    }
    removeTargetTracking();
}

void ControlView::gestureAction(const QPoint& point) {
    const WindowEdge edge = edgeAt(point);
    if (vc) {
        // The move empties vc before the delegate runs, so the same panel cannot be placed twice.
        // A click beside the targets also comes through here, with exit as the edge, and the
        // delegate decides what that means.
        placePanel(std::move(vc), edge);
    } else if (delegate != nullptr) {
        // Nothing to place: a click lets the overlay go.
        delegate->dockingDidFinish();
        removeTargetTracking();
    }
}

void ControlView::mousePressEvent(QMouseEvent* event) {
    // Taken, so that the release of a click comes here too.
    event->accept();
}

void ControlView::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // Releasing outside the overlay after a press on it places nothing and leaves the panel
    // waiting.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        gestureAction(event->position().toPoint());
    }
}

void ControlView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutTargets();
}

// The two directions are judged apart: an overlay of 400 by 399 offers left and right but not up
// and down. Full screen is not touched here and stays enabled.
void ControlView::updateButtonsAvailability() {
    // A pane narrower than this cannot be split left or right, a lower one
    // not up or down.
    leftButton->setEnabled(width() >= minimumSplitSide);
    rightButton->setEnabled(width() >= minimumSplitSide);
    upButton->setEnabled(height() >= minimumSplitSide);
    downButton->setEnabled(height() >= minimumSplitSide);
}

void ControlView::layoutTargets() {
    // The constructor calls this too, so the targets have their state before the first resize.
    updateButtonsAvailability();
    subview->setGeometry(rect());
    // Keeps the filled area behind the targets, which would otherwise be painted over.
    subview->lower();
    const QPoint centre = rect().center();
    // Neighbouring centres lie 36 + 6 = 42 apart; dx and dy count such steps from the centre.
    const int step = targetSize + targetSpacing;
    const auto place = [&](Target* target, int dx, int dy) {
        target->move(centre.x() - targetSize / 2 + dx * step, centre.y() - targetSize / 2 + dy * step);
    };
    place(upButton, 0, -1);
    place(rightButton, 1, 0);
    place(downButton, 0, 1);
    place(leftButton, -1, 0);
    place(fullscreenButton, 0, 0);
    // The hint sits above the cross, or at the top when the pane is low.
    const int margin = 12;
    const int hintHeight = 2 * hintLabel->fontMetrics().lineSpacing() + 4;
    const int crossTop = centre.y() - targetSize / 2 - step;
    // In a pane 600 high the centre is at 299 and the cross starts at 239, so the hint ends at
    // 227. In one 200 high the cross starts at 39; with a hint height of 36 the second value wins,
    // 48 against 27, and the hint starts at the margin of 12, overlapping the cross.
    const int hintBottom = std::max(crossTop - margin, margin + hintHeight);
    // A pane narrower than both margins gives a width of 0, not a negative one.
    hintLabel->setGeometry(margin, hintBottom - hintHeight, std::max(0, width() - 2 * margin), hintHeight);
    hintLabel->raise();
}

} // namespace quantelo

#include "platform/WindowPlacement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace quantelo {

namespace {

QRect titleBar(const QRect& frame) {
    return QRect(frame.left(), frame.top(), frame.width(),
                 std::min(frame.height(), WindowPlacement::kTitleBarHeight));
}

// A title bar counts as on a screen when its top edge is inside the screen
// and enough of it to grab is visible there.
bool titleBarOn(const QRect& frame, const QRect& screen) {
    const QRect shown = titleBar(frame).intersected(screen);
    return frame.top() >= screen.top() &&
           frame.top() <= screen.bottom() - WindowPlacement::kTitleBarHeight / 2 &&
           shown.width() >= std::min(frame.width(), 64);
}

long long overlap(const QRect& a, const QRect& b) {
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : static_cast<long long>(both.width()) * both.height();
}

// The screen the frame overlaps most, the first when it overlaps none.
const QRect& screenOf(const QRect& frame, const QList<QRect>& screens) {
    const QRect* target = &screens.front();
    long long best = 0;
    for (const QRect& screen : screens) {
        if (const long long area = overlap(frame, screen); area > best) {
            best = area;
            target = &screen;
        }
    }
    return *target;
}

} // namespace

QRect WindowPlacement::keptOnScreens(const QRect& frame, const QList<QRect>& screens) {
    if (screens.isEmpty() || frame.isEmpty()) {
        return frame;
    }
    for (const QRect& screen : screens) {
        if (titleBarOn(frame, screen)) {
            return frame;
        }
    }
    const QRect& target = screenOf(frame, screens);
    QRect moved = frame;
    moved.moveLeft(
        std::clamp(frame.left(), target.left(), std::max(target.left(), target.right() - frame.width() + 1)));
    moved.moveTop(
        std::clamp(frame.top(), target.top(), std::max(target.top(), target.bottom() - frame.height() + 1)));
    return moved;
}

namespace {

QRect fittedInto(const QRect& frame, const QRect& area) {
    QRect fitted(frame.topLeft(), frame.size().boundedTo(area.size()));
    fitted.moveLeft(std::clamp(fitted.left(), area.left(), area.right() - fitted.width() + 1));
    fitted.moveTop(std::clamp(fitted.top(), area.top(), area.bottom() - fitted.height() + 1));
    return fitted;
}

} // namespace

QRect WindowPlacement::outerFrame(const QRect& content) {
    return content.adjusted(-kFrameBorder, -kTitleBarHeight, kFrameBorder, kFrameBorder);
}

QRect WindowPlacement::contentOf(const QRect& outer) {
    return outer.adjusted(kFrameBorder, kTitleBarHeight, -kFrameBorder, -kFrameBorder);
}

QRect WindowPlacement::fittedOnScreens(const QRect& frame, const QList<QRect>& screens) {
    if (screens.isEmpty() || frame.isEmpty()) {
        return frame;
    }
    return fittedInto(frame, screenOf(frame, screens));
}

QRect WindowPlacement::cascaded(const QRect& first, const QList<QRect>& open, const QList<QRect>& screens) {
    if (screens.isEmpty() || first.isEmpty()) {
        return first;
    }
    const QRect& area = screenOf(first, screens);
    const QRect start = fittedInto(first, area);
    // A corner is taken by an open window's corner within half a step of it.
    const auto cornerTaken = [&open](const QRect& candidate) {
        return std::any_of(open.begin(), open.end(), [&candidate](const QRect& window) {
            return (window.topLeft() - candidate.topLeft()).manhattanLength() < kCascadeStep / 2 + 1;
        });
    };
    // Better still, no open window's title bar lies across it: one that grew
    // wider and moved to stay on the screen left the place the cascade gave
    // it, and a window a step below the last stays a step below it.
    const auto rowTaken = [&open, &cornerTaken](const QRect& candidate) {
        return cornerTaken(candidate) ||
               std::any_of(open.begin(), open.end(), [&candidate](const QRect& window) {
                   return std::abs(window.top() - candidate.top()) <= kCascadeStep / 2 &&
                          candidate.left() >= window.left() && candidate.left() <= window.right();
               });
    };
    // A screen's worth of places at most: past them the frame stays where it got.
    const auto walk = [&area, &start](const auto& taken) {
        QRect frame = start;
        int rounds = 0;
        for (int tries = 0; tries < 256 && taken(frame); ++tries) {
            QRect next = frame.translated(kCascadeStep, kCascadeStep);
            if (!area.contains(next)) {
                ++rounds;
                next.moveTopLeft(area.topLeft() + QPoint(rounds * kCascadeStep, 0));
                if (!area.contains(next)) {
                    rounds = 0;
                    next.moveTopLeft(area.topLeft());
                }
            }
            frame = fittedInto(next, area);
        }
        return frame;
    };
    // A screen full of title bars leaves no such place: a corner of its own then.
    const QRect clear = walk(rowTaken);
    return rowTaken(clear) ? walk(cornerTaken) : clear;
}

QRect WindowPlacement::centredOn(const QSize& size, const QRect& anchor, const QList<QRect>& screens) {
    QRect frame(QPoint(0, 0), size);
    frame.moveCenter(anchor.center());
    return keptOnScreens(frame, screens);
}

QList<QRect> WindowPlacement::availableScreens() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        areas.push_back(screen->availableGeometry());
    }
    return areas;
}

QRect WindowPlacement::pointerScreen() {
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

void WindowPlacement::centre(QWidget& window, const QWidget* parent) {
    const QWidget* owner = parent != nullptr ? parent->window() : nullptr;
    const QRect anchor =
        owner != nullptr && owner->isVisible() && owner != &window ? owner->frameGeometry() : pointerScreen();
    if (anchor.isEmpty()) {
        return;
    }
    window.ensurePolished();
    QSize size = window.size();
    if (!window.testAttribute(Qt::WA_Resized)) {
        size = window.sizeHint().expandedTo(window.minimumSize());
        if (size.isValid()) {
            window.resize(size);
        }
    }
    const QRect frame = centredOn(size, anchor, availableScreens());
    window.move(frame.topLeft());
}

void WindowPlacement::keepOnScreen(QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect kept = keptOnScreens(frame, availableScreens());
    if (kept != frame) {
        window.move(window.pos() + (kept.topLeft() - frame.topLeft()));
    }
}

void WindowPlacement::bringToFront(QWidget& window) {
    if (window.isMinimized()) {
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    }
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace quantelo

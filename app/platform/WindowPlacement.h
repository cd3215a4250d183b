#pragma once

#include <QList>
#include <QRect>

class QWidget;

namespace quantelo {

// Where top-level windows open: centred on the window they belong to, or on
// the screen that holds the pointer, and never with their title bar off every
// screen. Main thread only.
class WindowPlacement {
public:
    WindowPlacement() = delete;

    // How much of a window's top edge must lie on a screen for its title bar
    // to be grabbed.
    static constexpr int kTitleBarHeight = 32;

    // `frame` moved so its title bar lies on one of `screens` (their available
    // areas): unchanged when it already does; otherwise onto the screen it
    // overlaps most (the first without overlap), as near its place as fits,
    // its top-left corner inside the screen when it is larger.
    static QRect keptOnScreens(const QRect& frame, const QList<QRect>& screens);

    // The window system's border on a window's other three sides, at most:
    // a window placed whole on a screen leaves room for it.
    static constexpr int kFrameBorder = 4;
    // The area a window with that content takes on screen: its title bar
    // above, its border around; and the content of such an area.
    static QRect outerFrame(const QRect& content);
    static QRect contentOf(const QRect& outer);

    // The step between cascaded windows, down and to the right.
    static constexpr int kCascadeStep = 28;

    // `frame` whole on the screen it overlaps most (the first without
    // overlap): no larger than the screen's available area, moved as little
    // as brings it inside.
    static QRect fittedOnScreens(const QRect& frame, const QList<QRect>& screens);

    // A new window's frame among the `open` ones: `first` fitted on the
    // screens, moved down and to the right by kCascadeStep while an open
    // window's top-left corner lies within half a step of its own, or its
    // title bar's row (within half a step) reaches over its corner; a frame
    // that would leave its screen starts again at the screen's top-left
    // corner, a step further right each time round. Whole on the screen.
    static QRect cascaded(const QRect& first, const QList<QRect>& open, const QList<QRect>& screens);

    // `size` centred on `anchor`, then kept on `screens`.
    static QRect centredOn(const QSize& size, const QRect& anchor, const QList<QRect>& screens);

    // The available areas of the screens connected now.
    static QList<QRect> availableScreens();

    // The available area of the screen under the pointer (the primary screen's
    // when none is).
    static QRect pointerScreen();

    // Places the top-level `window` before it shows: centred on `parent` when
    // that is a visible window, otherwise on the screen holding the pointer.
    static void centre(QWidget& window, const QWidget* parent = nullptr);

    // Moves a shown or restored window back onto a screen when its title bar
    // is on none.
    static void keepOnScreen(QWidget& window);

    // Shows the top-level `window` where the user looks: back from
    // minimised, shown, raised and given the keys.
    static void bringToFront(QWidget& window);
};

} // namespace quantelo

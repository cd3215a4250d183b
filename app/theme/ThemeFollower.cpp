/*
 * Watches a view through an event filter and runs its callback when the application palette has a
 * new cache key. The follower is a child of the view, so callers need not delete it.
 */
#include "theme/ThemeFollower.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace quantelo {

namespace {

qint64 applicationPaletteKey() { return QApplication::palette().cacheKey(); }

} // namespace

ThemeFollower* ThemeFollower::follow(QWidget& view, std::function<void()> restyle) {
    return new ThemeFollower(view, std::move(restyle));
}

void ThemeFollower::keepColor(QWidget& view, QPalette::ColorRole role, ColorEntry entry) {
    const auto apply = [&view, role, entry] {
        QPalette palette = view.palette();
        palette.setColor(role, Colors::shared().color(entry));
        view.setPalette(palette);
    };
    apply();
    // The callback refers to the view without owning it; the follower that stores it goes with the
    // view.
    follow(view, apply);
}

ThemeFollower::ThemeFollower(QWidget& view, std::function<void()> restyle)
    : QObject(&view), restyle_(std::move(restyle)), seenPalette_(applicationPaletteKey()) {
    view.installEventFilter(this);
}

bool ThemeFollower::eventFilter(QObject* watched, QEvent* event) {
    // restyling_ stops a palette change made inside the callback from starting it again.
    if (event->type() == QEvent::PaletteChange && watched == parent() && !restyling_) {
        const qint64 key = applicationPaletteKey();
        if (key != seenPalette_ && restyle_) {
            // Stored first, so later events under the same application palette are ignored.
            seenPalette_ = key;
            restyling_ = true;
            restyle_();
            restyling_ = false;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quantelo

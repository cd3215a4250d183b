#pragma once

#include "theme/Colors.h"

#include <QObject>
#include <QPalette>

#include <functional>

class QWidget;

namespace quantelo {

// Keeps the colours a view sets from the theme in step with a live switch of
// the theme: `restyle` runs once the new theme's widget palette reaches the
// view (the application palette changed since the view last restyled).
// Palette changes the view makes itself, or a parent's of its own, do not
// call it again. The follower lives as long as the view. Main thread only.
class ThemeFollower : public QObject {
public:
    static ThemeFollower* follow(QWidget& view, std::function<void()> restyle);
    // The view's palette role takes the entry's colour now and again after
    // every switch of the theme.
    static void keepColor(QWidget& view, QPalette::ColorRole role, ColorEntry entry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ThemeFollower(QWidget& view, std::function<void()> restyle);

    std::function<void()> restyle_;
    qint64 seenPalette_ = 0;
    bool restyling_ = false;
};

} // namespace quantelo

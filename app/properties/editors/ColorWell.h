#pragma once

#include "controls/WeakDelegate.h"

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace quantelo {

class ColorWell;
class KXColorWell;

// Told each colour a ColorWell shows from then on (held weakly).
class ColorWellDelegate {
public:
    virtual ~ColorWellDelegate() = default;
    virtual void colorWellDidChange(ColorWell& well, const QColor& color) = 0;
};

// One colour well filling the control; every change of the well's colour,
// picked in the colour panel or set by code, goes to the delegate. Main
// thread only.
class ColorWell : public QWidget {
    Q_OBJECT
public:
    explicit ColorWell(const QRect& frame, QWidget* parent = nullptr);

    QPointer<KXColorWell> color;

    bool isEnabled() const { return isEnabled_; }
    void setIsEnabled(bool enabled);

    // `delegate` must implement ColorWellDelegate; nullptr unsets it.
    void setColorWellDelegate(QObject* delegate) { colorWellDelegate_.reset(delegate); }

private:
    bool isEnabled_ = true;
    WeakDelegate<ColorWellDelegate> colorWellDelegate_;
};

} // namespace quantelo

#pragma once

#include "controls/WeakDelegate.h"
#include "controls/buttons/KXUnlockButtonDelegate.h"

#include <QRect>
#include <QWidget>

class QLabel;

namespace quantelo {

class RoundedColoredView;

// The unlock button of the trading-password window: a rounded plate (radius
// 5, unlockButtonBackColor, unlockButtonHoverBackColor under the pointer)
// filling the view, with a label in textFieldTextColor. A click released on
// the plate, or onClick, tells the delegate; without one it does nothing.
// It holds no text of its own beyond its label. Main thread only.
class KXUnlockButton : public QWidget {
    Q_OBJECT
public:
    explicit KXUnlockButton(QWidget* parent = nullptr);

    RoundedColoredView* buttonView() const { return buttonView_; }
    QLabel* label() const { return label_; }
    // The plate's rectangle: its size centred in the bounds, whole pixels.
    QRect buttonRect() const;

    // `delegate` must implement KXUnlockButtonDelegate; nullptr unsets it.
    void setDelegate(QObject* delegate) { delegate_.reset(delegate); }

    void mouseEntered();
    void mouseExited();
    // The plate's own action.
    void onClick();

protected:
    virtual void setupView();
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    RoundedColoredView* buttonView_ = nullptr;
    QLabel* label_ = nullptr;
    WeakDelegate<KXUnlockButtonDelegate> delegate_;
    bool isInside_ = false;
};

} // namespace quantelo

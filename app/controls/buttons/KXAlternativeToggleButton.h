#pragma once

#include "controls/buttons/AlternativeButton.h"

#include <QImage>

namespace quantelo {

// The outlined see-through button with an on state of its own (the message
// log's start and stop): every press flips onState before the click goes on,
// and the image follows the state and the pointer: hoverImage or
// alternativeHoverImage under the pointer, defaultImage or alternativeImage
// away from it. The checked state of the button is not used for the images,
// and the styled button's hover handling is not called. The image setters
// only store. Main thread only.
class KXAlternativeToggleButton : public AlternativeButton {
    Q_OBJECT
public:
    explicit KXAlternativeToggleButton(QWidget* parent = nullptr);

    QImage defaultImage;
    QImage alternativeImage;
    QImage hoverImage;
    QImage alternativeHoverImage;

    bool onState() const { return onState_; }
    // Flips the state and shows the new state's hover image (the pointer is
    // over the button when it is pressed).
    virtual void toggleState();
    void mouseEntered();
    void mouseExited();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool onState_ = false;
};

} // namespace quantelo

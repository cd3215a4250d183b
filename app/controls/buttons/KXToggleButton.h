#pragma once

#include "controls/buttons/QLButton.h"

#include <QImage>
#include <QRect>

namespace quantelo {

// An image toggle button (the panel header's full-screen, on-top, attach and
// link buttons): a click flips its checked state; the image shows while off
// and the alternate image while on. Under the pointer (a rectangle inset 4 on
// every side) it shows the hover pair instead and a closeButtonBackgroundColor
// background. Each image setter stores and brings the shown pair up to date.
// No bezel, no title. Main thread only.
class KXToggleButton : public QLButton {
    Q_OBJECT
public:
    explicit KXToggleButton(QWidget* parent = nullptr);

    const QImage& defaultImage() const { return defaultImage_; }
    void setDefaultImage(const QImage& image);
    const QImage& alternativeImage() const { return alternativeImage_; }
    void setAlternativeImage(const QImage& image);
    const QImage& hoverImage() const { return hoverImage_; }
    void setHoverImage(const QImage& image);
    const QImage& alternativeHoverImage() const { return alternativeHoverImage_; }
    void setAlternativeHoverImage(const QImage& image);

    bool isInside() const { return isInside_; }
    // The part of the bounds that counts as under the pointer.
    QRect trackingRect() const { return rect().adjusted(4, 4, -4, -4); }
    // The picture a paint shows now: alternate while checked.
    const QImage& shownImage() const { return isChecked() ? alternateImage() : image(); }

    // Puts the pair for the pointer's place in force.
    virtual void updateImages();
    void mouseEntered();
    void mouseExited();

    void drawButton(QPainter& painter) override;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QImage defaultImage_;
    QImage alternativeImage_;
    QImage hoverImage_;
    QImage alternativeHoverImage_;
    bool isInside_ = false;
};

} // namespace quantelo

#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QPointer>
#include <QPropertyAnimation>

#include <optional>

class QLabel;

namespace quantelo {

// The icon-over-title button of the main window's tool bar: its own fill, an
// icon tinted in the title colour and a centred title, other colours under the
// pointer, and an optional count badge at the icon's corner that can shake when
// the count changes. Main thread only.
class ToolbarButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToolbarButton(QWidget* parent = nullptr);

    QPointer<QLabel> countLabel;
    // The icon is drawn this far above the vertical centre.
    double imageOffset = 4.0;
    QColor background = Qt::transparent;
    QColor hoveredBackground = Qt::transparent;
    QColor disabledBackground = Qt::transparent;
    QColor titleColor;
    QColor activeTitleColor;
    QColor disabledColor;
    bool isHovered = false;
    // The icon in the three tints, made at setImage.
    QImage img;
    QImage hoveredImg;
    QImage disabledImg;
    std::optional<QString> enabledTooltip;
    std::optional<QString> disabledTooltip;
    int counter = 0;

    // The icon; the tints are made from it now (later colour changes wait for
    // the next image).
    void setImage(const QImage& image);
    const QImage& image() const { return image_; }

    virtual void updateTintedImages();
    virtual void updateBadgeColor();
    // Adds the hidden badge; only with an image.
    virtual void createBadge();
    // Records the number; with an image and a badge shows it ("100+" above
    // 100, hidden at 0) at the icon's corner, shaking it when asked.
    virtual void setCounter(int value, bool shake);
    // Where the icon is drawn.
    virtual QRect imageRect(const QImage& image) const;

    // The badge's shake, while one has been asked for.
    QPropertyAnimation* shakeAnimation() const { return shake_; }

    void mouseEntered();
    void mouseExited();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setBadgeBackground(const QColor& color);
    void runShake();

    QImage image_;
    QPoint badgeOrigin_;
    QPointer<QPropertyAnimation> shake_;
};

} // namespace quantelo

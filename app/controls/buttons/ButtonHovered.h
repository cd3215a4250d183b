#pragma once

#include "controls/buttons/QLButton.h"

#include <QColor>
#include <QImage>

#include <optional>

namespace quantelo {

// How a hovered button draws: as the styled button does (simple), or as a
// filled shape with one centred image and optional side lines, no title
// (onlyImage).
enum class ButtonHoveredStyle { simple, onlyImage };

// The small image button of panel headers, widget arrows, product lists and
// alert rows: it changes its picture, background and tints while the mouse
// is over it.
//
// - Tints: while enabled and not hovered the title and image take
//   enabledTintColor, disabled disabledTintColor; hovered they take
//   hoveredTintColor (enabled) or disabledHoveredTintColor (disabled). An
//   unset colour leaves them as they are. Tinting replaces image(), so a
//   later tint starts from the tinted picture. A disabled button keeps its
//   tinted title instead of the dimmed one.
// - onlyImage: a rounded rectangle over the bounds (cornerRadius) filled with
//   backgroundColorHovered while hovered, else backgroundColor; hoveredImage
//   (hovered) or baseImage at its own size, centred and moved 1 to the right
//   with leftBorder or 1 to the left with rightBorder (not with both); a
//   line of lineWidth in lineColor along the left and/or right edge. A
//   missing image draws nothing.
// - simple: the styled button's own drawing (title and image), with clear
//   fills and outlines.
// Main thread only.
class ButtonHovered : public QLButton {
    Q_OBJECT
public:
    explicit ButtonHovered(QWidget* parent = nullptr);

    ButtonHoveredStyle buttonStyle = ButtonHoveredStyle::onlyImage;
    QImage baseImage;
    QImage hoveredImage;
    // backgroundColor (of the styled button) is clear here too.
    QColor backgroundColorHovered = Qt::transparent;
    QColor lineColor;
    std::optional<QColor> hoveredTintColor;
    std::optional<QColor> disabledHoveredTintColor;
    std::optional<QColor> enabledTintColor;
    std::optional<QColor> disabledTintColor;
    bool leftBorder = false;
    bool rightBorder = false;
    double lineWidth = 2.0;

    bool isHovered() const { return isHovered_; }
    // Takes image() as baseImage and alternateImage() as hoveredImage, as a
    // button laid out with its two pictures starts.
    void adoptImages();

    // The pointer came over the button or left it.
    void mouseEntered();
    void mouseExited();

    void applyStyle() override;
    void drawButton(QPainter& painter) override;
    // Draws one image at its own size with its top left at the point.
    virtual void drawImage(QPainter& painter, const QImage& image, const QPointF& topLeft);
    // The image an onlyImage paint shows now (null: none), and where.
    const QImage& shownImage() const { return isHovered_ ? hoveredImage : baseImage; }
    QPointF shownImageOrigin() const;

protected:
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void applyEnabledTint();
    void applyHoverTint();
    void applyTint(const std::optional<QColor>& color);

    bool isHovered_ = false;
};

} // namespace quantelo

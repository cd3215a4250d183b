/*
 * Paints a bar of equal segments and lays invisible child buttons over it that only catch clicks.
 * The click areas, highlight, dividers and titles all take their place from the width divided by
 * the segment count, so they agree up to the rounding of the click areas to whole pixels. A click
 * stores its index in selectedIndex, schedules a repaint and then tells the delegate. A resize has
 * to move the click areas, while the drawn parts are worked out again at each paint.
 */
#include "controls/buttons/QLSegmentedControl.h"

#include "controls/views/Font.h"
#include "platform/QueueAffinity.h"
#include "theme/Colors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace quantelo {
namespace {

constexpr double kCornerRadius = 3.0;

// A flat, invisible click area that follows the control's size.
class SegmentButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // Child widgets are painted over their parent, so drawing nothing here leaves the control's
    // own picture visible.
    void paintEvent(QPaintEvent* /*event*/) override {}
};

} // namespace

QLSegmentedControl::QLSegmentedControl(QWidget* parent) : QWidget(parent) {}

double QLSegmentedControl::segmentWidth() const {
    // Without segments the width is 0, which avoids a division by zero; the cast keeps fractions,
    // so 100 pixels over three segments give 33.33 each.
    return segments.empty() ? 0.0 : static_cast<double>(width()) / static_cast<double>(segments.size());
}

void QLSegmentedControl::setSegments(std::vector<QLSegment> newSegments) {
    assertOnMainThread();
    segments = std::move(newSegments);
    const double w = segmentWidth();
    for (std::size_t index = 0; index < segments.size(); ++index) {
        auto* button = new SegmentButton(this);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        // The exact product is rounded, not a rounded width added up, so the error does not grow:
        // at 100 pixels three areas start at 0, 33 and 67.
        button->setGeometry(QRectF(static_cast<double>(index) * w, 0, w, height()).toRect());
        // selectSegment reads this index back to learn which segment was clicked.
        button->setProperty("tag", static_cast<int>(index));
        const QLSegment& segment = segments[index];
        if (segment.tooltip) {
            button->setToolTip(*segment.tooltip);
        }
        if (segment.key) {
            button->setObjectName(*segment.key);
            button->setAccessibleName(segment.title);
        }
        connect(button, &QPushButton::clicked, this, [this, button] { selectSegment(button); });
        // A child added to a parent that is already on screen stays hidden until it is shown
        // explicitly.
        button->show();
        buttons_.push_back(button);
    }
}

// The click areas follow the control's size.
void QLSegmentedControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const double w = segmentWidth();
    for (std::size_t index = 0; index < buttons_.size(); ++index) {
        buttons_[index]->setGeometry(QRectF(static_cast<double>(index) * w, 0, w, height()).toRect());
    }
}

void QLSegmentedControl::selectSegment(QAbstractButton* button) {
    assertOnMainThread();
    // A button without the property would read as 0 and so select the first segment.
    selectedIndex = button->property("tag").toInt();
    update();
    // Told last, so that the delegate already finds the new selectedIndex.
    if (QLSegmentedControlDelegate* delegate = delegate_.get()) {
        delegate->segmentedControlDidSelect(*this);
    }
}

QPainterPath QLSegmentedControl::selectionShape(int index) const {
    const double w = segmentWidth();
    const QRectF r(index * w, 0, w, height());
    // arcTo wants the box of the whole circle, hence twice the radius: 6 for a radius of 3. Its
    // angles run counterclockwise from three o'clock, so 90 is the top and 180 the left.
    const double d = 2 * kCornerRadius;
    QPainterPath path;
    if (index == 0) {
        path.moveTo(r.right(), r.top());
        path.lineTo(r.left() + kCornerRadius, r.top());
        path.arcTo(QRectF(r.left(), r.top(), d, d), 90, 90);
        path.lineTo(r.left(), r.bottom() - kCornerRadius);
        path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 180, 90);
        path.lineTo(r.right(), r.bottom());
        path.closeSubpath();
    } else if (index == static_cast<int>(segments.size()) - 1) {
        path.moveTo(r.left(), r.top());
        path.lineTo(r.right() - kCornerRadius, r.top());
        // The negative sweep turns clockwise, from the top of the corner circle to its right side,
        // continuing the direction of the outline.
        path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
        path.lineTo(r.right(), r.bottom() - kCornerRadius);
        path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
        path.lineTo(r.left(), r.bottom());
        path.closeSubpath();
    } else {
        path.addRect(r);
    }
    return path;
}

std::vector<double> QLSegmentedControl::dividerPositions() const {
    std::vector<double> positions;
    const double w = segmentWidth();
    // Starting at 1 leaves out the bar's outer edges: three segments over 90 pixels give 30 and
    // 60, and one segment or none gives an empty list.
    for (std::size_t k = 1; k < segments.size(); ++k) {
        positions.push_back(static_cast<double>(k) * w);
    }
    return positions;
}

QRectF QLSegmentedControl::titleRect(int index, double textHeight) const {
    const double w = segmentWidth();
    // Centred, then lowered by 1: text 15 high in a control of 24 starts at 5.5. Text taller than
    // the control starts at 1 instead of above the top edge.
    return {index * w, std::max((height() - textHeight) / 2, 0.0) + 1, w, textHeight};
}

void QLSegmentedControl::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Colors& colors = Colors::shared();
    QPainterPath bar;
    bar.addRoundedRect(QRectF(rect()), kCornerRadius, radius);
    painter.fillPath(bar, colors.segmentedControlBackground());

    const QFont& font = Font::segmentTitle();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    for (int index = 0; index < static_cast<int>(segments.size()); ++index) {
        if (index == selectedIndex) {
            // Filled before the title is drawn, or the highlight would cover the text.
            painter.fillPath(selectionShape(index), colors.segmentedControlSelectedBackground());
        }
        const QRectF box = titleRect(index, metrics.height());
        // The theme's text on the theme's bar, chosen or not.
        painter.setPen(colors.textFieldTextColor());
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop,
                         metrics.elidedText(segments[static_cast<std::size_t>(index)].attributedString,
                                            Qt::ElideRight, box.width()));
    }
    if (segments.size() >= 2) {
        QPainterPath dividers;
        for (const double x : dividerPositions()) {
            dividers.moveTo(x, height());
            dividers.lineTo(x, 0);
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.strokePath(dividers, QPen(colors.segmentedControlDividerColor(), 1));
    }
}

} // namespace quantelo

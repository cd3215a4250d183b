#pragma once

#include "controls/WeakDelegate.h"
#include "controls/buttons/QLSegment.h"

#include <QPainterPath>
#include <QWidget>

#include <vector>

class QAbstractButton;

namespace quantelo {

class QLSegmentedControl;

// Told when the user picks a segment (also the selected one again); the
// delegate reads selectedIndex.
class QLSegmentedControlDelegate {
public:
    virtual ~QLSegmentedControlDelegate() = default;
    virtual void segmentedControlDidSelect(QLSegmentedControl& control) = 0;
};

// The terminal's segmented switch: a rounded bar of equal segments, one
// highlighted, each with a centred white title. Invisible click areas over the
// segments pick them; the control draws everything. Main thread only.
class QLSegmentedControl : public QWidget {
    Q_OBJECT
public:
    explicit QLSegmentedControl(QWidget* parent = nullptr);

    void setDelegate(QObject* delegate) { delegate_.reset(delegate); }

    std::vector<QLSegment> segments;
    int selectedIndex = 0;
    // The bar's vertical corner radius (the horizontal one is 3).
    double radius = 4.0;

    // Stores the segments and adds one click area per segment; call once.
    virtual void setSegments(std::vector<QLSegment> newSegments);
    // A click area was clicked: its segment becomes the selected one.
    virtual void selectSegment(QAbstractButton* button);

    // The click areas, left to right.
    const std::vector<QAbstractButton*>& segmentButtons() const { return buttons_; }
    // The shape the selected segment is filled with: rounded left corners for
    // the first, rounded right corners for the last, else a plain rectangle.
    QPainterPath selectionShape(int index) const;
    // The x of the dividers between the segments.
    std::vector<double> dividerPositions() const;
    // Where a title of the height goes in the segment.
    QRectF titleRect(int index, double textHeight) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double segmentWidth() const;

    std::vector<QAbstractButton*> buttons_;
    WeakDelegate<QLSegmentedControlDelegate> delegate_;
};

} // namespace quantelo

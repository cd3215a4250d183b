#pragma once

#include <QButtonGroup>
#include <QPointer>
#include <QWidget>

namespace quantelo {

// Receives the alignment the user picked in an AligmentControl.
class AligmentControlDelegate {
public:
    virtual ~AligmentControlDelegate() = default;
    virtual void setAlignmentValue(Qt::Alignment alignment) = 0;
};

// A three-way switch of text alignment: left, centre, right. Main thread.
class AligmentControl : public QWidget {
public:
    explicit AligmentControl(const QRect& frame);

    AligmentControlDelegate* delegate = nullptr;
    // The segments 0, 1 and 2, exclusive.
    QPointer<QButtonGroup> segmentControl;

    bool isEnabled() const { return enabled_; }
    void setIsEnabled(bool enabled);

    // Shows the segment of an alignment without telling the delegate.
    void selectAlignment(Qt::Alignment alignment);
    // A segment was picked: 0 left, 1 centre, 2 right, anything else left.
    void segmentButtonClicked(int segment);

private:
    bool enabled_ = true;
};

} // namespace quantelo

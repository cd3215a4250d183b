#pragma once

#include <QScrollArea>

namespace quantelo {

// The scroll area of the scrolling tab row: no scroll bar is ever seen (the
// horizontal one is an InvisibleScroller, the vertical one is off) and a
// mouse wheel turned up or down scrolls sideways, down to the right. A
// trackpad's scroll keeps its own direction. Main thread only.
class UnderlinedScrollView : public QScrollArea {
    Q_OBJECT
public:
    explicit UnderlinedScrollView(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace quantelo

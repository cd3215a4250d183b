#pragma once

#include <QScrollBar>

namespace quantelo {

// A scroll bar that takes no room and is never seen: its thickness is 0 (a
// scroll area lays its viewport over the whole area) and it paints nothing,
// while it still scrolls with the wheel and the keys.
class InvisibleScroller : public QScrollBar {
    Q_OBJECT
public:
    explicit InvisibleScroller(Qt::Orientation orientation, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quantelo

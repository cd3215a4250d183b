#pragma once

#include "workspace/containers/WindowEdge.h"

#include <QWidget>

namespace quantelo {

// The area a panel would take when docked at `type`: the half of the pane on
// that side, the whole pane for fullScreen, nothing for exit. It ignores the
// mouse. Main thread only.
class FilledView : public QWidget {
public:
    explicit FilledView(QWidget* parent = nullptr);

    WindowEdge type = WindowEdge::exit;

    // The filled rectangle for the type inside the view's bounds.
    QRect filledRect() const;
    // The one-point line along the inner edge of that area, where the pane
    // would be split; none for fullScreen and exit.
    QRect lineRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quantelo

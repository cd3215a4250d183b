#pragma once

#include <QTableView>

namespace quantelo {

// A table in which a click on empty space below the rows selects the row
// clicked last again (the second row before any click). When that row does
// not exist the click selects nothing. Main thread only.
class FocusedTableView : public QTableView {
    Q_OBJECT
public:
    explicit FocusedTableView(QWidget* parent = nullptr);

    int previousClickedRow = 1;

    // A press at a point of the viewport.
    void pressAt(QPoint viewportPoint);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void restorePreviousRow();

    bool restorePending_ = false;
};

} // namespace quantelo

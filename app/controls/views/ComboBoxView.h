#pragma once

#include "controls/views/ColoredView.h"

#include <QColor>
#include <QPointer>
#include <QStringList>

#include <functional>

class QScrollArea;
class QTableWidget;

namespace quantelo {

// A small drop-down list of text rows placed just under a control (a table
// cell): at most maxRows rows show, in alternating colours; the index of a
// row the user picks goes to the callback. The caller adds it to the view the
// anchor is given in. The colours are those of the theme at creation. Main
// thread only.
class ComboBoxView : public ColoredView {
    Q_OBJECT
public:
    // The anchor is in the coordinates of the view that will hold the list.
    ComboBoxView(QStringList rows, int maxRows, std::function<void(int)> callBack, const QRectF& anchor,
                 QWidget* parent = nullptr);

    QPointer<QTableWidget> tableView;
    QColor colorCell1;
    QColor colorCell2;
    double heightOfRow = 22.0;
    QStringList rows;
    int maxRows = 0;
    std::function<void(int)> callBack;

    // The frame for an anchor: 7 to its left, 3 under its bottom, 15 wider,
    // maxRows rows high.
    static QRectF frameFor(const QRectF& anchor, int visibleRows, double rowHeight);

    // The table asks whether the row may be selected: the callback hears of
    // it, and the answer is yes.
    bool shouldSelectRow(int row);
};

} // namespace quantelo

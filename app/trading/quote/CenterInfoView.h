#pragma once

#include <QWidget>

class QLabel;

namespace quantelo {

// One information line of a market operation dialog: a caption and a value
// that meet in the middle of the line (the caption right-aligned in 12
// points, the value left-aligned in 11), both cut at the tail. Usually 100
// by 18. Main thread only.
class CenterInfoView : public QWidget {
    Q_OBJECT
public:
    explicit CenterInfoView(const QRect& frame = QRect(0, 0, 100, 18), QWidget* parent = nullptr);

    QLabel* leftLabel = nullptr;
    QLabel* rightLabel = nullptr;

private:
    void setupView(const QRect& frame);
};

} // namespace quantelo

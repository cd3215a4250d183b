#pragma once

#include <QScrollArea>

class QResizeEvent;

namespace quantelo {

// Holds a panel's trade column (the chart's, the SuperDOM's) at its trailing
// edge. The column takes the height it needs and the window keeps the size
// the user gave it: where the window is lower than the column, the column
// scrolls, and the holder widens by the scroll bar so that the column keeps
// its width. The holder owns the column it holds, as a scroll area does: a
// column owned elsewhere is taken back (takeWidget) before the holder goes.
// Main thread only.
class TradeColumnHolder final : public QScrollArea {
public:
    explicit TradeColumnHolder(QWidget* parent = nullptr);

    // Takes the column (of a fixed width) as the widget it scrolls.
    void hold(QWidget* column);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitWidth();
};

} // namespace quantelo

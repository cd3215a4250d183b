#pragma once

#include <QScrollArea>

class QResizeEvent;

namespace quantelo {

// Holds the chart's trade column at its trailing edge. The column takes the
// height it needs and the window keeps the size the user gave it: where the
// window is lower than the column, the column scrolls, and the holder widens
// by the scroll bar so that the column keeps its width. Main thread only.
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

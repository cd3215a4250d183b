#pragma once

// The quantity-time section of the aggressor balance panel: hosts the chart
// of each checked broker's net quantity over the session and keeps the
// lines' visibility and colours in step with the checks. Main thread; the
// store is read holding the calculation's lock.

#include "platform/NotificationCenter.h"

#include <QWidget>

#include <memory>

namespace quantelo {

class AggressorCalculation;
class SimpleQtyTimeChart;

class AggressorChartViewController : public QWidget {
public:
    explicit AggressorChartViewController(std::weak_ptr<AggressorCalculation> calculation,
                                          QWidget* parent = nullptr);

    SimpleQtyTimeChart* simpleChart() const { return simpleChart_; }
    // A checked broker with a colour: its line shows in it. Unchecked: its
    // line hides and loses its colour. Checked without a colour, or a line
    // of no broker: left as it is. Then the chart updates on its next tick.
    void updateLines();
    void applyBackgroundColor();

private:
    const std::weak_ptr<AggressorCalculation> calculation_;
    SimpleQtyTimeChart* simpleChart_ = nullptr;
    ObserverRegistration themeObserver_;
};

} // namespace quantelo

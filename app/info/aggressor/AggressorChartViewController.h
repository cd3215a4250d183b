#pragma once

// The quantity-time section of the aggressor balance panel: one line per
// checked broker, its net quantity over the session, in the broker's
// colour. This form keeps the lines' visibility and colours in step with
// the checks and shows "chart.noAvailableData" while no checked line has a
// point. Main thread only; the store is read holding the calculation's lock.

#include "platform/NotificationCenter.h"

#include <QWidget>

#include <memory>

class QLabel;

namespace quantelo {

class AggressorCalculation;

class AggressorChartViewController : public QWidget {
public:
    explicit AggressorChartViewController(std::weak_ptr<AggressorCalculation> calculation,
                                          QWidget* parent = nullptr);

    QLabel* emptyLabel() const { return emptyLabel_; }
    // The lines of the checked brokers visible in their colours, the others hidden.
    void updateLines();
    // How many lines are shown now.
    int visibleLines() const { return visibleLines_; }
    void applyBackgroundColor();

private:
    const std::weak_ptr<AggressorCalculation> calculation_;
    QLabel* emptyLabel_ = nullptr;
    int visibleLines_ = 0;
    ObserverRegistration themeObserver_;
};

} // namespace quantelo

/*
 * Hosts the quantity-time chart and carries the brokers' check state and colours over to its
 * lines. The calculation is held weakly, so updateLines first pins it, then takes its lock to
 * match brokers with lines by id. Theme changes arrive through the observer and only repaint the
 * background.
 */
#include "info/aggressor/AggressorChartViewController.h"

#include "info/aggressor/AggressorCalculation.h"
#include "info/aggressor/SimpleQtyTimeChart.h"
#include "info/aggressor/SimpleQtyTimeStore.h"
#include "theme/Colors.h"
#include "theme/KXColor.h"
#include "theme/ThemeNotification.h"

#include <QVBoxLayout>

#include <utility>

namespace quantelo {

AggressorChartViewController::AggressorChartViewController(std::weak_ptr<AggressorCalculation> calculation,
                                                           QWidget* parent)
    : QWidget(parent), calculation_(std::move(calculation)) {
    setObjectName(QStringLiteral("AggressorChartViewController"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    simpleChart_ = new SimpleQtyTimeChart(calculation_, this);
    layout->addWidget(simpleChart_);
    simpleChart_->needUpdate = true;
    themeObserver_ = observeColorTheme([this](const Notification&) { applyBackgroundColor(); });
}

void AggressorChartViewController::applyBackgroundColor() {
    simpleChart_->applyBackgroundColor(KXColor(Colors::shared().color(ColorEntry::chart_BackgroundColor)));
    simpleChart_->update();
}

void AggressorChartViewController::updateLines() {
    if (const std::shared_ptr<AggressorCalculation> calculation = calculation_.lock()) {
        // Held for the whole loop, since history and live trades change both the broker map and
        // the line store on other threads.
        RecursiveMutexLock lock(calculation->lockObject);
        SimpleQtyTimeStore& store = calculation->chart();
        for (const auto& [id, object] : calculation->aggressorObjects) {
            const auto line = store.dataStore.find(id);
            // A broker can be counted without a line, for instance when its trades were too old
            // for processTrade to chart.
            if (line == store.dataStore.end()) {
                continue;
            }
            if (!object->isChecked) {
                line->second->isVisible = false;
                line->second->color = QColor(Qt::transparent);
            } else if (object->color) {
                line->second->isVisible = true;
                line->second->color = object->color;
            }
        }
    }
    // Raised even when the calculation is gone.
    simpleChart_->needUpdate = true;
}

} // namespace quantelo

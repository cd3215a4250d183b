#include "info/aggressor/AggressorChartViewController.h"

#include "foundation/locale/LanguageSwitch.h"
#include "info/aggressor/AggressorCalculation.h"
#include "info/aggressor/SimpleQtyTimeChart.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"

#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace quantelo {

AggressorChartViewController::AggressorChartViewController(std::weak_ptr<AggressorCalculation> calculation,
                                                           QWidget* parent)
    : QWidget(parent), calculation_(std::move(calculation)) {
    setObjectName(QStringLiteral("AggressorChartViewController"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    emptyLabel_ = new QLabel(QString::fromStdString(localized("chart.noAvailableData")), this);
    emptyLabel_->setObjectName(QStringLiteral("AggressorChartViewController_emptyLabel_Id"));
    emptyLabel_->setAlignment(Qt::AlignCenter);
    layout->addWidget(emptyLabel_);
    applyBackgroundColor();
    themeObserver_ = observeColorTheme([this](const Notification&) { applyBackgroundColor(); });
}

void AggressorChartViewController::applyBackgroundColor() {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Colors::shared().chart_BackgroundColor());
    palette.setColor(QPalette::WindowText, Colors::shared().textFieldTextColor());
    setPalette(palette);
    emptyLabel_->setPalette(palette);
}

void AggressorChartViewController::updateLines() {
    int shown = 0;
    if (const std::shared_ptr<AggressorCalculation> calculation = calculation_.lock()) {
        RecursiveMutexLock lock(calculation->lockObject);
        for (auto& [id, line] : calculation->chart().dataStore) {
            const auto object = calculation->aggressorObjects.find(id);
            const bool checked = object != calculation->aggressorObjects.end() && object->second->isChecked;
            line->isVisible = checked;
            line->color = checked ? object->second->color : std::nullopt;
            if (checked && !line->lineData.empty()) {
                ++shown;
            }
        }
        calculation->chart().needUpdate = true;
    }
    visibleLines_ = shown;
    emptyLabel_->setVisible(shown == 0);
}

} // namespace quantelo

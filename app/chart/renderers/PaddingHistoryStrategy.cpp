#include "chart/renderers/PaddingHistoryStrategy.h"

#include "controls/views/SpinningProgressIndicator.h"
#include "theme/Colors.h"

namespace quantelo {

PaddingHistoryStrategy::PaddingHistoryStrategy(QWidget* chartView) {
    if (chartView != nullptr) {
        // The project's spinning wheel, hidden while stopped.
        progressIndicator_ = new SpinningProgressIndicator(Colors::shared().textFieldTextColor(), chartView);
        progressIndicator_->setObjectName(QStringLiteral("paddingHistoryProgress"));
        progressIndicator_->setFixedSize(20, 20);
        progressIndicator_->hide();
    }
}

PaddingHistoryStrategy::~PaddingHistoryStrategy() = default;

void PaddingHistoryStrategy::updateProgressIndicator() {
    // No load ever runs here: the indicator stays hidden.
    if (progressIndicator_) {
        progressIndicator_->hide();
    }
}

} // namespace quantelo

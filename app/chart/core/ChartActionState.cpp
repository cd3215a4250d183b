#include "chart/core/ChartActionState.h"

#include "foundation/locale/LanguageSwitch.h"

#include <QAction>

namespace quantelo {

void ChartActionState::applyTo(QAction& action) const {
    action.setVisible(visible);
    action.setEnabled(enabled);
    action.setCheckable(active || action.isCheckable());
    action.setChecked(active);
    action.setToolTip(toolTipLocKey.empty() ? QString() : QString::fromStdString(localized(toolTipLocKey)));
    if (!locKey.empty()) {
        action.setText(QString::fromStdString(localized(locKey)));
    }
}

} // namespace quantelo

/*
 * Turns a reported state into the look of a QAction, with texts localized at the moment it is
 * applied.
 */
#include "chart/core/ChartActionState.h"

#include "foundation/locale/LanguageSwitch.h"

#include <QAction>

#include <utility>

namespace quantelo {

void ChartActionState::setLocKey(std::string key) {
    // Copied before the move below, which leaves key without a dependable value.
    toolTipLocKey = key;
    locKey_ = std::move(key);
}

void ChartActionState::applyTo(QAction& action) const {
    action.setVisible(visible);
    action.setEnabled(enabled);
    // Must come before setChecked. An action once checkable stays so, and only its check is
    // cleared when inactive.
    action.setCheckable(active || action.isCheckable());
    action.setChecked(active);
    action.setToolTip(toolTipLocKey.empty() ? QString() : QString::fromStdString(localized(toolTipLocKey)));
    if (!locKey_.empty()) {
        action.setText(QString::fromStdString(localized(locKey_)));
    }
}

} // namespace quantelo

#include "chart/core/ChartContextMenuItem.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/NamedImage.h"

#include <QIcon>
#include <QPixmap>

namespace quantelo {

ChartContextMenuItem::ChartContextMenuItem(QObject* parent) : QAction(parent) {
    setCheckable(true);
    connect(this, &QAction::triggered, this, [this] {
        if (target) {
            target(*this);
        }
    });
}

ChartContextMenuItem* ChartContextMenuItem::initWithChartAction(ChartActionPtr action, QObject* parent) {
    auto* item = new ChartContextMenuItem(parent);
    item->chartAction = std::move(action);
    return item;
}

void ChartContextMenuItem::applyState(const ChartActionState& state) {
    setText(state.locKey().empty() ? QString() : QString::fromStdString(localized(state.locKey())));
    setEnabled(state.enabled);
    setVisible(state.visible);
    const QImage image =
        state.imageKey.empty() ? QImage() : namedImage(QString::fromStdString(state.imageKey));
    setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
    setChecked(state.active);
}

} // namespace quantelo

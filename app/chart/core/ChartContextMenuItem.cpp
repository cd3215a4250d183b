/*
 * Provides menu entries that run a handler when triggered and can be enabled anew each time their
 * menu opens. A click goes to target, which either the creator sets or withBlock points at a plain
 * function. Visibility joins two sources, the item's own hidden flag and the branding's forbidden
 * views, so it has to be changed through setHidden or setViewInfo and not through setVisible.
 */
#include "chart/core/ChartContextMenuItem.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/NamedImage.h"
#include "theme/branding/KXBrandingSettings.h"

#include <QIcon>
#include <QMenu>
#include <QPixmap>

#include <algorithm>
#include <utility>

namespace quantelo {

ChartContextMenuItem::ChartContextMenuItem(QObject* parent) : QAction(parent) {
    setCheckable(true);
    // The target is read at the click, so it may be set or replaced after construction. Qt flips
    // the check of a checkable action before this runs.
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
    // An empty key clears the title here, while ChartActionState::applyTo keeps the old one.
    setText(state.locKey().empty() ? QString() : QString::fromStdString(localized(state.locKey())));
    setEnabled(state.enabled);
    setHidden(!state.visible);
    const QImage image =
        state.imageKey.empty() ? QImage() : namedImage(QString::fromStdString(state.imageKey));
    setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
    setChecked(state.active);
}

ChartContextMenuItem*
ChartContextMenuItem::withBlock(const QString& title, std::function<void()> block,
                                std::function<bool(ChartContextMenuItem&)> validateBlock, QObject* parent) {
    auto* item = new ChartContextMenuItem(parent);
    item->chartAction = std::make_shared<ChartAction>(ChartActionEnum::none, QVariant(), true);
    item->setText(title);
    item->block = std::move(block);
    item->validateBlock = std::move(validateBlock);
    item->target = [](ChartContextMenuItem& self) {
        if (self.block) {
            self.block();
        }
    };
    return item;
}

bool ChartContextMenuItem::validate() {
    // Without a check of its own the item becomes enabled, whatever applyState set before.
    const bool enabled = validateBlock ? validateBlock(*this) : true;
    setEnabled(enabled);
    return enabled;
}

void ChartContextMenuItem::validateOnShow(QMenu& menu) {
    const auto run = [menu = &menu] {
        // The actions are read on every run, so items added later are included. Other actions are
        // skipped, and submenus are not entered.
        for (QAction* action : menu->actions()) {
            if (auto* item = dynamic_cast<ChartContextMenuItem*>(action)) {
                item->validate();
            }
        }
    };
    run();
    // Each call adds another connection, so call this once for a menu; the connection ends with
    // the menu.
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, run);
}

bool ChartContextMenuItem::isForbiddenByBranding() const {
    if (!viewInfo_) {
        return false;
    }
    const auto& forbidden = KXBrandingSettings::shared().forbiddenViews;
    return std::find(forbidden.begin(), forbidden.end(), *viewInfo_) != forbidden.end();
}

void ChartContextMenuItem::setViewInfo(std::optional<ViewInfoData> info) {
    viewInfo_ = info;
    // The view can change whether branding forbids the item, so visibility is worked out again;
    // hidden_ keeps the caller's own wish.
    setVisible(!isHidden());
}

bool ChartContextMenuItem::isHidden() const { return hidden_ || isForbiddenByBranding(); }

void ChartContextMenuItem::setHidden(bool hidden) {
    hidden_ = hidden;
    // setHidden(false) on a forbidden item leaves it invisible.
    setVisible(!isHidden());
}

} // namespace quantelo

#include "workspace/containers/BaseWindowController.h"

#include "platform/QueueAffinity.h"
#include "theme/Colors.h"
#include "workspace/containers/TabItem.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/panel/PanelRegistry.h"

#include <QPalette>
#include <QPointer>
#include <QWidget>

namespace quantelo {

void BaseWindowController::applyWindowAppearance(QWidget& window) {
    assertOnMainThread();
    const QColor& background = Colors::shared().windowsBackground();
    if (!background.isValid()) {
        return;
    }
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, background);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
}

BaseViewController*
BaseWindowController::openPanel(const PanelRegistry& registry, std::string_view className,
                                const std::shared_ptr<NotificationCenter>& notifications) {
    assertOnMainThread();
    if (!notifications) {
        return nullptr;
    }
    std::unique_ptr<BaseViewController> made = makePanelController(registry, className);
    if (!made) {
        made = makeModalController(registry, className);
    }
    if (!made) {
        return nullptr;
    }
    made->isNewController = true;
    QPointer<BaseViewController> panel = made.release();
    notifications->post(Notification(TabItem::shouldOpenTabInWindowNotification, panel.data()));
    if (panel && panel->parent() == nullptr && !panel->isVisible()) {
        panel->deleteLater();
        return nullptr;
    }
    return panel.data();
}

} // namespace quantelo

/*
 * Keeps one process-wide maker for the pop-up's panel and, when asked, has it build a panel and
 * posts that panel for a window of its own. With no maker set, or a maker that answers null,
 * nothing is posted.
 */
#include "workspace/main/SymbolInfoPopup.h"

#include "platform/NotificationCenter.h"
#include "workspace/main/RootWindowController.h"
#include "workspace/panel/BaseViewController.h"

#include <utility>

namespace quantelo {

namespace {

SymbolInfoPopupFactory& symbolInfoPopupFactory() {
    static SymbolInfoPopupFactory factory;
    return factory;
}

} // namespace

SymbolInfoPopupFactory setSymbolInfoPopupFactory(SymbolInfoPopupFactory factory) {
    return std::exchange(symbolInfoPopupFactory(), std::move(factory));
}

void showSymbolInfoPopup(const std::shared_ptr<const SymbolInfo>& symbol,
                         const std::optional<std::string>& detail, QWidget* sourceWindow) {
    const SymbolInfoPopupFactory& factory = symbolInfoPopupFactory();
    if (!factory) {
        return;
    }
    BaseViewController* popup = factory(symbol, detail);
    if (popup == nullptr) {
        return;
    }
    std::optional<UserInfo> info;
    // The centre travels as text, "{x, y}" in screen coordinates, under the key
    // RootWindowController names. Without a source window no such text is sent, so the new window
    // has no point to centre on.
    if (sourceWindow != nullptr) {
        const QRect frame = sourceWindow->window()->frameGeometry();
        info = UserInfo{{RootWindowController::locationInWindowKey, pointText(QRectF(frame).center())}};
    }
    popup->panelContext().notifications->post(
        Notification(RootWindowController::shouldOpenTabInWindowNotification, popup, std::move(info)));
}

} // namespace quantelo

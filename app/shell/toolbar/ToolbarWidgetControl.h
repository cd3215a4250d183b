#pragma once

// The account widget of the main toolbar: two value slots of the toolbar
// account (a header over a value each; Balance and Profit until the user
// drops other rows of the account panel on them), the account button with
// the account menu, and the alerts and notifications buttons with their
// counts. A click on the slots drops the account panel under them; a second
// click closes it. The values come from the widget's own account details
// adapter, which feeds the panel's table too. The toolbar account, asset and
// slot keys are the current workspace's. Main thread only.

#include "controls/views/WidgetElementView.h"
#include "platform/NotificationCenter.h"
#include "tables/engine/model/DualRow.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QMenu;

namespace quantelo {

struct Account;
struct AssetAccount;
struct CloseAccountResponse;
class AccountDetailsTableAdapter;
class ColoredView;
class DualRowItem;
class ToolbarButton;
class ToolbarPanel;
class ToolbarPreferences;
struct PanelContext;

class ToolbarWidgetControl : public QWidget, public DualRowDelegate, public WidgetElementViewDelegate {
    Q_OBJECT
public:
    struct Services {
        // A new panel of the class name in a window of its own.
        std::function<void(const std::string& className)> openPanel;
        // The alerts window over the main window.
        std::function<void()> showAlorts;
        // The close-account dialog with the user's last answer (none: no
        // answer stored); unset: the account menu leaves the entry out.
        std::function<void(std::shared_ptr<const CloseAccountResponse> response)> showCloseAccountDialog;
        // Whether a panel kind can be made; unset: every kind. The account
        // menu leaves out an entry whose kind is missing.
        std::function<bool(const std::string& className)> hasPanelKind;
        // The broker's tools of the Account tab (id, title), in order, and
        // what a click on one runs.
        std::function<std::vector<std::pair<std::int64_t, QString>>()> accountTabTools;
        std::function<void(std::int64_t toolID)> linkToolClicked;
    };

    // `context` outlives the widget (the run's root owns it).
    ToolbarWidgetControl(const PanelContext& context, Services services, QWidget* parent = nullptr);
    ~ToolbarWidgetControl() override;

    enum class Side { left, right };

    QPointer<ColoredView> coloredView;
    QPointer<ColoredView> widgetDivider;
    QPointer<QLabel> leftHeader;
    QPointer<QLabel> leftContent;
    QPointer<QLabel> rightHeader;
    QPointer<QLabel> rightContent;
    QPointer<ToolbarButton> accountButton;
    QPointer<ToolbarButton> alortButton;
    QPointer<ToolbarButton> notificationsButton;
    QPointer<WidgetElementView> widgetElementLeft;
    QPointer<WidgetElementView> widgetElementRight;
    QPointer<ToolbarPanel> toolbarPanel;
    std::shared_ptr<AccountDetailsTableAdapter> accountDetailsTableAdapter;
    double toolbarPanelHeight = 350.0;
    bool isHovered = false;

    const PanelContext& context() const { return context_; }
    // The current workspace's toolbar settings; none without a workspace.
    ToolbarPreferences* preferences() const;
    // The toolbar account (link, widget, trading setting) and its asset.
    std::shared_ptr<const Account> toolbarAccount() const;
    std::shared_ptr<const AssetAccount> toolbarAsset() const;

    void applyTheme();
    void updateButtonsVisibility();
    // The account menu's entries allowed now (the caller owns the menu).
    std::unique_ptr<QMenu> makeAccountMenu();
    void showAccountMenu();
    void reloadLinkedAccount();
    // A row dropped on a slot: its key becomes the slot's, shown at the next
    // refresh. A key no row has, or another view, changes nothing.
    void setWidgetKey(WidgetElementView& view, const QString& key);
    void widgetElementDropped(WidgetElementView& view, const QString& key) override {
        setWidgetKey(view, key);
    }
    // Raises an open notifications window, else opens one.
    void showNotifications();
    // The adapter's values for the account and asset, the two slots, then the
    // panel's table (whole with `fullReload`, else its visible rows). Without
    // account or asset the panel's table empties and the slots stay.
    void refreshValues(const std::shared_ptr<const Account>& account,
                       const std::shared_ptr<const AssetAccount>& asset, bool fullReload);
    // The two slots' values from the adapter's rows, in their sign's colour.
    void showValues();
    void showValue(DualRowItem* row, Side side, const std::string& key);
    void updateNotificationsCounter();
    void updateAlortsCounter();
    // The counted alerts (active ones) and unread notifications now.
    int activeAlortCount() const;
    int unreadNotificationCount() const;

    // Drops the panel under the slots, or closes it while it shows.
    void togglePanel();
    void closePanel();

    void dualRowVisibilityChanged(DualRow&) override {}

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setup();
    void openPanelOf(const char* className);
    void showCloseAccount();

    const PanelContext& context_;
    Services services_;
    std::vector<ObserverRegistration> observers_;
};

} // namespace quantelo

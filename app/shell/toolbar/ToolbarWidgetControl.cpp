#include "shell/toolbar/ToolbarWidgetControl.h"

#include "account/AccountDetailsTableAdapter.h"
#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "controls/buttons/ToolbarButton.h"
#include "controls/views/ColoredView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/LogonMessage.h"
#include "platform/NamedImage.h"
#include "platform/QueueAffinity.h"
#include "protocol/PortfolioEnums.h"
#include "session/connection/SessionNotification.h"
#include "shell/toolbar/ToolbarPanel.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/DualRowItem.h"
#include "theme/Colors.h"
#include "theme/branding/AccountDetailsInfoData.h"
#include "theme/branding/RawTextEnum.h"
#include "trading/AlortModel.h"
#include "workspace/PanelContext.h"
#include "workspace/records/ToolbarPreferences.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace quantelo {

namespace {

QString widgetText(const char* key, const char* english) {
    return QString::fromStdString(LanguageSwitch::localizedString(key, english));
}

void setTextColor(QLabel* label, const QColor& color) {
    if (label == nullptr || !color.isValid()) {
        return;
    }
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// The account menu's panel entries: title key, English text, class name.
struct AccountMenuEntry {
    const char* key;
    const char* english;
    const char* className;
};

constexpr AccountMenuEntry kReports{"toolbar.menu.reports", "Reports", "ReportViewController"};
constexpr AccountMenuEntry kChangePassword{"toolbar.menu.changePassword", "Change password",
                                           "ChangePasswordViewController"};
constexpr AccountMenuEntry kChangeTradingPassword{
    "toolbar.menu.changeTradingPassword", "Change trading password", "ChangeTradingPasswordViewController"};
constexpr AccountMenuEntry kWithdrawal{"toolbar.menu.withdrawal", "Withdrawal", "WithdrawalViewController"};
constexpr AccountMenuEntry kProducts{"toolbar.menu.products", "Products", "ProductsViewController"};

} // namespace

ToolbarWidgetControl::ToolbarWidgetControl(const PanelContext& context, Services services, QWidget* parent)
    : QWidget(parent), context_(context), services_(std::move(services)) {
    assertOnMainThread();
    setObjectName(QStringLiteral("ToolbarWidgetControl"));
    const std::shared_ptr<NotificationCenter>& center = context_.notifications;
    if (center) {
        observers_.push_back(observe(center, accountLinkChangedNotification,
                                     [this](const Notification&) { reloadLinkedAccount(); }));
        // A new or removed alert changes the count as a changed one does.
        for (const std::string& name : {StoreNotification::alortChange(), StoreNotification::alortAdd(),
                                        StoreNotification::alortRemove()}) {
            observers_.push_back(
                observe(center, name, [this](const Notification&) { updateAlortsCounter(); }));
        }
        observers_.push_back(observe(center, SessionNotification::didFinishTransfer(),
                                     [this](const Notification&) { updateButtonsVisibility(); }));
        for (const std::string& name :
             {StoreNotification::brokerMail(), StoreNotification::readNotifications()}) {
            observers_.push_back(
                observe(center, name, [this](const Notification&) { updateNotificationsCounter(); }));
        }
    }
    setup();
}

ToolbarWidgetControl::~ToolbarWidgetControl() {
    if (toolbarPanel) {
        delete toolbarPanel.data();
    }
}

void ToolbarWidgetControl::setup() {
    accountDetailsTableAdapter =
        AccountDetailsTableAdapter::initWithRowDelegate(this, this, context_.lookups);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    coloredView = new ColoredView(this);
    coloredView->setObjectName(QStringLiteral("widgetSlots"));
    coloredView->setBackgroundColor(Qt::transparent);
    coloredView->setMinimumWidth(300);
    coloredView->installEventFilter(this);
    auto* slots = new QHBoxLayout(coloredView);
    slots->setContentsMargins(0, 0, 0, 0);
    slots->setSpacing(0);
    const auto makeSlot = [this, slots](QPointer<WidgetElementView>& element, QPointer<QLabel>& header,
                                        QPointer<QLabel>& content, const char* headerName,
                                        const char* contentName) {
        element = new WidgetElementView(coloredView);
        element->setNotifications(context_.notifications);
        element->setDelegate(this);
        auto* column = new QVBoxLayout(element);
        column->setContentsMargins(12, 4, 12, 4);
        column->setSpacing(0);
        header = new QLabel(element);
        header->setObjectName(QString::fromLatin1(headerName));
        QFont small = header->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        header->setFont(small);
        content = new QLabel(element);
        content->setObjectName(QString::fromLatin1(contentName));
        QFont big = content->font();
        big.setBold(true);
        content->setFont(big);
        column->addWidget(header);
        column->addWidget(content);
        slots->addWidget(element, 1);
    };
    makeSlot(widgetElementLeft, leftHeader, leftContent, "widgetLeftHeaderAccessibilityID",
             "widgetLeftContentAccessibilityID");
    widgetDivider = new ColoredView(coloredView);
    widgetDivider->setFixedWidth(1);
    slots->addWidget(widgetDivider);
    makeSlot(widgetElementRight, rightHeader, rightContent, "widgetRightHeaderAccessibilityID",
             "widgetRightContentAccessibilityID");
    row->addWidget(coloredView);

    const Colors& colors = Colors::shared();
    const auto makeButton = [this, row, &colors](const char* key, const char* english, const char* image,
                                                 const char* name) {
        auto* button = new ToolbarButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(widgetText(key, english));
        button->hoveredBackground = colors.color(ColorEntry::toolbarButtonAccountHoveredBackground);
        button->setImage(namedImage(QString::fromLatin1(image)));
        button->setFixedSize(72, 48);
        row->addWidget(button);
        return button;
    };
    accountButton = makeButton("toolbar.account", "Account", "toolbar_account_default",
                               "widgetAccountButtonAccessibilityID");
    alortButton =
        makeButton("toolbar.alorts", "Alerts", "toolbar_alort_default", "widgetALortButtonAccessibilityID");
    notificationsButton = makeButton("toolbar.notifications", "Notifications", "toolbar_notifications",
                                     "widgetNotificationsButtonAccessibilityID");
    alortButton->createBadge();
    alortButton->setCounter(activeAlortCount(), false);
    notificationsButton->createBadge();
    notificationsButton->setCounter(unreadNotificationCount(), false);
    for (ToolbarButton* button : {accountButton.data(), alortButton.data(), notificationsButton.data()}) {
        button->activeTitleColor = colors.color(ColorEntry::toolbarButtonTextColorActive);
        button->updateTintedImages();
        button->updateBadgeColor();
    }
    // A button of the widget closes the panel the click on the widget kept.
    connect(accountButton, &QAbstractButton::clicked, this, [this] {
        closePanel();
        showAccountMenu();
    });
    connect(alortButton, &QAbstractButton::clicked, this, [this] {
        closePanel();
        if (services_.showAlorts) {
            services_.showAlorts();
        }
    });
    connect(notificationsButton, &QAbstractButton::clicked, this, [this] {
        closePanel();
        showNotifications();
    });
    updateButtonsVisibility();
    applyTheme();
}

ToolbarPreferences* ToolbarWidgetControl::preferences() const {
    if (!context_.workspaces) {
        return nullptr;
    }
    const WorkspacePtr workspace = context_.workspaces->currentWorkspace();
    return workspace ? &workspace->toolbarPreferences : nullptr;
}

std::shared_ptr<const Account> ToolbarWidgetControl::toolbarAccount() const {
    const ToolbarPreferences* toolbar = preferences();
    const std::shared_ptr<DataCache> cache = context_.lookups.dataCache();
    if (toolbar == nullptr || !cache) {
        return nullptr;
    }
    return toolbar->widgetAccount(
        {LocalAccountType::link, LocalAccountType::widget, LocalAccountType::tradingSetting}, cache.get(),
        context_.settings.get());
}

std::shared_ptr<const AssetAccount> ToolbarWidgetControl::toolbarAsset() const {
    const ToolbarPreferences* toolbar = preferences();
    const std::shared_ptr<DataCache> cache = context_.lookups.dataCache();
    if (toolbar == nullptr || !cache) {
        return nullptr;
    }
    return toolbar->selectedAsset(cache.get(), context_.settings.get());
}

void ToolbarWidgetControl::applyTheme() {
    const Colors& colors = Colors::shared();
    setTextColor(leftHeader, colors.color(ColorEntry::toolbarWidgetHeaderColor));
    setTextColor(rightHeader, colors.color(ColorEntry::toolbarWidgetHeaderColor));
    widgetDivider->setBackgroundColor(colors.color(ColorEntry::toolbarWidgetDividerColor));
    for (ToolbarButton* button : {accountButton.data(), alortButton.data(), notificationsButton.data()}) {
        button->titleColor = colors.color(ColorEntry::toolbarButtonTextColor);
        button->activeTitleColor = colors.color(ColorEntry::toolbarButtonTextColorActive);
        button->hoveredBackground = colors.color(ColorEntry::toolbarButtonAccountHoveredBackground);
        // The tints follow the image: set it again in the new colours.
        button->setImage(button->image());
        button->updateTintedImages();
        button->updateBadgeColor();
        button->update();
    }
    // The values take their sign's colour of the new theme.
    showValues();
    if (toolbarPanel) {
        toolbarPanel->applyTheme();
    }
}

void ToolbarWidgetControl::updateButtonsVisibility() {
    const std::shared_ptr<DataCache> cache = context_.lookups.dataCache();
    const std::shared_ptr<const Account> main = cache ? cache->mainUsersAccount() : nullptr;
    alortButton->setVisible(main && main->rules.allowAlorts);
    notificationsButton->setVisible(main && main->rules.allowNotifications);
    updateNotificationsCounter();
}

int ToolbarWidgetControl::activeAlortCount() const {
    const std::shared_ptr<DataCache> cache = context_.lookups.dataCache();
    if (!cache) {
        return 0;
    }
    int count = 0;
    for (const auto& entry : cache->alortsDictionary.get()) {
        if (entry.second && entry.second->status == AlortStatus::activate) {
            ++count;
        }
    }
    return count;
}

int ToolbarWidgetControl::unreadNotificationCount() const {
    const std::shared_ptr<DataCache> cache = context_.lookups.dataCache();
    return cache ? int(cache->unreadNotificationIDs.get().size()) : 0;
}

void ToolbarWidgetControl::updateNotificationsCounter() {
    const int count = unreadNotificationCount();
    if (count >= 0 && count != notificationsButton->counter) {
        notificationsButton->setCounter(count, true);
    }
}

void ToolbarWidgetControl::updateAlortsCounter() {
    const int count = activeAlortCount();
    if (count != alortButton->counter) {
        alortButton->setCounter(count, true);
    }
}

void ToolbarWidgetControl::refreshValues(const std::shared_ptr<const Account>& account,
                                         const std::shared_ptr<const AssetAccount>& asset, bool fullReload) {
    if (!account || !asset) {
        if (toolbarPanel) {
            toolbarPanel->clearTable();
        }
        return;
    }
    if (accountDetailsTableAdapter) {
        // Another account or asset binds the adapter to it (its rows made
        // for it); otherwise only the values are updated.
        const std::shared_ptr<const Account>& bound = accountDetailsTableAdapter->account;
        const std::shared_ptr<const AssetAccount>& boundAsset = accountDetailsTableAdapter->assetAccount;
        if (!bound || bound->accountID != account->accountID || !boundAsset ||
            boundAsset->assetID != asset->assetID) {
            accountDetailsTableAdapter->setAccount(account, asset);
            accountDetailsTableAdapter->rebuildRows();
        }
        accountDetailsTableAdapter->updateValues(account, asset);
    }
    showValues();
    if (toolbarPanel) {
        if (fullReload) {
            toolbarPanel->reloadTable();
        } else {
            toolbarPanel->refreshVisibleRows();
        }
    }
}

void ToolbarWidgetControl::showValues() {
    const ToolbarPreferences* toolbar = preferences();
    const auto rowOf = [this](const std::string& key) -> DualRowItem* {
        if (!accountDetailsTableAdapter) {
            return nullptr;
        }
        const auto found = accountDetailsTableAdapter->accountRowItemsDictionary.find(key);
        return found == accountDetailsTableAdapter->accountRowItemsDictionary.end() ? nullptr
                                                                                    : found->second.get();
    };
    if (toolbar != nullptr) {
        showValue(rowOf(toolbar->leftWidgetKey), Side::left, toolbar->leftWidgetKey);
        showValue(rowOf(toolbar->rightWidgetKey), Side::right, toolbar->rightWidgetKey);
    }
}

void ToolbarWidgetControl::showValue(DualRowItem* row, Side side, const std::string& key) {
    QLabel* header = side == Side::left ? leftHeader.data() : rightHeader.data();
    QLabel* content = side == Side::left ? leftContent.data() : rightContent.data();
    if (row != nullptr) {
        const DualRow& line = *row->line();
        header->setText(QString::fromStdString(line.shortName));
        const QString overview = line.overview ? QString::fromStdString(*line.overview) : QString();
        header->setToolTip(overview);
        const std::optional<std::string>& value = row->value() ? row->value()->stringValue() : std::nullopt;
        if (!value || value->empty()) {
            return;
        }
        content->setText(QString::fromStdString(*value));
        setTextColor(content, row->valueColor());
        content->setToolTip(overview);
        return;
    }
    if (const std::optional<AccountDetailsInfoData> field = fromRawValue<AccountDetailsInfoData>(key)) {
        header->setText(QString::fromStdString(localized(localizedKey(*field))));
    } else {
        header->setText(QString::fromStdString(localized(key)));
    }
    header->setToolTip(QString());
    content->setText(QStringLiteral("-"));
    content->setToolTip(QString());
}

void ToolbarWidgetControl::setWidgetKey(WidgetElementView& view, const QString& key) {
    ToolbarPreferences* toolbar = preferences();
    if (toolbar == nullptr || !accountDetailsTableAdapter ||
        !accountDetailsTableAdapter->accountRowItemsDictionary.contains(key.toStdString())) {
        return;
    }
    if (&view == widgetElementLeft.data()) {
        toolbar->leftWidgetKey = key.toStdString();
    } else if (&view == widgetElementRight.data()) {
        toolbar->rightWidgetKey = key.toStdString();
    }
}

void ToolbarWidgetControl::reloadLinkedAccount() {
    const ToolbarPreferences* toolbar = preferences();
    const std::shared_ptr<DataCache> cache = context_.lookups.dataCache();
    if (toolbar == nullptr || !cache) {
        return;
    }
    const std::shared_ptr<const Account> account =
        cache->accountsDictionary.valueForKey(toolbar->widgetAccountID).value_or(nullptr);
    refreshValues(account, toolbarAsset(), true);
}

void ToolbarWidgetControl::openPanelOf(const char* className) {
    if (services_.openPanel) {
        services_.openPanel(className);
    }
}

void ToolbarWidgetControl::showNotifications() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() &&
            window->findChild<QWidget*>(QStringLiteral("NotificationsViewController"))) {
            window->raise();
            window->activateWindow();
            return;
        }
    }
    openPanelOf("NotificationsViewController");
}

std::unique_ptr<QMenu> ToolbarWidgetControl::makeAccountMenu() {
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName(QStringLiteral("toolbarAccountMenu"));
    const std::shared_ptr<DataCache> cache = context_.lookups.dataCache();
    const std::shared_ptr<const Account> main = cache ? cache->mainUsersAccount() : nullptr;
    const std::shared_ptr<const Account> account = toolbarAccount();
    const std::shared_ptr<const UserMessage> user = cache ? cache->user.get() : nullptr;
    // A panel entry whose kind is not registered is left out rather than dead.
    const auto registered = [this](const char* className) {
        return !services_.hasPanelKind || services_.hasPanelKind(className);
    };
    const auto add = [this, &menu, &registered](const AccountMenuEntry& entry) {
        if (!registered(entry.className)) {
            return;
        }
        QAction* item = menu->addAction(widgetText(entry.key, entry.english));
        item->setObjectName(QString::fromLatin1(entry.key));
        const char* className = entry.className;
        connect(item, &QAction::triggered, this, [this, className] { openPanelOf(className); });
    };
    if (main && main->rules.allowReports) {
        add(kReports);
    }
    if (main && main->rules.allowChangePassword) {
        add(kChangePassword);
    }
    if (user && user->tradingUnlockLogic == std::int8_t(TradingUnlockLogic::oneTimePassword)) {
        add(kChangeTradingPassword);
    }
    if (account && account->rules.allowWithdrawal) {
        add(kWithdrawal);
    }
    if (account && account->rules.allowProducts) {
        add(kProducts);
    }
    if (account && account->rules.allowCloseAccount && services_.showCloseAccountDialog) {
        QAction* item = menu->addAction(widgetText("toolbar.menu.closeAccount", "Close account"));
        item->setObjectName(QStringLiteral("toolbar.menu.closeAccount"));
        connect(item, &QAction::triggered, this, [this] { showCloseAccount(); });
    }
    // The broker's Account-tab tools; equal titles each keep their entry.
    if (services_.accountTabTools) {
        for (const auto& [toolID, title] : services_.accountTabTools()) {
            QAction* item = menu->addAction(title);
            item->setObjectName(QStringLiteral("linkTool_") + QString::number(toolID));
            const std::int64_t id = toolID;
            connect(item, &QAction::triggered, this, [this, id] {
                if (services_.linkToolClicked) {
                    services_.linkToolClicked(id);
                }
            });
        }
    }
    return menu;
}

void ToolbarWidgetControl::showAccountMenu() {
    std::unique_ptr<QMenu> menu = makeAccountMenu();
    if (menu->isEmpty()) {
        return;
    }
    QMenu* shown = menu.release();
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->popup(accountButton->mapToGlobal(QPoint(0, accountButton->height())));
}

void ToolbarWidgetControl::showCloseAccount() {
    const std::shared_ptr<DataCache> cache = context_.lookups.dataCache();
    const std::shared_ptr<const Account> main = cache ? cache->mainUsersAccount() : nullptr;
    const std::int64_t userID = main ? main->userID : -1;
    std::shared_ptr<const CloseAccountResponse> response =
        cache ? cache->responceCloseAccountsDictionary.valueForKey(userID).value_or(nullptr) : nullptr;
    services_.showCloseAccountDialog(std::move(response));
}

void ToolbarWidgetControl::togglePanel() {
    if (!isHovered || window() == nullptr) {
        return;
    }
    if (toolbarPanel && toolbarPanel->isVisible()) {
        toolbarPanel->close();
        return;
    }
    if (toolbarPanel) {
        delete toolbarPanel.data();
    }
    toolbarPanel = new ToolbarPanel(*this);
    const QPoint origin = coloredView->mapToGlobal(QPoint(0, coloredView->height()));
    toolbarPanel->setGeometry(QRect(origin, QSize(coloredView->width(), int(toolbarPanelHeight))));
    toolbarPanel->showPanel();
}

void ToolbarWidgetControl::closePanel() {
    if (toolbarPanel && toolbarPanel->isVisible()) {
        toolbarPanel->close();
    }
}

void ToolbarWidgetControl::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    isHovered = true;
    coloredView->setBackgroundColor(Colors::shared().color(ColorEntry::toolbarWidgetHoveredBackground));
}

void ToolbarWidgetControl::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    isHovered = false;
    coloredView->setBackgroundColor(Qt::transparent);
}

bool ToolbarWidgetControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == coloredView.data()) {
        if (event->type() == QEvent::MouseButtonPress) {
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            togglePanel();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quantelo

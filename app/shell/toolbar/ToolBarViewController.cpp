/*
 * Builds one row of widgets and then reacts to three sources: notifications, events of its window
 * and clicks on its buttons. Notifications carry no data here; their handlers read the session
 * status, account and asset again through the context and the widget. Clicks go out through the
 * callbacks in the services, and the optional ones are tested before they are called. The
 * constructor has to create the child widgets before it registers observers or applies the theme,
 * because those handlers use the children without null checks. Width is settled separately, by
 * hiding children on each resize.
 */
#include "shell/toolbar/ToolBarViewController.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "controls/buttons/ToolbarButton.h"
#include "controls/views/ColoredView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/NamedImage.h"
#include "platform/QueueAffinity.h"
#include "session/connection/SessionNotification.h"
#include "shell/menu/MainMenuManager.h"
#include "shell/toolbar/PingConnectionView.h"
#include "shell/toolbar/ToolBarBackView.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "workspace/PanelContext.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <array>

namespace quantelo {

namespace {

// The login window's announcement that it shows.
constexpr const char* kLoginScreenOpened = "loginScreenOpened";

QString toolbarText(const char* key, const char* english) {
    return QString::fromStdString(LanguageSwitch::localizedString(key, english));
}

// The logo as the toolbar shows it: as drawn (dark ink for a light bar) in
// the light theme; in the dark theme each pixel's lightness turned over, hue
// and opacity kept, so that its ink reads light on the dark bar.
QImage themedLogo(const QImage& logo, ColorTheme theme) {
    if (logo.isNull() || theme != ColorTheme::dark) {
        return logo;
    }
    // The conversion gives 32 bits per pixel with colour not multiplied by opacity, which the QRgb
    // cast below and the lightness arithmetic both depend on. Writing through scanLine detaches
    // the copy, so the caller's image stays as it was.
    QImage turned = logo.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < turned.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(turned.scanLine(y));
        for (int x = 0; x < turned.width(); ++x) {
            const QColor pixel = QColor::fromRgba(line[x]);
            float hue = 0;
            float saturation = 0;
            float lightness = 0;
            float alpha = 0;
            pixel.getHslF(&hue, &saturation, &lightness, &alpha);
            // A lightness of 0.2 becomes 0.8, and black becomes white. A grey has no hue and is
            // reported as -1, which fromHslF accepts back, so greys need no branch of their own.
            line[x] = QColor::fromHslF(hue, saturation, 1.0F - lightness, alpha).rgba();
        }
    }
    return turned;
}

} // namespace

ToolBarViewController::ToolBarViewController(const PanelContext& context, Services services, QWidget* parent)
    : QWidget(parent), context_(context), services_(std::move(services)) {
    assertOnMainThread();
    setObjectName(QStringLiteral("ToolBarViewController"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    toolBarView = new ToolBarBackView(this);
    toolBarView->setObjectName(QStringLiteral("toolBarView"));
    // The height matches the row: 52 less the top and bottom margins of 2 leaves 48, the fixed
    // height makeButton gives its buttons.
    toolBarView->setFixedHeight(52);
    outer->addWidget(toolBarView);
    auto* row = new QHBoxLayout(toolBarView);
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(8);
    emptySpaceBeforeLogo = new QWidget(toolBarView);
    emptySpaceBeforeLogo->setFixedWidth(8);
    row->addWidget(emptySpaceBeforeLogo);
    logoImage = new QLabel(toolBarView);
    logoImage->setObjectName(QStringLiteral("toolbarLogo"));
    row->addWidget(logoImage);
    // The stretch takes up the spare width, which keeps the logo at the left and everything added
    // after it at the right. minimumSizeHint counts it as an item of the row.
    row->addStretch(1);

    widget = new ToolbarWidgetControl(context_, services_.widget, toolBarView);
    row->addWidget(widget);
    PingConnectionView::Services ping;
    ping.status = [this] { return context_.sessionStatus(); };
    ping.lastPingTime = services_.lastPingTime;
    ping.notifications = context_.notifications;
    pingView = new PingConnectionView(std::move(ping), toolBarView);
    row->addWidget(pingView);

    preferencesButton = makeButton("toolbar.preferences", "Preferences", "toolbar_settings_default",
                                   "toolbarPreferencesBtnAccessibilityID");
    helpButton = makeButton("toolbar.help", "Help", "toolbar_help_default", "toolbarHelpBtnAccessibilityID");
    // The button starts with the log-out title whatever the session's state;
    // connectionStatusChanged and loginScreenOpened set it from then on.
    loginButton =
        makeButton("toolbar.logout", "Log out", "toolbar_login_default", "toolbarLoginBtnAccessibilityID");
    row->addWidget(preferencesButton);
    row->addWidget(helpButton);
    row->addWidget(loginButton);
    preferencesButton->disabledTooltip = toolbarText("general.settings.logging.unable.error",
                                                     "Preferences cannot be changed while disconnected");
    connect(preferencesButton, &QAbstractButton::clicked, this, [this] { preferencesAction(); });
    connect(helpButton, &QAbstractButton::clicked, this, [this] { helpAction(); });
    connect(loginButton, &QAbstractButton::clicked, this, [this] { loginAction(); });

    // Without a notification centre the toolbar still works, but profits, login title and
    // Preferences no longer follow the session. The theme observer below is registered either way.
    if (const std::shared_ptr<NotificationCenter>& center = context_.notifications) {
        observers_.push_back(observe(center, SessionNotification::profitsUpdated(),
                                     [this](const Notification&) { updateProfits(false); }));
        observers_.push_back(
            observe(center, kLoginScreenOpened, [this](const Notification&) { loginScreenOpened(); }));
        observers_.push_back(observe(center, SessionNotification::connectionStatusDidChanged(),
                                     [this](const Notification&) { connectionStatusChanged(); }));
    }
    // The palette's new theme reaches the toolbar as it reaches the root view.
    observers_.push_back(observeColorTheme([this](const Notification&) { changeColorTheme(); }));
    // A first pass by hand, since the observers report only later changes. The profit pass asks
    // for a full reload here, while the notification's handler asks for a partial one.
    changeColorTheme();
    updateProfits(true);
    pingView->applyConnectionStatus();
}

ToolBarViewController::~ToolBarViewController() = default;

ToolbarButton* ToolBarViewController::makeButton(const char* key, const char* english, const char* image,
                                                 const char* name) {
    auto* button = new ToolbarButton(toolBarView);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(toolbarText(key, english));
    button->setImage(namedImage(QString::fromLatin1(image)));
    // A fixed size also sets the minimum width, and minimumSizeHint reads that 72 for the
    // Preferences and login buttons.
    button->setFixedSize(72, 48);
    return button;
}

void ToolBarViewController::changeColorTheme() {
    const Colors& colors = Colors::shared();
    for (ToolbarButton* button : {helpButton.data(), loginButton.data(), preferencesButton.data()}) {
        button->titleColor = colors.color(ColorEntry::toolbarButtonTextColor);
        button->activeTitleColor = colors.color(ColorEntry::toolbarButtonTextColorActive);
        button->hoveredBackground = colors.color(ColorEntry::toolbarButtonAccountHoveredBackground);
        // The disabled title is the normal title colour at half opacity, so it needs no palette
        // entry of its own.
        QColor disabled = colors.color(ColorEntry::toolbarButtonTextColor);
        disabled.setAlphaF(0.5);
        button->disabledColor = disabled;
        button->setImage(button->image());
        button->updateTintedImages();
        button->updateBadgeColor();
        button->update();
    }
    toolBarView->setBackgroundColor(colors.color(ColorEntry::toolBarBackgroundColor));
    pingView->view->setBackgroundColor(colors.color(ColorEntry::toolBarPingConnectionViewBackgroundColor));
    QPalette palette = pingView->pingStatus->palette();
    palette.setColor(QPalette::WindowText, colors.color(ColorEntry::textFieldTextColor));
    pingView->pingStatus->setPalette(palette);
    // The connection's status text takes the new theme's colour of its state.
    pingView->applyConnectionStatus();
    // The logo is made anew from the named image on each theme change, not from the pixmap on
    // show, so repeated switches neither invert it twice nor add scaling loss. Scaling keeps the
    // proportions: 200 by 56 becomes 100 by 28. A null image clears the label.
    const QImage logo = themedLogo(namedImage(QStringLiteral("loginLogoDark")), currentColorTheme());
    logoImage->setPixmap(
        logo.isNull() ? QPixmap() : QPixmap::fromImage(logo.scaledToHeight(28, Qt::SmoothTransformation)));
    widget->applyTheme();
}

void ToolBarViewController::loginScreenOpened() {
    loginButton->setText(toolbarText("toolbar.login", "Log in"));
}

void ToolBarViewController::connectionStatusChanged() {
    // Only ready and empty change the title. In any other status the button keeps the title it
    // had, so it does not flicker while a connection is being made.
    const SessionStatus status = context_.sessionStatus();
    if (status == SessionStatus::ready) {
        loginButton->setText(toolbarText("toolbar.logout", "Log out"));
    } else if (status == SessionStatus::empty) {
        loginButton->setText(toolbarText("toolbar.login", "Log in"));
    }
    const std::shared_ptr<DataCache> cache = context_.lookups.dataCache();
    const std::shared_ptr<const Account> main = cache ? cache->mainUsersAccount() : nullptr;
    // Without a main account, or without this rule on it, the button and the menu item keep their
    // present state. With the rule, both move together: ready enables the button and shows the
    // item, any other status disables the one and hides the other.
    if (main && main->rules.allowChangesLogging) {
        const bool ready = status == SessionStatus::ready;
        preferencesButton->setEnabled(ready);
        if (services_.setPreferencesItemHidden) {
            services_.setPreferencesItemHidden(!ready);
        }
    }
}

void ToolBarViewController::updateProfits(bool fullReload) {
    // Account and asset are looked up on each pass, so a change of workspace or selection is
    // picked up without the toolbar storing either.
    widget->refreshValues(widget->toolbarAccount(), widget->toolbarAsset(), fullReload);
}

QSize ToolBarViewController::minimumSizeHint() const {
    // Adds up the width by hand, because the row's own minimum still includes the widgets that
    // fitToWidth may hide. With the spacer shown it is 16 of margins, 8 + 72 + 72 of widgets and
    // five spacings of 8, so 208 plus the widget's buttons; with the spacer hidden it is 192 plus
    // those buttons.
    const QLayout* row = toolBarView->layout();
    const QMargins margins = row->contentsMargins();
    const int spacing = std::max(0, row->spacing());
    int width = margins.left() + margins.right();
    int items = 1; // the stretch before the widget
    for (const QWidget* kept : {emptySpaceBeforeLogo.data(), static_cast<QWidget*>(preferencesButton.data()),
                                static_cast<QWidget*>(loginButton.data())}) {
        // isHidden is true only for a widget hidden explicitly, so the sum is also right before
        // the window is first shown, when isVisible would be false for all of them.
        if (kept != nullptr && !kept->isHidden()) {
            width += kept->minimumWidth() > 0 ? kept->minimumWidth() : kept->minimumSizeHint().width();
            ++items;
        }
    }
    // The widget without its figures: its three buttons.
    for (const QWidget* button :
         {widget->accountButton.data(), widget->alortButton.data(), widget->notificationsButton.data()}) {
        if (button != nullptr && !button->isHidden()) {
            width += button->minimumWidth();
        }
    }
    ++items;
    width += spacing * items;
    return {width, QWidget::minimumSizeHint().height()};
}

void ToolBarViewController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitToWidth();
}

void ToolBarViewController::fitToWidth() {
    // The array's order is the order of dropping. All four are shown first, so that a strip that
    // has grown gets back what an earlier, narrower pass hid.
    const std::array<QWidget*, 4> dropped{logoImage.data(), pingView.data(), helpButton.data(),
                                          widget ? widget->coloredView.data() : nullptr};
    for (QWidget* each : dropped) {
        if (each != nullptr && each->isHidden()) {
            each->show();
        }
    }
    QLayout* row = toolBarView->layout();
    for (QWidget* each : dropped) {
        // Both layouts cache their sizes, and the widget's layout is nested in the row's. Without
        // invalidating the two, the minimum read next could still include a child hidden in the
        // previous turn.
        row->invalidate();
        if (widget && widget->layout()) {
            widget->layout()->invalidate();
        }
        // The test comes before the hiding, so a strip that is wide enough loses nothing, and a
        // narrow one loses only as many widgets as it takes.
        if (row->minimumSize().width() <= width()) {
            break;
        }
        if (each != nullptr) {
            each->hide();
        }
    }
}

void ToolBarViewController::windowStateChanged(Qt::WindowStates states) {
    emptySpaceBeforeLogo->setHidden(states.testFlag(Qt::WindowFullScreen));
}

void ToolBarViewController::preferencesAction() {
    if (services_.openPreferences) {
        services_.openPreferences();
    }
}

void ToolBarViewController::loginAction() {
    // A missing hasServer callback counts as not connected. With a server, any status but empty
    // takes the disconnect path, so a login still under way is ended too. If that callback is
    // missing the click does nothing; it does not fall through to logoutByUser.
    const bool connected = context_.connection.hasServer && context_.connection.hasServer() &&
                           context_.sessionStatus() != SessionStatus::empty;
    if (connected) {
        if (services_.disconnectByUser) {
            services_.disconnectByUser();
        }
    } else if (services_.logoutByUser) {
        services_.logoutByUser();
    }
}

bool ToolBarViewController::helpAction() {
    const std::optional<std::string> address = services_.helpUrl ? services_.helpUrl() : std::nullopt;
    if (!address) {
        return false;
    }
    // Trimming comes first, so blanks at the ends vanish and only inner ones are encoded: " a b "
    // becomes "a%20b".
    QString text = QString::fromStdString(*address).trimmed();
    // Blanks are percent-encoded before the address is read.
    text.replace(QLatin1Char(' '), QStringLiteral("%20"));
    return MainMenuManager::openWebAddress(text, services_.openUrl);
}

void ToolBarViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the toolbar's own window's full screen hides the spacer.
    if (QWidget* host = window(); host != watchedWindow_.data()) {
        if (watchedWindow_) {
            watchedWindow_->removeEventFilter(this);
        }
        // The window is known only once the toolbar sits in one, hence the wait for the show
        // event. The filter moves along if the toolbar is later shown in another window, and the
        // state is applied at once because a window already in full screen sends no change.
        watchedWindow_ = host;
        host->installEventFilter(this);
        windowStateChanged(host->windowState());
    }
}

bool ToolBarViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_.data() && event->type() == QEvent::WindowStateChange) {
        windowStateChanged(watchedWindow_->windowState());
    }
    // The filter only observes: the base returns false, so the window still handles its own state
    // change.
    return QWidget::eventFilter(watched, event);
}

} // namespace quantelo

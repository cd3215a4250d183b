// The main toolbar: the login button follows the session, Preferences the
// change-logging rule, Help opens only web addresses; the connection
// indicator's frames and ping text; the account widget's slots, counts and
// drops; the account menu's entries by the rules; the account panel's
// selector, assets and rows.

#include "shell/toolbar/KXToolbarItem.h"
#include "shell/toolbar/PingConnectionView.h"
#include "shell/toolbar/ToolBarBackView.h"
#include "shell/toolbar/ToolBarViewController.h"
#include "shell/toolbar/ToolbarPanel.h"
#include "shell/toolbar/ToolbarWidgetControl.h"

#include "account/AccountDetailsTableAdapter.h"
#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "controls/buttons/ToolbarButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/LogonMessage.h"
#include "platform/BundleResources.h"
#include "protocol/PortfolioEnums.h"
#include "settings/Settings.h"
#include "support/ManualMainQueue.h"
#include "support/TestApplication.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "trading/AlortModel.h"
#include "workspace/PanelContext.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// The one ID serves both the asset and its type, so asset(10, "USD") has 10 in both places.
// Amounts keep their defaults.
std::shared_ptr<AssetAccount> asset(std::int64_t assetID, const std::string& currency) {
    auto result = std::make_shared<AssetAccount>();
    result->assetID = assetID;
    auto type = std::make_shared<AssetType>(currency);
    type->assetID = assetID;
    result->assetType = type;
    return result;
}

// The first asset given becomes the current one: with assets 21, 22 and 23 it is 21. Without
// assets the current asset stays unset. Entries must not be null, and of two with the same ID the
// later one replaces the earlier in the map. Rules keep their defaults until a test sets them.
std::shared_ptr<Account> account(std::int64_t accountID, std::vector<std::shared_ptr<AssetAccount>> assets,
                                 AccountType type = AccountType::singleCCY) {
    auto result = std::make_shared<Account>();
    result->accountID = accountID;
    result->name = "ACC-" + std::to_string(accountID);
    result->accountType = type;
    result->accountVisibilityFlag = Account::kOwnAccountFlag;
    for (const auto& entry : assets) {
        result->assetAccounts[entry->assetID] = entry;
    }
    if (!assets.empty()) {
        result->currentAsset = assets.front();
    }
    return result;
}

// A data cache, a context over it with one workspace, the English strings
// and the light palette.
class ToolbarWorld : public ::testing::Test {
protected:
    ToolbarWorld() {
        // The application comes first because Qt cannot create a widget without one.
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        ColorManager::applyTheme(ColorTheme::light);
        installColorThemeReader([] { return ColorTheme::light; });
        context.lookups = SessionLookups::over(cache);
        context.settings = Settings::makeForTesting();
        workspaces->workspaces = {std::make_shared<Workspace>()};
        context.workspaces = workspaces;
        // Both callbacks read the fixture's members at the time of the call. A test therefore
        // changes the session by assigning status, but the view or toolbar learns of it only when
        // the test calls its update method.
        context.connection.status = [this] { return status; };
        context.connection.hasServer = [this] { return hasServer; };
    }
    ~ToolbarWorld() override {
        // Controls and panels local to the test body are already gone at this point, while the
        // cache and the context still live. Callbacks left in the queue must not count on the
        // former.
        mainQueue.queue().drain();
        installColorThemeReader(nullptr);
    }

    // The asset types are registered by name before the account is published under its ID. The
    // returned pointer is a const view of the same object, not a copy, so a caller that kept its
    // own pointer can still change the cached account.
    std::shared_ptr<const Account> store(std::shared_ptr<Account> stored) {
        for (const auto& entry : stored->assetAccounts) {
            if (entry.second && entry.second->assetType) {
                cache->assetTypeByNameDictionary.setValue(entry.second->assetType,
                                                          entry.second->assetType->name);
            }
        }
        cache->accountsDictionary.setValue(stored, stored->accountID);
        return stored;
    }
    // This is a live reference into the first workspace. What a test writes through it is what the
    // control reads at its next refresh, and what a control stores can be checked here.
    ToolbarPreferences& toolbar() { return workspaces->workspaces.front()->toolbarPreferences; }

    std::unique_ptr<ToolbarWidgetControl> widget(ToolbarWidgetControl::Services services = {}) {
        return std::make_unique<ToolbarWidgetControl>(context, std::move(services));
    }

    // Members are destroyed in reverse order, so the queue outlives the context, the workspaces
    // and the cache.
    test::ScopedManualMainQueue mainQueue;
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<WorkspaceManager> workspaces = std::make_shared<WorkspaceManager>();
    PanelContext context;
    SessionStatus status = SessionStatus::ready;
    bool hasServer = true;
};

using ToolbarTest = ToolbarWorld;

TEST_F(ToolbarTest, PingIndicatorFollowsTheSessionStates) {
    // NaN means that no ping is known, and the view shows it as "...". The service captures this
    // variable by reference, so assigning it later changes what the view reads.
    double ping = std::nan("");
    PingConnectionView::Services services;
    services.status = [this] { return status; };
    services.lastPingTime = [&ping] { return ping; };
    PingConnectionView view(services);
    EXPECT_EQ(view.pingStatus->text(), "...");

    struct Step {
        SessionStatus status;
        std::size_t frames;
        bool autoreverses;
        int duration;
        bool dot;
        const char* text;
    };
    // The order of the rows matters, since one view goes through them all. The connecting row
    // expects the frames and text that reconnecting left behind; placed right after ready it would
    // meet the two-frame look instead.
    const std::vector<Step> steps = {
        {SessionStatus::ready, 2, true, 700, false, "Connected"},
        {SessionStatus::reconnecting, 6, false, 2000, false, "Reconnecting"},
        // Connecting has no look of its own: the six-frame loop runs on.
        {SessionStatus::connecting, 6, false, 2000, false, "Reconnecting"},
        {SessionStatus::verificationPassword, 0, false, 2000, true, "Disconnected"},
        {SessionStatus::prepareReconnect, 6, false, 2000, false, "Reconnecting"},
        {SessionStatus::empty, 0, false, 2000, true, "Disconnected"},
    };
    for (const Step& step : steps) {
        status = step.status;
        view.applyConnectionStatus();
        EXPECT_EQ(view.frames().size(), step.frames) << int(step.status);
        EXPECT_EQ(view.showsDot(), step.dot) << int(step.status);
        EXPECT_EQ(view.connectionStatus->text(), step.text) << int(step.status);
        // A state without frames shows the dot, so its timing is not compared. For the
        // disconnected rows the false and 2000 in the table have no effect.
        if (step.frames > 0) {
            EXPECT_EQ(view.autoreverses(), step.autoreverses) << int(step.status);
            EXPECT_EQ(view.durationMs(), step.duration) << int(step.status);
        }
    }

    // The ping is rounded to whole milliseconds, not cut off: 42.6 gives 43.
    EXPECT_EQ(PingConnectionView::pingText(42.6), "43 ms");
    EXPECT_EQ(PingConnectionView::pingText(std::nan("")), "...");
    ping = 42.6;
    status = SessionStatus::ready;
    view.pingStatusUpdate();
    EXPECT_EQ(view.pingStatus->text(), "43 ms");
    // A disconnect shows "..." whatever ping was last stored.
    status = SessionStatus::empty;
    // The stored ping is still 42.6 here, so the dots can only come from the session status.
    view.applyConnectionStatus();
    EXPECT_EQ(view.pingStatus->text(), "...");
}

TEST_F(ToolbarTest, ButtonsFollowTheSessionTheRuleAndOpenOnlyWebAddresses) {
    auto primary = account(1, {asset(10, "USD")});
    // This rule is what makes Preferences depend on the session in the steps below. It is set
    // before the toolbar is built.
    primary->rules.allowChangesLogging = true;
    cache->setMainUsersAccount(store(primary));
    // The callbacks write into these locals by reference. They are declared before the toolbar and
    // so outlive it.
    std::vector<QString> opened;
    std::vector<bool> menuHidden;
    int disconnects = 0;
    int logouts = 0;
    std::optional<std::string> help;
    ToolBarViewController::Services services;
    services.disconnectByUser = [&] { ++disconnects; };
    services.logoutByUser = [&] { ++logouts; };
    services.setPreferencesItemHidden = [&](bool hidden) { menuHidden.push_back(hidden); };
    services.helpUrl = [&] { return help; };
    // The address is recorded in its encoded form, which is why a space appears as %20 in the
    // table below.
    services.openUrl = [&](const QUrl& url) { opened.push_back(QString::fromLatin1(url.toEncoded())); };
    ToolBarViewController toolbar(context, services);
    EXPECT_EQ(toolbar.loginButton->text(), "Log out");

    // Reconnecting keeps the title and, under the rule, turns Preferences off.
    status = SessionStatus::reconnecting;
    toolbar.connectionStatusChanged();
    EXPECT_EQ(toolbar.loginButton->text(), "Log out");
    EXPECT_FALSE(toolbar.preferencesButton->isEnabled());
    // A missing tooltip and an empty one both fail here: a disabled button has to give its reason.
    EXPECT_FALSE(toolbar.preferencesButton->disabledTooltip.value_or(QString()).isEmpty());
    // The single entry shows that building the toolbar in the ready state sent no notice and that
    // reconnecting sent one. Stopping on failure also protects the back() call further down from
    // an empty list.
    ASSERT_EQ(menuHidden, std::vector<bool>{true});
    status = SessionStatus::empty;
    toolbar.connectionStatusChanged();
    EXPECT_EQ(toolbar.loginButton->text(), "Log in");
    status = SessionStatus::ready;
    toolbar.connectionStatusChanged();
    EXPECT_TRUE(toolbar.preferencesButton->isEnabled());
    EXPECT_EQ(menuHidden.back(), false);
    // The session is still ready at this point. Opening the login screen changes the title by
    // itself, without a change of status.
    toolbar.loginScreenOpened();
    EXPECT_EQ(toolbar.loginButton->text(), "Log in");

    // Log-out: connected → one disconnect; disconnected → the login only.
    toolbar.loginAction();
    // The action goes by the session and not by the button's title: the title already reads "Log
    // in", yet the click disconnects because the status is ready.
    EXPECT_EQ(disconnects, 1);
    status = SessionStatus::empty;
    toolbar.loginAction();
    EXPECT_EQ(disconnects, 1);
    // The count covers both clicks, so the log-out callback ran once in total.
    EXPECT_EQ(logouts, 1);

    struct Address {
        std::optional<std::string> text;
        const char* opened; // null: nothing opens
    };
    // The scheme decides. Upper-case HTTPS is accepted and comes out in lower case, an address
    // without a scheme gets http, and other schemes or no address at all are refused.
    const std::vector<Address> addresses = {
        {"HTTPS://help.example/x", "https://help.example/x"},
        {"help.example/path", "http://help.example/path"},
        {"help.example/a b", "http://help.example/a%20b"},
        {"ftp://help.example/x", nullptr},
        {"javascript:alert(1)", nullptr},
        {std::nullopt, nullptr},
    };
    for (const Address& address : addresses) {
        // The record is emptied for each address, so a refused one cannot pass or fail on what an
        // earlier one opened.
        opened.clear();
        help = address.text;
        EXPECT_EQ(toolbar.helpAction(), address.opened != nullptr) << address.text.value_or("none");
        if (address.opened != nullptr) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened.front(), address.opened);
        } else {
            EXPECT_TRUE(opened.empty());
        }
    }
}

// From the narrowest width the strip supports to a wide one: every widget it
// shows is whole (no narrower than it needs), inside the strip and beside the
// others, never over them; the widgets it drops come back as it widens.
TEST_F(ToolbarTest, ANarrowStripDropsWidgetsInsteadOfDrawingThemOverEachOther) {
    QWidget host;
    // The toolbar is a plain child outside any layout. Its geometry can therefore be set directly
    // below, while the host stays 1600 wide.
    auto* toolbar = new ToolBarViewController(context, {}, &host);
    host.resize(1600, 60);
    host.show();
    QCoreApplication::processEvents();
    const int narrowest = toolbar->minimumSizeHint().width();
    // False makes no claim about the widgets that may be dropped; it does not say that they are
    // hidden. Only the 1400 row requires them all.
    struct Width {
        int pixels;
        bool everythingShown;
    };
    // The widths grow from row to row on the same toolbar, so the last one also proves that
    // widgets dropped earlier return.
    for (const Width& width : {Width{narrowest, false}, Width{640, false}, Width{800, false},
                               Width{1000, false}, Width{1400, true}}) {
        SCOPED_TRACE(width.pixels);
        toolbar->setGeometry(0, 0, width.pixels, 52);
        QCoreApplication::processEvents();
        std::vector<QWidget*> shown;
        for (QObject* child : toolbar->toolBarView->children()) {
            auto* each = qobject_cast<QWidget*>(child);
            // isHidden() tells whether the widget itself was hidden, which is how the strip drops
            // one. isVisible() would also depend on its ancestors.
            if (each == nullptr || each->isHidden()) {
                continue;
            }
            // The account widget is a container, so its parts are collected in its place. Listed
            // together with them, it would count as overlapping its own children. Parts that are
            // windows are skipped, because they are not laid out inside the strip.
            if (each == toolbar->widget) {
                for (QObject* part : each->children()) {
                    auto* inner = qobject_cast<QWidget*>(part);
                    if (inner != nullptr && !inner->isHidden() && !inner->isWindow()) {
                        shown.push_back(inner);
                    }
                }
            } else if (!each->isWindow()) {
                shown.push_back(each);
            }
        }
        // An almost empty list would satisfy the geometry checks without proving much.
        ASSERT_GE(shown.size(), 4U);
        const QRect strip(0, 0, width.pixels, 52);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // The collected widgets have different parents, so their positions are first brought
            // into the toolbar's coordinates.
            const QRect area(shown[i]->mapTo(toolbar, QPoint(0, 0)), shown[i]->size());
            const std::string name = shown[i]->objectName().toStdString();
            EXPECT_TRUE(strip.contains(area)) << name;
            EXPECT_GE(area.width(), shown[i]->minimumWidth()) << name;
            // Starting at i + 1 compares each pair once: five widgets make ten pairs. Neighbours
            // that only touch are fine, since a QRect at 0 with width 10 ends at pixel 9 and does
            // not intersect one that starts at 10.
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const QRect other(shown[j]->mapTo(toolbar, QPoint(0, 0)), shown[j]->size());
                EXPECT_FALSE(area.intersects(other))
                    << name << " over " << shown[j]->objectName().toStdString();
            }
        }
        // These three must remain at every width, the narrowest included.
        for (QWidget* kept : {static_cast<QWidget*>(toolbar->preferencesButton.data()),
                              static_cast<QWidget*>(toolbar->loginButton.data()),
                              static_cast<QWidget*>(toolbar->widget->accountButton.data())}) {
            EXPECT_FALSE(kept->isHidden()) << kept->objectName().toStdString();
        }
        for (QWidget* dropped : {static_cast<QWidget*>(toolbar->logoImage.data()),
                                 static_cast<QWidget*>(toolbar->pingView.data()),
                                 static_cast<QWidget*>(toolbar->helpButton.data()),
                                 static_cast<QWidget*>(toolbar->widget->coloredView.data())}) {
            if (width.everythingShown) {
                EXPECT_FALSE(dropped->isHidden()) << dropped->objectName().toStdString();
            }
        }
    }
}

TEST_F(ToolbarTest, OnlyItsOwnWindowsFullScreenHidesTheSpacerADoubleClickZooms) {
    QMainWindow host;
    auto* toolbar = new ToolBarViewController(context, {}, &host);
    host.setCentralWidget(toolbar);
    host.show();
    QWidget other;
    other.show();
    // A second window of the same application goes full screen first. The spacer must stay, which
    // shows that the toolbar looks at its own window's state and not at just any change.
    other.setWindowState(Qt::WindowFullScreen);
    QCoreApplication::processEvents();
    EXPECT_FALSE(toolbar->emptySpaceBeforeLogo->isHidden());
    host.setWindowState(Qt::WindowFullScreen);
    QCoreApplication::processEvents();
    EXPECT_TRUE(toolbar->emptySpaceBeforeLogo->isHidden());
    host.setWindowState(Qt::WindowNoState);
    QCoreApplication::processEvents();
    EXPECT_FALSE(toolbar->emptySpaceBeforeLogo->isHidden());

    // A single click on the strip's background leaves the window; a double
    // click maximises it, the next restores it.
    const QPointF inside(4, 4);
    // The events go straight to the background widget, so the pointer's real position plays no
    // part. sendEvent() delivers at once and does not take ownership, which allows events on the
    // stack and lets the double click be sent twice.
    QMouseEvent press(QEvent::MouseButtonPress, inside, inside, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(toolbar->toolBarView, &press);
    EXPECT_FALSE(host.isMaximized());
    QMouseEvent twice(QEvent::MouseButtonDblClick, inside, inside, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(toolbar->toolBarView, &twice);
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.isMaximized());
    QCoreApplication::sendEvent(toolbar->toolBarView, &twice);
    QCoreApplication::processEvents();
    EXPECT_FALSE(host.isMaximized());
}

// The item's picture follows its minimum height: small below 32 points,
// large from 32 on, drawn as a template; a name that finds nothing shows none.
TEST_F(ToolbarTest, AToolbarItemPicksItsPictureByItsMinimumHeight) {
    KXToolbarItem item(QStringLiteral("panels"));
    item.littleImage = QStringLiteral("watchlistIconSmall"); // 12 x 12
    item.bigImage = QStringLiteral("calendarIcon");          // 16 x 16
    struct Case {
        double height;
        QSize picture; // empty: no picture
    };
    // The value 32.0 already belongs to the large picture, while 31.9 does not. The step back to
    // 20 shows that the choice is made anew each time and does not stick at the large one.
    for (const Case& c : {Case{31.9, QSize(12, 12)}, Case{32.0, QSize(16, 16)}, Case{20.0, QSize(12, 12)}}) {
        item.setMinSize(QSizeF(40, c.height));
        EXPECT_EQ(item.minSize(), QSizeF(40, c.height));
        ASSERT_FALSE(item.icon().isNull()) << c.height;
        // Exactly one size is expected: the icon holds the chosen picture alone, not both for Qt
        // to pick from.
        EXPECT_EQ(item.icon().availableSizes(), QList<QSize>{c.picture}) << c.height;
        EXPECT_TRUE(item.icon().isMask()) << c.height;
    }
    item.bigImage = QStringLiteral("noSuchPicture");
    // A height of 40 asks for the large picture, whose name now finds nothing. The small one still
    // exists but is not used in its place.
    item.setMinSize(QSizeF(40, 40));
    EXPECT_TRUE(item.icon().isNull());
}

TEST_F(ToolbarTest, WidgetSlotsCountsAndDrops) {
    // No main account: no alerts or notifications buttons.
    {
        // The control lives only in this block, so it is gone before the main account is set.
        auto bare = widget();
        EXPECT_TRUE(bare->alortButton->isHidden());
        EXPECT_TRUE(bare->notificationsButton->isHidden());
    }
    auto primary = account(1, {asset(10, "USD")});
    primary->rules.allowAlorts = true;
    primary->rules.allowNotifications = true;
    cache->setMainUsersAccount(store(primary));
    std::unordered_map<std::int64_t, std::shared_ptr<const AlortModel>> alorts;
    // Alerts 1 and 3 are active and 2 is deactivated, which gives the count of 2 below.
    for (std::int64_t id = 1; id <= 3; ++id) {
        auto alort = std::make_shared<AlortModel>();
        alort->alortID = id;
        alort->status = id == 2 ? AlortStatus::deactivate : AlortStatus::activate;
        alorts[id] = alort;
    }
    cache->alortsDictionary.set(alorts);
    cache->unreadNotificationIDs.set({7});
    // The control is created after the cache is filled, so its first counts come from its own
    // construction and not from a notice.
    auto control = widget();
    EXPECT_FALSE(control->alortButton->isHidden());
    // The deactivated alert is not counted; the first fill does not shake.
    EXPECT_EQ(control->alortButton->counter, 2);
    EXPECT_EQ(control->notificationsButton->counter, 1);
    EXPECT_EQ(control->alortButton->shakeAnimation(), nullptr);
    cache->unreadNotificationIDs.set({});
    control->updateNotificationsCounter();
    EXPECT_EQ(control->notificationsButton->counter, 0);
    // A new alert counts at its own notice, not only at a changed one's.
    auto added = std::make_shared<AlortModel>();
    // The new alert keeps its default status, which counts, so the total goes from 2 to 3. The
    // queue is not drained between the notice and the check: the button has to follow at once.
    added->alortID = 4;
    alorts[4] = added;
    cache->alortsDictionary.set(alorts);
    context.notifications->post("ALORT_ADD");
    EXPECT_EQ(control->alortButton->counter, 3);

    // The default slots show Balance and Profit of the toolbar account.
    control->refreshValues(control->toolbarAccount(), control->toolbarAsset(), true);
    mainQueue.queue().drain();
    // The second refresh comes after the drain, so work that the first one put in the queue has
    // been done when the labels are read.
    control->refreshValues(control->toolbarAccount(), control->toolbarAsset(), true);
    EXPECT_FALSE(control->leftHeader->text().isEmpty());
    // A raw key would also be a non-empty text, hence the separate check.
    EXPECT_NE(control->leftHeader->text(), "panel.accounts.Balance");
    EXPECT_FALSE(control->rightHeader->text().isEmpty());

    // An unknown key: its own text and "-".
    toolbar().rightWidgetKey = "no.such.row";
    control->refreshValues(control->toolbarAccount(), control->toolbarAsset(), true);
    EXPECT_EQ(control->rightHeader->text(), "no.such.row");
    EXPECT_EQ(control->rightContent->text(), "-");

    // A drop stores a row's key (shown at the next refresh); a key no row
    // has changes nothing.
    const QString before = control->leftHeader->text();
    // The element passed in selects the slot: the left one changes leftWidgetKey.
    control->setWidgetKey(*control->widgetElementLeft, QStringLiteral("panel.accounts.ProfitNet"));
    EXPECT_EQ(toolbar().leftWidgetKey, "panel.accounts.ProfitNet");
    EXPECT_EQ(control->leftHeader->text(), before);
    control->setWidgetKey(*control->widgetElementLeft, QStringLiteral("no.such.row"));
    EXPECT_EQ(toolbar().leftWidgetKey, "panel.accounts.ProfitNet");
    control->refreshValues(control->toolbarAccount(), control->toolbarAsset(), true);
    EXPECT_NE(control->leftHeader->text(), before);

    // No account: the slots keep what they show.
    control->refreshValues(nullptr, nullptr, true);
    EXPECT_NE(control->leftHeader->text(), before);
}

TEST_F(ToolbarTest, AccountMenuFollowsTheRulesOfTheMainAndToolbarAccounts) {
    // The two rule flags act on different accounts. mainRules allows reports and password change
    // on the main account; toolbarRules allows withdrawal, products and closing on the account the
    // widget shows. The entries are compared in order.
    struct Case {
        const char* name;
        bool main;
        bool mainRules;
        bool toolbarRules;
        TradingUnlockLogic unlock;
        std::vector<std::string> entries;
    };
    const std::vector<Case> cases = {
        {"nothing", false, false, false, TradingUnlockLogic::unlockPassword, {}},
        {"main rules",
         true,
         true,
         false,
         TradingUnlockLogic::unlockPassword,
         {"toolbar.menu.reports", "toolbar.menu.changePassword"}},
        {"one-time password",
         true,
         false,
         false,
         TradingUnlockLogic::oneTimePassword,
         {"toolbar.menu.changeTradingPassword"}},
        {"toolbar account rules",
         true,
         false,
         true,
         TradingUnlockLogic::withoutPassword,
         {"toolbar.menu.withdrawal", "toolbar.menu.products", "toolbar.menu.closeAccount"}},
    };
    for (const Case& c : cases) {
        cache = std::make_shared<DataCache>();
        // The lookups are built over a given cache, so they have to be made again whenever the
        // cache is replaced. A new cache keeps the accounts of one case out of the next.
        context.lookups = SessionLookups::over(cache);
        auto mainAccount = account(1, {asset(10, "USD")});
        mainAccount->rules.allowReports = c.mainRules;
        mainAccount->rules.allowChangePassword = c.mainRules;
        auto trading = account(2, {asset(20, "EUR")});
        trading->rules.allowWithdrawal = c.toolbarRules;
        trading->rules.allowProducts = c.toolbarRules;
        trading->rules.allowCloseAccount = c.toolbarRules;
        // In the first case the accounts are built but never stored. The control finds none, and
        // the menu is empty.
        if (c.main) {
            cache->setMainUsersAccount(store(mainAccount));
            store(trading);
            // The widget is set to account 2 while the main account is 1, with the stored link
            // off. This is what lets the table tell the two sets of rules apart.
            toolbar().widgetAccountID = 2;
            toolbar().storedLinkActive = false;
        }
        auto user = std::make_shared<UserMessage>();
        user->tradingUnlockLogic = std::int8_t(c.unlock);
        cache->user.set(user);
        ToolbarWidgetControl::Services services;
        // The close-account entry appears only if this callback is set, so the table supplies one,
        // even though it does nothing.
        services.showCloseAccountDialog = [](std::shared_ptr<const CloseAccountResponse>) {};
        auto control = widget(services);
        // The toolbar account is the widget's choice, not the main account.
        std::unique_ptr<QMenu> menu = control->makeAccountMenu();
        std::vector<std::string> entries;
        for (QAction* item : menu->actions()) {
            // Entries are recognised by object name, which does not change with the language as
            // the text does.
            entries.push_back(item->objectName().toStdString());
        }
        EXPECT_EQ(entries, c.entries) << c.name;
    }
    // Without the close-account dialog, or with a kind not made, the entry
    // is left out rather than dead.
    ToolbarWidgetControl::Services services;
    // The cache and the preferences are still those of the last case, whose rules allow
    // withdrawal, products and closing. This filter removes the first and the unset dialog the
    // last, which leaves products alone.
    services.hasPanelKind = [](const std::string& name) { return name != "WithdrawalViewController"; };
    auto control = widget(services);
    std::vector<std::string> entries;
    const std::unique_ptr<QMenu> menu = control->makeAccountMenu();
    for (QAction* item : menu->actions()) {
        entries.push_back(item->objectName().toStdString());
    }
    EXPECT_EQ(entries, std::vector<std::string>{"toolbar.menu.products"});

    // The Account tab's tools follow in the order given; equal titles each
    // keep their entry, and a click names its tool.
    std::vector<std::int64_t> clicked;
    ToolbarWidgetControl::Services withTools;
    withTools.accountTabTools = [] {
        return std::vector<std::pair<std::int64_t, QString>>{{3, "Portal"}, {5, "Portal"}};
    };
    withTools.linkToolClicked = [&clicked](std::int64_t id) { clicked.push_back(id); };
    auto tooled = widget(withTools);
    const std::unique_ptr<QMenu> toolMenu = tooled->makeAccountMenu();
    std::vector<QString> titles;
    for (QAction* item : toolMenu->actions()) {
        titles.push_back(item->text());
    }
    // The next check steps back two places from the end, which is only valid with at least two
    // titles.
    ASSERT_GE(titles.size(), 2u);
    EXPECT_EQ(std::vector<QString>(titles.end() - 2, titles.end()),
              (std::vector<QString>{"Portal", "Portal"}));
    // The last entry belongs to tool 5. A search by title would find tool 3 first, as both are
    // called "Portal".
    toolMenu->actions().back()->trigger();
    EXPECT_EQ(clicked, std::vector<std::int64_t>{5});
}

TEST_F(ToolbarTest, PanelSelectorAssetsAndRows) {
    auto primary = account(1, {asset(10, "USD")});
    cache->setMainUsersAccount(store(primary));
    QMainWindow host;
    auto control = widget();
    // The control now has two owners, the host and the unique_ptr. It is declared after the host
    // and therefore destroyed first, which takes it off the host's list of children; in the
    // opposite order it would be deleted twice.
    control->setParent(&host);
    mainQueue.queue().drain();
    {
        ToolbarPanel panel(*control);
        // One account: no selector, no link button; one asset: no pop-up.
        EXPECT_TRUE(panel.selectAccountControl->isHidden());
        EXPECT_TRUE(panel.accountLinkButton->isHidden());
        EXPECT_TRUE(panel.selectAsset->isHidden());
    }
    auto multi = account(2, {asset(21, "AUD"), asset(22, "USD"), asset(23, "EUR")}, AccountType::multiAsset);
    store(multi);
    // The choice is stored before the panel is built, and the panel is expected to open on it:
    // asset 23 is EUR.
    toolbar().widgetAccountID = 2;
    toolbar().assetID = 23;
    ToolbarPanel panel(*control);
    mainQueue.queue().drain();
    EXPECT_FALSE(panel.selectAccountControl->isHidden());
    ASSERT_FALSE(panel.selectAsset->isHidden());
    std::vector<QString> names;
    for (int i = 0; i < panel.selectAsset->count(); ++i) {
        names.push_back(panel.selectAsset->itemText(i));
    }
    // The list follows neither the IDs, which would give AUD, USD, EUR, nor the alphabet, which
    // would give AUD, EUR, USD.
    EXPECT_EQ(names, (std::vector<QString>{"USD", "EUR", "AUD"}));
    EXPECT_EQ(panel.selectAsset->currentText(), "EUR");
    panel.selectAsset->setCurrentIndex(0);
    // Setting the index from code does not send the activated signal that a user's choice sends,
    // so the handler is called directly. Index 0 is USD, and its ID 22 is what gets stored.
    panel.changeAsset();
    EXPECT_EQ(toolbar().assetID, 22);

    // Groups never drag; a row drags its key, not its caption.
    panel.reloadTable();
    ASSERT_FALSE(panel.groups().empty());
    // Row numbers count the group lines too: 0 is the first group and 1 the first row in it.
    EXPECT_EQ(panel.mimeDataForRow(0), nullptr);
    std::unique_ptr<QMimeData> data = panel.mimeDataForRow(1);
    ASSERT_NE(data, nullptr);
    const std::string key = data->data(ToolbarPanel::kPasteboardType).toStdString();
    // The dragged data must be a key that the adapter knows, because a drop with an unknown key is
    // ignored by the slot.
    EXPECT_TRUE(control->accountDetailsTableAdapter->accountRowItemsDictionary.contains(key)) << key;
    EXPECT_FALSE(panel.dragPicture(1).isNull());

    // An account-linked workspace rule: the link button off, the link shown
    // active, a click changes nothing.
    auto ruled = std::make_shared<Account>(*primary);
    // The rule goes on a copy, so the account cached earlier stays as it was until the new one is
    // set as main.
    ruled->rules.allowAccountLinkedWorkspace = true;
    cache->setMainUsersAccount(ruled);
    panel.updateAccountLinkButton();
    EXPECT_FALSE(panel.accountLinkButton->isEnabled());
    EXPECT_TRUE(panel.accountLinkButton->property("linkActive").toBool());
    const bool stored = toolbar().storedLinkActive;
    // The handler is called directly because a disabled button would swallow the click. It has to
    // refuse the change by itself.
    panel.accountButtonClicked();
    EXPECT_EQ(toolbar().storedLinkActive, stored);
}

TEST_F(ToolbarTest, TheAccountPanelStaysOverItsOpenAssetListWhenTheApplicationGoesInactive) {
    // Two assets are needed here: with one, the panel hides the asset list that this test opens.
    cache->setMainUsersAccount(
        store(account(2, {asset(21, "AUD"), asset(22, "USD")}, AccountType::multiAsset)));
    toolbar().widgetAccountID = 2;
    QMainWindow host;
    auto control = widget();
    control->setParent(&host);
    mainQueue.queue().drain();
    ToolbarPanel panel(*control);
    mainQueue.queue().drain();
    panel.showPanel();
    ASSERT_FALSE(panel.selectAsset->isHidden());
    panel.selectAsset->showPopup();
    // Without a popup that Qt regards as open, the next check would not test the exception.
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    // The signal is emitted by hand, so the test does not depend on the desktop really taking the
    // focus away.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_TRUE(panel.isVisible()) << "the asset list is open";
    panel.selectAsset->hidePopup();
    // The same signal now closes the panel. The open list was the only thing that had held it.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(panel.isVisible());
}
// A click in another window, or the application going inactive, closes the
// account panel, unless the pointer is over the toolbar's widget (whose own
// click toggles the panel).
TEST_F(ToolbarTest, TheAccountPanelClosesOnAClickElsewhereUnlessThePointerIsOnItsWidget) {
    cache->setMainUsersAccount(
        store(account(2, {asset(21, "AUD"), asset(22, "USD")}, AccountType::multiAsset)));
    toolbar().widgetAccountID = 2;
    QMainWindow host;
    host.resize(400, 200);
    auto control = widget();
    control->setParent(&host);
    host.show();
    mainQueue.queue().drain();
    // Enter and leave events are sent directly to the control, so the result does not depend on
    // where the real pointer is.
    const auto hover = [&](bool over) {
        if (over) {
            QEnterEvent entered(QPointF(2, 2), QPointF(2, 2), control->mapToGlobal(QPointF(2, 2)));
            QApplication::sendEvent(control.get(), &entered);
        } else {
            QEvent left(QEvent::Leave);
            QApplication::sendEvent(control.get(), &left);
        }
    };
    const std::pair<const char*, std::function<void()>> roads[] = {
        {"a click in the main window",
         [&] {
             const QPointF at(300, 150);
             QMouseEvent press(QEvent::MouseButtonPress, at, host.mapToGlobal(at), Qt::LeftButton,
                               Qt::LeftButton, Qt::NoModifier);
             // The press goes to the native window, the way a real click arrives, and not to a
             // single widget. windowHandle() is only available once the host has been shown.
             QApplication::sendEvent(host.windowHandle(), &press);
         }},
        {"the application going inactive",
         [] { Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive); }},
    };
    for (const auto& [road, leave] : roads) {
        SCOPED_TRACE(road);
        for (const bool over : {true, false}) {
            SCOPED_TRACE(over ? "over the widget" : "elsewhere");
            // Each round gets a new panel, since the one before may have been closed by the action
            // under test.
            ToolbarPanel panel(*control);
            mainQueue.queue().drain();
            panel.showPanel();
            ASSERT_TRUE(panel.isVisible());
            hover(over);
            // The premise is checked first; otherwise a panel that stays open or closes would say
            // nothing about the pointer.
            ASSERT_EQ(control->isHovered, over);
            leave();
            // The panel stays exactly when the pointer is over the widget: true expects it
            // visible, false expects it closed.
            EXPECT_EQ(panel.isVisible(), over);
            // The control is shared by all the rounds, so the hover is cleared before the next
            // panel opens.
            hover(false);
        }
    }
}

} // namespace
} // namespace quantelo

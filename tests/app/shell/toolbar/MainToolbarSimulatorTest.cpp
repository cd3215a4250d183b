// End to end over the demo platform: the main toolbar shows the connection
// as ready with the last ping's time, the toolbar account's Balance and
// Profit in its slots (a fill and a quote move Profit), the active alert in
// its badge; the account menu opens reports and the password dialog; the
// account panel drops under the slots, and its row dropped on the left slot
// stays there after a restart; a dropped trade connection shows the
// reconnection's frames, a disconnection the dot and "...". A loss in the
// Profit slot reads as well as a gain, in both themes, under the pointer too.

#include "../ContrastTestSupport.h"
#include "../ShellTestSupport.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include "cache/DataCache.h"
#include "controls/buttons/ToolbarButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "platform/QtMainQueue.h"
#include "session/Session.h"
#include "session/connection/SessionNotification.h"
#include "shell/ApplicationRoot.h"
#include "shell/toolbar/PingConnectionView.h"
#include "shell/toolbar/ToolBarViewController.h"
#include "shell/toolbar/ToolbarPanel.h"
#include "shell/toolbar/ToolbarWidgetControl.h"
#include "stores/MarketOperationExecutor.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "workspace/records/WindowObject.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QAction>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

constexpr std::int64_t kToolbarAccount = 1001;
constexpr std::int32_t kToolbarRoute = 1;
constexpr std::int64_t kToolbarEurUsd = 1001;
constexpr const char* kOpenNet = "panel.accounts.ProfitNet";

class MainToolbarSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::shellApplication();
        mainQueue_ = std::make_unique<ScopedQtMainQueue>();
        SimulatorFixture::SetUp();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        installColorThemeReader([] { return ColorTheme::light; });
        ColorManager::applyTheme(ColorTheme::light);
    }

    void TearDown() override {
        installColorThemeReader(nullptr);
        SimulatorFixture::TearDown();
        drain();
        mainQueue_.reset();
    }

    bool pump(const std::function<bool()>& condition,
              std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        return SimulatorFixture::waitFor(
            [&] {
                drain();
                return condition();
            },
            timeout);
    }

    static void drain() {
        for (int pass = 0; pass < 5; ++pass) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // The toolbar as the main window has it, over the run's root; the panels
    // its account menu opens are recorded by class name.
    std::unique_ptr<ToolBarViewController> makeToolbar(ApplicationRoot& root) {
        ToolBarViewController::Services services;
        services.lastPingTime = [] { return test::session().lastPingTime(); };
        services.widget.openPanel = [this](const std::string& className) { opened_.push_back(className); };
        services.widget.hasPanelKind = [](const std::string&) { return true; };
        auto toolbar = std::make_unique<ToolBarViewController>(root.panelContext(), std::move(services));
        toolbar->resize(1280, 56);
        toolbar->show();
        drain();
        return toolbar;
    }

    static std::size_t positionsOf(const DataCache& cache) {
        std::size_t count = 0;
        for (const auto& position : cache.positionsDictionary.allValues()) {
            count += position && position->accountID == kToolbarAccount ? 1 : 0;
        }
        return count;
    }

    test::ShellSandbox sandbox_;
    std::unique_ptr<ScopedQtMainQueue> mainQueue_;
    std::vector<std::string> opened_;
};

TEST_F(MainToolbarSimulatorTest, SlotsBadgeMenuAndPingFollowTheSession) {
    startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
        test::makeDemoTradable(json, kToolbarAccount);
        json["quotes"].erase("randomWalkMilliseconds");
    }));
    ApplicationRoot root(test::session());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "main-toolbar-test"));
    const auto cache = test::session().dataCache();
    ASSERT_TRUE(pump([&] {
        const auto main = cache->mainUsersAccount();
        return main && main->accountID == kToolbarAccount && main->currentAsset;
    }));

    auto toolbar = makeToolbar(root);
    ToolbarWidgetControl& widget = *toolbar->widget;
    PingConnectionView& ping = *toolbar->pingView;

    // Connected: two frames back and forth; the ping's time once one came back.
    EXPECT_EQ(ping.frames().size(), 2u);
    EXPECT_FALSE(ping.showsDot());
    ASSERT_TRUE(pump([&] { return ping.pingStatus->text().endsWith(" ms"); }, std::chrono::seconds(25)))
        << ping.pingStatus->text().toStdString();

    // The default slots: Balance and Profit of the main account.
    ASSERT_TRUE(
        pump([&] { return widget.leftContent->text() != "-" && !widget.leftContent->text().isEmpty(); }));
    EXPECT_EQ(widget.leftHeader->text(), "Balance");
    EXPECT_FALSE(widget.rightHeader->text().isEmpty());
    EXPECT_NE(widget.rightHeader->text(), widget.leftHeader->text());

    // The badge counts the transfer's active alert, not its stopped one.
    ASSERT_FALSE(widget.alortButton->isHidden());
    EXPECT_EQ(widget.activeAlortCount(), 1);
    EXPECT_EQ(widget.alortButton->counter, 1);

    // A fill, then the quote moves: Profit follows on the profit passes.
    ASSERT_TRUE(pump([&] { return !widget.rightContent->text().isEmpty(); }));
    const QString profitBefore = widget.rightContent->text();
    const std::size_t positionsBefore = positionsOf(*cache);
    Order order;
    order.symbolID = SymbolID(kToolbarRoute, kToolbarEurUsd);
    order.accountID = kToolbarAccount;
    order.operationType = MarketOperationType::buy;
    order.orderType = OrderType::market;
    order.validity = OrderValidity::day;
    order.setAmount(Decimal(1));
    root.executor()->placeOrder(order);
    ASSERT_TRUE(pump([&] { return positionsOf(*cache) > positionsBefore; })) << "no filled position";
    sim_->setQuote(kToolbarRoute, kToolbarEurUsd, 1.2000, 1.2002);
    EXPECT_TRUE(pump([&] { return widget.rightContent->text() != profitBefore; }, std::chrono::seconds(15)))
        << "Profit stays " << profitBefore.toStdString();

    // The account menu opens reports and the password dialog.
    std::unique_ptr<QMenu> menu = widget.makeAccountMenu();
    for (const char* entry : {"toolbar.menu.reports", "toolbar.menu.changePassword"}) {
        QAction* found = nullptr;
        for (QAction* action : menu->actions()) {
            found = action->objectName() == QLatin1String(entry) ? action : found;
        }
        ASSERT_NE(found, nullptr) << entry;
        EXPECT_FALSE(found->text().contains("toolbar.menu")) << entry;
        found->trigger();
    }
    EXPECT_EQ(opened_, (std::vector<std::string>{"ReportViewController", "ChangePasswordViewController"}));

    // A click on the slots drops the account panel with the account's rows
    // in groups; Open net P/L dragged from its row onto the left slot is
    // shown there at the next refresh.
    {
        const QPointF inside(widget.coloredView->width() / 2.0, widget.coloredView->height() / 2.0);
        QEnterEvent enter(inside, inside, widget.coloredView->mapToGlobal(inside));
        QCoreApplication::sendEvent(&widget, &enter);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, inside, widget.coloredView->mapToGlobal(inside), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(widget.coloredView.data(), &event);
        }
        drain();
    }
    ASSERT_TRUE(widget.toolbarPanel);
    ToolbarPanel& panel = *widget.toolbarPanel;
    EXPECT_TRUE(panel.isVisible());
    ASSERT_TRUE(pump([&] { return !panel.groups().empty(); }));
    EXPECT_EQ(panel.currentAccount ? panel.currentAccount->accountID : -1, kToolbarAccount);
    std::string dragged;
    for (int row = 0; row < 500 && dragged.empty(); ++row) {
        if (const std::unique_ptr<QMimeData> data = panel.mimeDataForRow(row)) {
            const std::string key = data->data(ToolbarPanel::kPasteboardType).toStdString();
            dragged = key == kOpenNet ? key : dragged;
        }
    }
    ASSERT_EQ(dragged, kOpenNet);
    widget.widgetElementDropped(*widget.widgetElementLeft, QString::fromStdString(dragged));
    widget.closePanel();
    toolbar->updateProfits(true);
    drain();
    EXPECT_EQ(widget.leftHeader->text(), "Open net P/L");

    // Saved and read back: a new toolbar shows it in the left slot.
    ASSERT_TRUE(root.workspaces()->save([](Workspace& current, const std::string&) {
        current.mainWindow = std::make_shared<WindowObject>();
        return true;
    }));
    toolbar.reset();
    root.workspaces()->workspaces.clear();
    ASSERT_TRUE(root.workspaces()->restore());
    ASSERT_TRUE(root.workspaces()->currentWorkspace());
    EXPECT_EQ(root.workspaces()->currentWorkspace()->toolbarPreferences.leftWidgetKey, kOpenNet);
    toolbar = makeToolbar(root);
    ASSERT_TRUE(pump([&] { return toolbar->widget->leftHeader->text() == "Open net P/L"; }));

    // The trade connection dropped: the six frames of the reconnection, then
    // the two of a ready session again.
    PingConnectionView& again = *toolbar->pingView;
    std::vector<SessionStatus> statuses;
    const auto watching =
        observe(root.panelContext().notifications, SessionNotification::connectionStatusDidChanged(),
                [&statuses](const Notification&) { statuses.push_back(test::session().sessionStatus()); });
    bool sawReconnecting = false;
    for (const auto& connection : sim_->connections()) {
        if (connection.open && connection.role == sim::SimRole::tradeNode) {
            sim_->closeConnection(connection.id);
        }
    }
    ASSERT_TRUE(pump(
        [&] {
            sawReconnecting = sawReconnecting || again.frames().size() == 6u;
            return sawReconnecting && test::session().sessionStatus() == SessionStatus::ready &&
                   again.frames().size() == 2u;
        },
        std::chrono::seconds(30)))
        << statuses.size() << " status changes";

    // Disconnected: the dot and "...".
    test::session().disconnectWithReason("Logout by user", false, LogoutType::disconnect);
    EXPECT_TRUE(pump([&] { return again.showsDot(); }));
    EXPECT_TRUE(again.frames().empty());
    EXPECT_EQ(again.pingStatus->text(), "...");
}

// A losing position: the Profit slot shows the loss in the theme's loss
// colour, and every text of the toolbar, the loss included, reads at its
// ratio in both themes, with the pointer off the slots and over them (the
// slots' hovered background is darker in the light theme).
TEST_F(MainToolbarSimulatorTest, ALossInTheProfitSlotReadsInBothThemesAndUnderThePointer) {
    startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
        test::makeDemoTradable(json, kToolbarAccount);
        json["quotes"].erase("randomWalkMilliseconds");
    }));
    ApplicationRoot root(test::session());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "main-toolbar-loss-test"));
    const auto cache = test::session().dataCache();
    ASSERT_TRUE(pump([&] {
        const auto main = cache->mainUsersAccount();
        return main && main->accountID == kToolbarAccount && main->currentAsset;
    }));
    auto toolbar = makeToolbar(root);
    ToolbarWidgetControl& widget = *toolbar->widget;
    ASSERT_TRUE(pump([&] { return !widget.rightContent->text().isEmpty(); }));

    // Ten lots bought, then the price falls by a tenth: a loss far larger
    // than what the account's other positions show.
    const std::size_t positionsBefore = positionsOf(*cache);
    Order order;
    order.symbolID = SymbolID(kToolbarRoute, kToolbarEurUsd);
    order.accountID = kToolbarAccount;
    order.operationType = MarketOperationType::buy;
    order.orderType = OrderType::market;
    order.validity = OrderValidity::day;
    order.setAmount(Decimal(10));
    root.executor()->placeOrder(order);
    ASSERT_TRUE(pump([&] { return positionsOf(*cache) > positionsBefore; })) << "no filled position";
    const auto quoted = sim_->lastQuote(kToolbarRoute, kToolbarEurUsd);
    ASSERT_TRUE(quoted);
    const double bid = quoted->bid;
    sim_->setQuote(kToolbarRoute, kToolbarEurUsd, bid * 0.9, bid * 0.9 + 0.0002);
    ASSERT_TRUE(pump([&] { return widget.rightContent->text().startsWith(QLatin1Char('-')); },
                     std::chrono::seconds(15)))
        << "Profit shows " << widget.rightContent->text().toStdString();

    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        const std::string name = theme == ColorTheme::dark ? "dark" : "light";
        SCOPED_TRACE(name);
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
        announceColorThemeChange();
        toolbar->updateProfits(false);
        drain();
        ASSERT_EQ(widget.rightContent->palette().color(QPalette::WindowText),
                  Colors::shared().toolbarWidgetNegativeColor());
        for (const bool hovered : {false, true}) {
            SCOPED_TRACE(hovered ? "under the pointer" : "pointer elsewhere");
            const QPointF inside(widget.coloredView->width() / 2.0, widget.coloredView->height() / 2.0);
            if (hovered) {
                QEnterEvent enter(inside, inside, widget.coloredView->mapToGlobal(inside));
                QCoreApplication::sendEvent(&widget, &enter);
            } else {
                QEvent leave(QEvent::Leave);
                QCoreApplication::sendEvent(&widget, &leave);
            }
            drain();
            ASSERT_EQ(widget.isHovered, hovered);
            const QImage picture = toolbar->grab().toImage();
            picture.save(
                QString::fromStdString((test::artefactFolder("shell") /
                                        ("toolbar-loss-" + name + (hovered ? "-hovered" : "") + ".png"))
                                           .string()));
            bool lossMeasured = false;
            for (const test::DrawnText& text : test::drawnTexts(*toolbar)) {
                if (text.text != widget.rightContent->text()) {
                    continue;
                }
                lossMeasured = true;
                const test::MeasuredText measured = test::measure(picture, text);
                EXPECT_TRUE(measured.shown);
                EXPECT_GE(measured.ratio, 4.5)
                    << text.text.toStdString() << " ink " << QColor(measured.ink).name().toStdString()
                    << " on " << QColor(measured.background).name().toStdString();
            }
            EXPECT_TRUE(lossMeasured) << "the loss is not among the drawn texts";
            for (const std::string& line : test::unreadableTexts(*toolbar, picture)) {
                ADD_FAILURE() << line;
            }
        }
    }
    installColorThemeReader([] { return ColorTheme::light; });
    ColorManager::applyTheme(ColorTheme::light);
    announceColorThemeChange();
    drain();
}

} // namespace
} // namespace quantelo

// End to end over the demo platform: the chart panel's commands that reach
// the server. The four-hour hot key asks the history node for 240-minute
// bars, the context menu's ask entry asks it for ask bars, and clicks in the
// price area with mouse trading on send no order. Leaves pictures of the
// panel's menu and toolbar.
#include "ShellTestSupport.h"
#include "support/HistorySimulatorFixture.h"
#include "support/TestPaths.h"
#include "support/TestSession.h"

#include "chart/core/ChartHistoryTypeEnum.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/panel/ChartPanelCommands.h"
#include "chart/panel/ChartPanelViewController.h"
#include "chart/view/Chart.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "controls/buttons/QLButton.h"
#include "controls/views/ColoredStackView.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "history/series/CashItem.h"
#include "instruments/SymbolInfo.h"
#include "platform/BundleResources.h"
#include "session/Session.h"
#include "shell/ApplicationRoot.h"
#include "shell/PanelKinds.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace quantelo {
namespace {

constexpr std::int32_t kCommandsRoute = 1;
constexpr std::int64_t kCommandsEurUsd = 1001;
// A 240-minute frame's history is some 450 bars made of about 100 000 minute
// bars the simulator walks tick by tick: under a second in the debug build,
// about 25 times that under AddressSanitizer, more while other programs share
// the cores.
constexpr std::chrono::seconds kLongLoad{90};

class ChartCommandsSimulatorTest : public test::HistorySimulatorFixture {
protected:
    // Three history loads, each on a connection of its own: under a
    // sanitizer's slowdown a handshake with the simulator can outlast the
    // user's connect budget.
    ChartCommandsSimulatorTest() : HistorySimulatorFixture("chart-commands-sim") {
        connectBudget_ = std::chrono::seconds(30);
    }

    void SetUp() override {
        test::shellApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        AppLocale::setLanguage(AppLocale::English);
        installColorThemeReader([] { return ColorTheme::light; });
        ColorManager::applyTheme(ColorTheme::light);
        HistorySimulatorFixture::SetUp();
    }

    bool pump(const std::function<bool()>& condition,
              std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        return waitFor(
            [&] {
                QCoreApplication::processEvents();
                return condition();
            },
            timeout);
    }

    static bool loaded(ChartPanelViewController& panel, std::int64_t period, QuoteBarType type) {
        Chart& chart = *panel.chart;
        return !chart.loadingNow && chart.refreshTimeFrameInfo &&
               chart.refreshTimeFrameInfo->period == period &&
               chart.refreshTimeFrameInfo->historyType == type && chart.mainCashItemSeries &&
               chart.cashItem && chart.cashItem->bars().count() > 2;
    }

    // The history requests the history node got so far: their bar sides
    // (bid 0, trade 1, ask 2).
    std::vector<std::int8_t> historyRequestSides() const {
        std::vector<std::int8_t> sides;
        for (const auto& received : sim_->received()) {
            if (received.message->type() ==
                static_cast<std::int16_t>(rawValue(MessageID::historyFilesRequest))) {
                sides.push_back(getInt8(*received.message, FieldID::barsType).value_or(-1));
            }
        }
        return sides;
    }

    std::size_t ordersReceived() const {
        std::size_t count = 0;
        for (const auto& received : sim_->received()) {
            const std::int16_t type = received.message->type();
            if (type == static_cast<std::int16_t>(rawValue(MessageID::newOrder)) ||
                type == static_cast<std::int16_t>(rawValue(MessageID::replaceOrder)) ||
                type == static_cast<std::int16_t>(rawValue(MessageID::cancelOrder))) {
                ++count;
            }
        }
        return count;
    }

    static void savePicture(const QPixmap& picture, const char* name) {
        const std::filesystem::path folder = test::artefactFolder("chart");
        std::filesystem::create_directories(folder);
        picture.save(QString::fromStdString((folder / name).string()));
    }

    // A menu as it pops up, with one of its entries' submenus beside it.
    static QPixmap menuPicture(QMenu& menu, QMenu* submenu) {
        menu.adjustSize();
        const QPixmap main = menu.grab();
        if (submenu == nullptr) {
            return main;
        }
        submenu->adjustSize();
        const QPixmap side = submenu->grab();
        QPixmap both(main.width() + side.width(), std::max(main.height(), side.height()));
        both.fill(Qt::transparent);
        QPainter painter(&both);
        painter.drawPixmap(0, 0, main);
        painter.drawPixmap(main.width(), 0, side);
        painter.end();
        return both;
    }

    static QAction* entryTitled(const QMenu& menu, const QString& title) {
        for (QAction* action : menu.actions()) {
            if (action->text() == title) {
                return action;
            }
        }
        return nullptr;
    }

    test::ShellSandbox sandbox_;
};

TEST_F(ChartCommandsSimulatorTest, HotKeyPeriodMenuDataTypeAndMouseTradingReachTheServerAsMeant) {
    startWithHistory(
        test::scenario("demo.json", [](nlohmann::ordered_json& json) { test::makeDemoTradable(json, 1001); }),
        "chart-commands-test");
    ApplicationRoot root(test::session(), ApplicationRoot::Options::composedElsewhere());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    registerPanelKinds(root.registry());
    std::unique_ptr<BaseViewController> made =
        makePanelController(root.registry(), "ChartPanelViewController");
    auto* panel = dynamic_cast<ChartPanelViewController*>(made.get());
    ASSERT_NE(panel, nullptr);
    panel->resize(900, 520);
    panel->show();
    panel->loadViewIfNeeded();
    const std::shared_ptr<const SymbolInfo> eurUsd =
        root.panelContext().lookups.symbol(SymbolID(kCommandsRoute, kCommandsEurUsd));
    ASSERT_TRUE(eurUsd);
    panel->instrumentSelected(eurUsd);
    ASSERT_TRUE(pump([&] { return loaded(*panel, 5, QuoteBarType::bid); }));

    // The four-hour hot key: a 240-minute frame and a new history request.
    const std::size_t before = historyRequestSides().size();
    const std::shared_ptr<CashItem> fiveMinutes = panel->chart->cashItem;
    ASSERT_TRUE(panel->performHotKeyAction(HotKeyAction::set4hPeriod, -1));
    EXPECT_EQ(panel->chart->timeFrameInfo()->period, 240);
    ASSERT_TRUE(pump(
        [&] {
            return loaded(*panel, 240, QuoteBarType::bid) && panel->chart->cashItem != fiveMinutes &&
                   historyRequestSides().size() > before;
        },
        kLongLoad));

    // The menu's ask entry: the history node is asked for ask bars.
    std::unique_ptr<QMenu> menu = panel->chartContextMenu();
    QAction* dataTypes = entryTitled(*menu, QString::fromStdString(localized("chart.dataType")));
    ASSERT_TRUE(dataTypes && dataTypes->menu());
    QAction* byAsk = entryTitled(*dataTypes->menu(), QString::fromStdString(chartHistoryTypeTitle(
                                                         eurUsd, false, ChartHistoryTypeEnum::byAsk)));
    ASSERT_NE(byAsk, nullptr);
    savePicture(menuPicture(*menu, dataTypes->menu()), "chart-panel-menu-data-types.png");
    QAction* view = entryTitled(*menu, QString::fromStdString(localized("chart.view")));
    ASSERT_TRUE(view && view->menu());
    savePicture(menuPicture(*menu, view->menu()), "chart-panel-menu-view.png");
    QAction* tools = entryTitled(*menu, QString::fromStdString(localized("chart.tools.menu.title")));
    ASSERT_TRUE(tools && tools->menu());
    savePicture(menuPicture(*menu, tools->menu()), "chart-panel-menu-tools.png");
    const std::size_t beforeAsk = historyRequestSides().size();
    byAsk->trigger();
    ASSERT_TRUE(pump(
        [&] {
            const std::vector<std::int8_t> sides = historyRequestSides();
            return loaded(*panel, 240, QuoteBarType::ask) && sides.size() > beforeAsk && sides.back() == 2;
        },
        kLongLoad));
    EXPECT_EQ(panel->chart->model->chartHistoryType, ChartHistoryTypeEnum::byAsk);

    // Mouse trading on: clicks in the price area send no order (the chart
    // trades nothing yet).
    panel->commands->setMouseTrading(true);
    ASSERT_TRUE(panel->chart->mouseTradeEnabled());
    EXPECT_TRUE(panel->mouseTradingButton()->isChecked());
    panel->layout()->activate();
    savePicture(panel->toolbarStack->grab(), "chart-panel-toolbar.png");
    savePicture(panel->grab(), "chart-panel-4h-ask-mouse-trading.png");
    const std::size_t orders = ordersReceived();
    const QPointF inside = panel->chart->mainWindow->clientRectangle().center();
    for (int click = 0; click < 3; ++click) {
        QMouseEvent press(QEvent::MouseButtonPress, inside, panel->chart->mapToGlobal(inside), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(panel->chart.get(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, inside, panel->chart->mapToGlobal(inside),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(panel->chart.get(), &release);
    }
    pump([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_EQ(ordersReceived(), orders);
    panel->commands->setMouseTrading(false);
    EXPECT_FALSE(panel->chart->mouseTradeEnabled());

    // The drawing toolbar from its hot key, docked where it was stored.
    ASSERT_TRUE(panel->performHotKeyAction(HotKeyAction::showDrawingToolBar, -1));
    EXPECT_TRUE(panel->drawingToolbarButton->isChecked());
    pump([] { return false; }, std::chrono::milliseconds(100));
    savePicture(panel->grab(), "chart-panel-drawing-toolbar.png");
    ASSERT_TRUE(panel->performHotKeyAction(HotKeyAction::showDrawingToolBar, -1));
    EXPECT_FALSE(panel->drawingToolbarButton->isChecked());
}

} // namespace
} // namespace quantelo

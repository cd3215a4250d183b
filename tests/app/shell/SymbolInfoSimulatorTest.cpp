// The symbol information panel end to end over the demo platform: the
// bond's general rows, the refresh button's yield request and the answer's
// new rate in the table, and the table panels' "Symbol info" item opening
// the pop-up centred on their window.

#include "ShellTestSupport.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include "cache/DataCache.h"
#include "foundation/locale/LanguageSwitch.h"
#include "info/symbolinfo/SymbolInfoPopup.h"
#include "info/symbolinfo/SymbolInfoTableAdapter.h"
#include "info/symbolinfo/SymbolInfoViewController.h"
#include "instruments/SymbolInfo.h"
#include "platform/QtMainQueue.h"
#include "session/Session.h"
#include "shell/ApplicationRoot.h"
#include "shell/PanelKinds.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/DualRowItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/panel/TableViewController.h"
#include "workspace/main/RootWindowController.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QAction>
#include <QCoreApplication>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

constexpr std::int64_t kSymbolInfoAccount = 1001;
const SymbolID kDemoBond(1, 5001);

// The value of the row labelled with the key's text in the panel's groups.
std::optional<std::string> shownValue(const SymbolInfoViewController& panel, const char* key) {
    const std::string label = localized(key);
    for (const TableGroup& group : panel.quickTable()->tableGroups()) {
        for (const auto& object : group.objects) {
            const auto* item = dynamic_cast<const DualRowItem*>(object.get());
            if (item != nullptr && item->line()->name == label && item->value()->formatterString()) {
                return item->value()->formatterString()().value_or(std::string());
            }
        }
    }
    return std::nullopt;
}

class SymbolInfoSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::shellApplication();
        mainQueue_ = std::make_unique<ScopedQtMainQueue>();
        SimulatorFixture::SetUp();
        startSimulator(test::scenario("demo.json"));
        root_ = std::make_unique<ApplicationRoot>(test::session());
        root_->workspaces()->workspaces = {std::make_shared<Workspace>()};
        registerPanelKinds(root_->registry());
        ASSERT_NO_FATAL_FAILURE(logOn("demo", "symbol-info-test"));
    }

    void TearDown() override {
        SimulatorFixture::TearDown();
        drain();
        root_.reset();
        mainQueue_.reset();
    }

    bool waitFor(const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        return SimulatorFixture::waitFor(
            [&] {
                drain();
                return condition();
            },
            timeout);
    }

    void drain() {
        for (int pass = 0; pass < 5; ++pass) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    std::shared_ptr<const SymbolInfo> bond() const { return root_->panelContext().lookups.symbol(kDemoBond); }
    std::shared_ptr<const Account> account() const {
        return root_->panelContext().lookups.account(kSymbolInfoAccount);
    }

    test::ShellSandbox sandbox_;
    std::unique_ptr<ScopedQtMainQueue> mainQueue_;
    std::unique_ptr<ApplicationRoot> root_;
};

TEST_F(SymbolInfoSimulatorTest, TheBondsRowsAndItsYieldRefreshedFromTheServer) {
    ASSERT_TRUE(waitFor([&] { return bond() && account(); }));
    auto made = makePanelController(root_->registry(), SymbolInfoViewController::kRegistryName);
    auto* panel = dynamic_cast<SymbolInfoViewController*>(made.get());
    ASSERT_NE(panel, nullptr);
    panel->loadViewIfNeeded();
    panel->showSymbol(bond(), account());
    ASSERT_TRUE(waitFor([&] { return !panel->quickTable()->tableGroups().empty(); }));
    EXPECT_EQ(shownValue(*panel, "symbolInfo.AssetClass"), localized("general.instrumentType_bond"));
    EXPECT_EQ(shownValue(*panel, "symbolInfo.ISIN"), "US912828Z781");
    EXPECT_EQ(shownValue(*panel, "symbolInfo.CouponRate"), "5.25 %");
    EXPECT_EQ(shownValue(*panel, "symbolInfo.CouponCycle"), localized("symbolInfo.bonds.couponCycle.6m"));
    EXPECT_EQ(shownValue(*panel, "symbolInfo.FaceValue"), "1000");
    EXPECT_EQ(shownValue(*panel, "symbolInfo.AccruedInterest"), "12.35 USD");
    EXPECT_EQ(shownValue(*panel, "symbolInfo.industry"), "Government");
    EXPECT_EQ(shownValue(*panel, "symbolInfo.sector"), "Treasury");
    EXPECT_TRUE(shownValue(*panel, "symbolInfo.PreviousPaymentDate"));
    EXPECT_FALSE(shownValue(*panel, "symbolInfo.YTM")) << "no yield asked for yet";
    ASSERT_TRUE(panel->refreshButton()->timer() && panel->refreshButton()->timer()->isActive());

    // One request per refresh; each answer moves the rate and refills the row.
    panel->refresh();
    ASSERT_TRUE(waitFor([&] { return shownValue(*panel, "symbolInfo.YTM").has_value(); }));
    EXPECT_EQ(receivedCount(MessageID::YTMRequest), 1u);
    EXPECT_EQ(shownValue(*panel, "symbolInfo.YTM"), "4.85 %");
    panel->refresh();
    ASSERT_TRUE(waitFor([&] { return shownValue(*panel, "symbolInfo.YTM") == "4.90 %"; }));
    EXPECT_EQ(receivedCount(MessageID::YTMRequest), 2u);
}

TEST_F(SymbolInfoSimulatorTest, ATablePanelsSymbolInfoItemOpensThePopupCentredOnItsWindow) {
    ASSERT_TRUE(waitFor([&] { return bond() && account(); }));
    QWidget window;
    window.setGeometry(100, 120, 640, 400);
    auto made = makePanelController(root_->registry(), "PositionsTableViewController");
    auto* panel = dynamic_cast<TableViewController*>(made.get());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->hasSymbolInfoItem());
    panel->setParent(&window);
    made.release();
    panel->loadViewIfNeeded();
    panel->setSelectedSymbol(bond());
    panel->setSelectedAccount(account());
    window.show();
    drain();

    BaseViewController* opened = nullptr;
    std::optional<std::string> location;
    const auto registration =
        observe(root_->notifications(), RootWindowController::shouldOpenTabInWindowNotification,
                [&](const Notification& notification) {
                    if (const auto* posted = notification.objectAs<BaseViewController*>()) {
                        opened = *posted;
                    }
                    if (notification.userInfo) {
                        const auto found =
                            notification.userInfo->find(RootWindowController::locationInWindowKey);
                        if (found != notification.userInfo->end()) {
                            location = std::any_cast<std::string>(found->second);
                        }
                    }
                });
    panel->symbolInfoItem->trigger();
    ASSERT_NE(opened, nullptr);
    std::unique_ptr<BaseViewController> owned(opened);
    auto* popup = dynamic_cast<SymbolInfoPopup*>(opened);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(location, pointText(QRectF(window.frameGeometry()).center()));
    EXPECT_EQ(popup->name().toStdString(),
              localized("panel.watchlist.menu.SymbolInfo") + " " + bond()->fullSymbolName());
    SymbolInfoViewController* embedded = popup->symbolInfoViewController();
    ASSERT_NE(embedded, nullptr);
    ASSERT_TRUE(waitFor([&] { return !embedded->quickTable()->tableGroups().empty(); }));
    EXPECT_EQ(shownValue(*embedded, "symbolInfo.ISIN"), "US912828Z781");
    EXPECT_EQ(embedded->adapter()->shownAccountID, kSymbolInfoAccount);
}

} // namespace
} // namespace quantelo

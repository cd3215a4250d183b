/*
 * Checks when the margin block of the order form asks for a margin check, and how the answer gets
 * into its table. Time is the fixture's clock, read through a service, and deferred checks are run
 * by hand with runScheduledUpdate, so the limit of one check a second is tested without waiting.
 * Requests land in `sent` and `completions`, and a test answers by calling a stored completion or
 * goes straight to showResponse. The tests drain the main queue before they read the table an
 * answer has filled.
 */
#include "trading/orderentry/OEMarginViewController.h"

#include "../OrderEntryTestSupport.h"

#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "controls/views/InfoPopoverViewController.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "messages/AccountGroups.h"
#include "messages/MarginGroups.h"
#include "messages/RuleMessages.h"
#include "platform/BundleResources.h"
#include "platform/NotificationCenter.h"
#include "platform/QtMainQueue.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "tables/engine/model/DualRowItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableBackRenderer.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "theme/ColorManager.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "trading/form/MainDynBuilder.h"
#include "trading/model/MarketOperationsBuilder.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace quantelo {
namespace {

// Work from the main queue can post more work, such as layout and paint events, so several passes
// are made. The fixed count keeps a block that goes on posting from hanging the test.
void drainMarginMainQueue() {
    for (int pass = 0; pass < 10; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

class OEMarginViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::testApplication();
        // The theme's colours, which the application applies before any view is made.
        ColorManager::applyTheme(ColorTheme::light);
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        // An account in USD with a balance of 1000. The asset ID is the same in the type and the
        // account, which ties the two together.
        auto asset = std::make_shared<AssetType>("USD");
        asset->assetID = 1;
        auto funds = std::make_shared<AssetAccount>();
        funds->assetID = 1;
        funds->assetType = asset;
        funds->balance = 1000;
        world.account->currentAsset = funds;
        world.symbolBuilder().instrument(std::make_shared<Instrument>());
    }

    // A block made at `clock` over a market buy of the world's instrument.
    std::unique_ptr<OEMarginViewController> makeBlock() {
        OEMarginViewController::Services services;
        // Keeps the completion instead of calling it, so a test chooses when the answer comes, on
        // which thread, and whether the block still exists by then.
        services.checkMargin = [this](const Order& order,
                                      OEMarginViewController::MarginCompletion completion) {
            sent.push_back(order);
            completions.push_back(std::move(completion));
        };
        // Reads the field at each call, so moving `clock` moves the time of blocks already made.
        services.now = [this] { return clock; };
        // Handed over when the block is made, so a test that hides rows has to set forbiddenRows
        // before makeBlock.
        services.branding = branding;
        auto block = std::make_unique<OEMarginViewController>(services);
        auto order = std::make_shared<MarketOperationsBuilder>(world.environment());
        order->accountID = test::OrderEntryWorld::kAccountID;
        order->symbolID = world.symbolID;
        order->orderType = OrderType::market;
        order->amount = Decimal::one();
        block->dpBuilder =
            std::make_shared<MainDynBuilder>(order, Qt::Horizontal, MainDynBuilderPanel::marketOperation);
        block->resize(230, 300);
        // Shown here because a hidden block drops its deferred check.
        block->show();
        return block;
    }

    // The live order behind the form, not a copy. The tests change it and then call
    // updateMarginInfo themselves to play a change of the form. The reference is good only while
    // the block lives.
    MarketOperationsBuilder& orderOf(OEMarginViewController& block) {
        return *block.dpBuilder->marketOperationsBuilder();
    }

    test::OrderEntryWorld world;
    MarginTableAdapter::Branding branding{{}, {}};
    // In seconds. A block made at the start of a test counts its first second from 100.0.
    double clock = 100.0;
    std::vector<Order> sent;
    std::vector<OEMarginViewController::MarginCompletion> completions;
    ScopedQtMainQueue mainQueue;
};

TEST_F(OEMarginViewControllerTest, OneCheckASecondHoweverFastTheFormChanges) {
    auto block = makeBlock();
    // Within a second of creation: deferred.
    clock = 100.5;
    block->updateMarginInfo();
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(block->updateTimer()->isActive());
    EXPECT_EQ(block->updateTimer()->interval(), 1000);
    clock = 101.5;
    // Called in place of the timer, which runs on real time and knows nothing of `clock`.
    block->runScheduledUpdate();
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_FALSE(block->timerScheduled);

    // Two changes 0.2 s apart: one check now, one a second later; ten more
    // changes in that second change nothing.
    clock = 103.0;
    // 1.5 s after the check at 101.5, so this one goes out directly.
    block->updateMarginInfo();
    EXPECT_EQ(sent.size(), 2u);
    clock = 103.2;
    block->updateMarginInfo();
    // Takes the clock from 103.2 to 103.7, still within a second of the check at 103.0. The
    // changes share the one deferred check already scheduled.
    for (int change = 0; change < 10; ++change) {
        clock += 0.05;
        block->updateMarginInfo();
    }
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_TRUE(block->timerScheduled);
    clock = 104.2;
    // 1.2 s after the check at 103.0: eleven held changes end in one request, the third.
    block->runScheduledUpdate();
    EXPECT_EQ(sent.size(), 3u);
    EXPECT_FALSE(block->updateTimer()->isActive());

    // A deferred call that finds a younger check defers nothing new.
    clock = 104.5;
    block->updateMarginInfo();
    clock = 104.6;
    // Set by hand to make the case certain: a deferred run at 104.6, only 0.4 s after the check at
    // 104.2. It must clear the flag without sending and without scheduling another run.
    block->timerScheduled = true;
    block->runScheduledUpdate();
    EXPECT_FALSE(block->timerScheduled);
    EXPECT_EQ(sent.size(), 3u);
}

TEST_F(OEMarginViewControllerTest, NothingIsSentWithoutAnOrderOrATrailingPrice) {
    // An empty quote leaves a trailing stop with no price to follow.
    world.quote = Quote();
    auto block = makeBlock();
    // Long after the block was made at 100, so the limit of one check a second cannot be why
    // nothing is sent.
    clock = 200;
    orderOf(*block).orderType = OrderType::trailingStop;
    block->updateMarginInfo();
    EXPECT_TRUE(sent.empty());

    // An unknown account: no request, the table rebuilt at once and empty.
    clock = 300;
    orderOf(*block).accountID = 99;
    block->updateMarginInfo();
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(block->marginTable()->tableGroups().empty());

    // A hidden block's deferred call asks nothing.
    orderOf(*block).accountID = test::OrderEntryWorld::kAccountID;
    orderOf(*block).orderType = OrderType::market;
    // The account and order type are good again, so neither of the two earlier reasons holds back
    // the deferred run at 301.5; hiding the block has to.
    clock = 300.5;
    block->updateMarginInfo();
    block->hide();
    clock = 301.5;
    block->runScheduledUpdate();
    EXPECT_TRUE(sent.empty());
}

TEST_F(OEMarginViewControllerTest, TheAnswerReachesTheTableStripedOverTheRowsShown) {
    // Leaves one row out of the table. The stripes must be counted over the rows that remain, or
    // two neighbours next to the gap would share a colour.
    branding.forbiddenRows = {"OrderEntry.InfoBlock.Availible funds"};
    auto block = makeBlock();
    clock = 200;
    block->updateMarginInfo();
    ASSERT_EQ(completions.size(), 1u);
    auto response = std::make_shared<CheckMarginResponse>();
    MarginGroup buy;
    buy.operationMode = OperationMode::buy;
    buy.buyInitMargin = 50;
    response->marginGroups = {buy};
    // The answer comes on another thread; the table changes on the main thread.
    std::thread([&] { completions.front()(response); }).join();
    // The other thread has finished by now, so an empty table shows that the answer was queued and
    // not applied on that thread.
    EXPECT_TRUE(block->marginTable()->tableGroups().empty());
    drainMarginMainQueue();
    ASSERT_FALSE(block->marginTable()->tableGroups().empty());
    const TableGroup& risk = block->marginTable()->tableGroups().front();
    ASSERT_GE(risk.objects.size(), 3u);
    const Colors& colors = Colors::shared();
    // Rows 0 and 2 get the plain background and row 1 the alternative one. The three rows are
    // known to exist from the size check above.
    for (std::size_t row = 0; row < 3; ++row) {
        const DualRow* line = risk.objects[row]->dualRowObject();
        EXPECT_EQ(line->nameBackgroundColor->light, row % 2 == 0
                                                        ? colors.tableCellBackgroundColor()
                                                        : colors.tableCellAlternativeBackgroundColor())
            << line->name;
    }
    // Incoming funds comes second here, which shows that the hidden row is really gone from the
    // count.
    EXPECT_EQ(risk.objects[1]->dualRowObject()->name, localized("OrderEntry.InfoBlock.IncomingFunds"));
    EXPECT_EQ(block->adapter()->lastResponse->marginGroups.size(), 1u);
    block->resize(230, 300);
    block->show();
    block->applyColors();
    const QImage filled = block->grab().toImage();
    ASSERT_FALSE(filled.isNull());
    filled.save(QString::fromStdString((test::artefactFolder("trading") / "margin-block.png").string()));
    // A second block with no answer, for a picture of the empty state.
    auto fresh = makeBlock();
    fresh->resize(230, 300);
    fresh->show();
    const QImage empty = fresh->grab().toImage();
    empty.save(QString::fromStdString((test::artefactFolder("trading") / "margin-block-empty.png").string()));

    // An answer after the block closed is dropped.
    clock = 300;
    block->updateMarginInfo();
    ASSERT_EQ(completions.size(), 2u);
    // The completion is still held by the fixture and now outlives its block. Calling it must not
    // touch the destroyed block; there is no value to compare, so getting through the drain is the
    // whole check.
    block.reset();
    completions.back()(response);
    drainMarginMainQueue();
}

// A theme change after the block was made recolours it and its rows.
TEST_F(OEMarginViewControllerTest, TheBlockFollowsALaterThemeChange) {
    auto block = makeBlock();
    auto response = std::make_shared<CheckMarginResponse>();
    MarginGroup buy;
    buy.operationMode = OperationMode::buy;
    buy.buyInitMargin = 50;
    buy.availableMargin = 900;
    response->marginGroups = {buy};
    // Gives the answer directly, with no request and no clock involved.
    block->showResponse(response);
    drainMarginMainQueue();
    // Walks from the table down to the first row on each call, as a colour change may replace the
    // rows. It needs at least one group, which the check below makes sure of.
    const auto firstStripe = [&] {
        return block->marginTable()
            ->tableGroups()
            .front()
            .objects.front()
            ->dualRowObject()
            ->nameBackgroundColor->light;
    };
    ASSERT_FALSE(block->marginTable()->tableGroups().empty());
    // A copy, because Colors::shared() gives the dark colours once the theme has changed.
    const QColor lightStripe = Colors::shared().tableCellBackgroundColor();
    EXPECT_EQ(firstStripe(), lightStripe);

    ColorManager::applyTheme(ColorTheme::dark);
    // Sent after the theme is applied, so the block reads the dark colours when it recolours
    // itself.
    announceColorThemeChange();
    drainMarginMainQueue();
    const Colors& dark = Colors::shared();
    // If both themes had the same stripe, the comparison below would pass even for a block that
    // ignored the change.
    ASSERT_NE(dark.tableCellBackgroundColor(), lightStripe) << "the themes share the colour";
    EXPECT_EQ(firstStripe(), dark.tableCellBackgroundColor());
    EXPECT_EQ(block->marginTable()->backgroundColor.light, dark.commonContainerBackground());
    const QImage picture = block->grab().toImage();
    picture.save(
        QString::fromStdString((test::artefactFolder("trading") / "margin-block-dark.png").string()));
    // As a block made in the dark theme: the neutral value colour and the
    // group line's band follow too.
    EXPECT_EQ(block->adapter()->colorNeutral, dark.columnTextColor());
    EXPECT_EQ(block->marginTable()->backRenderer().groupByRowBackgroundColor,
              dark.color(ColorEntry::groupByRowBackgroundColor));
    // The theme is shared by the whole process, so it is put back and announced while the block is
    // still there to follow.
    ColorManager::applyTheme(ColorTheme::light);
    announceColorThemeChange();
    drainMarginMainQueue();
}

TEST_F(OEMarginViewControllerTest, TheInformationIconNamesTheBuyingPowerGroup) {
    // The account holds its asset as a pointer to const, so the group is added to a copy, which
    // then takes the place of the old one.
    world.account->currentAsset = [&] {
        auto funds = std::make_shared<AssetAccount>(*world.account->currentAsset);
        BuyingPowerAvailableFundsForEquitiesGroup equities;
        equities.name = "Equities";
        equities.availableMargin = 500;
        funds->buyingPowerAvailableFundsForEquities = {equities};
        return std::shared_ptr<const AssetAccount>(funds);
    }();
    struct Case {
        const char* what;
        std::optional<std::string> buyingPowerName;
        bool icon;
    };
    // Both cases have the same group in the account and the same margin of 900. Only the name in
    // the answer differs, so the name alone decides whether there is an icon.
    for (const Case& c :
         {Case{"named group", std::string("Equities"), true}, Case{"no name", std::nullopt, false}}) {
        auto block = makeBlock();
        block->resize(230, 300);
        block->show();
        auto response = std::make_shared<CheckMarginResponse>();
        MarginGroup buy;
        buy.operationMode = OperationMode::buy;
        buy.availableMargin = 900;
        buy.buyingPowerName = c.buyingPowerName;
        response->marginGroups = {buy};
        block->showResponse(response);
        drainMarginMainQueue();
        // Paints the block now, so the button areas read next belong to the rows of this answer.
        // The picture itself is not used.
        block->grab();
        const auto& buttons = block->marginTable()->renderer().btnCellRects;
        // Has to stop the test on a wrong count, as buttons.front() below needs an entry.
        ASSERT_EQ(buttons.size(), c.icon ? 1u : 0u) << c.what;
        if (!c.icon) {
            continue;
        }
        // A click shows the group's name; a scroll closes it.
        block->quickTableDidClickCell(*block->marginTable(), *buttons.front().cellItem, buttons.front().rect);
        ASSERT_TRUE(block->infoPopover) << c.what;
        EXPECT_EQ(block->infoPopover->text(), QStringLiteral("Equities"));
        const QImage picture = block->grab().toImage();
        picture.save(
            QString::fromStdString((test::artefactFolder("trading") / "margin-block-info.png").string()));
        block->quickTableDidScroll(*block->marginTable());
        // Either way of closing will do: the popover may be gone or merely hidden.
        EXPECT_TRUE(!block->infoPopover || !block->infoPopover->isVisible()) << c.what;
    }
}

} // namespace
} // namespace quantelo

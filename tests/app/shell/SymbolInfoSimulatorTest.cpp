// The symbol information panel end to end over the demo platform: the
// bond's general rows, the refresh button's yield request and the answer's
// new rate in the table, the future's limits, ticks and margins, the forex
// pair's commissions and rebates, and the table panels' "Symbol info" item
// opening the pop-up centred on their window.

#include "ShellTestSupport.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include "cache/DataCache.h"
#include "cache/IQuoteListener.h"
#include "controls/views/InfoPopoverViewController.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "info/symbolinfo/SymbolInfoPopup.h"
#include "info/symbolinfo/SymbolInfoTableAdapter.h"
#include "info/symbolinfo/SymbolInfoViewController.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/SymbolInfo.h"
#include "instruments/TradeSession.h"
#include "instruments/TradeSessionHoliday.h"
#include "platform/BundleResources.h"
#include "platform/QtMainQueue.h"
#include "protocol/LocalizationUtils.h"
#include "session/Session.h"
#include "shell/ApplicationRoot.h"
#include "shell/PanelKinds.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/DualRowItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/panel/TableViewController.h"
#include "workspace/main/RootWindowController.h"
#include "workspace/panel/PanelQuoteStore.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QAction>
#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

// The account and the forex pair both carry the number 1001 but are unrelated: one is looked up as
// an account, the other as a symbol on route 1.
constexpr std::int64_t kSymbolInfoAccount = 1001;
const SymbolID kDemoBond(1, 5001);
const SymbolID kDemoFuture(1, 2001);
const SymbolID kDemoPair(1, 1001);

using Rows = std::vector<std::pair<std::string, std::string>>;

// The rows of the panel's group titled with the key's text: the label as
// drawn and the value, with a second value after " | ".
Rows shownRows(const SymbolInfoViewController& panel, const char* titleKey) {
    Rows rows;
    const QString title = QString::fromStdString(localized(titleKey));
    for (const TableGroup& group : panel.quickTable()->tableGroups()) {
        // Titles are compared as translated text, so the lookup works only with the language that
        // filled the table. The loop goes on after a match, and groups sharing a title have their
        // rows joined.
        if (group.name != title) {
            continue;
        }
        for (const auto& object : group.objects) {
            // A group may hold other kinds of row; the cast gives null for them and they are left
            // out.
            const auto* item = dynamic_cast<const DualRowItem*>(object.get());
            if (item == nullptr) {
                continue;
            }
            const auto& name = item->name()->formatterString();
            const auto& value = item->value()->formatterString();
            // A row without a formatter and a formatter that gives no text both end as an empty
            // string, so a caller cannot tell the two apart.
            std::string text = value ? value().value_or(std::string()) : std::string();
            // A tick band, for instance, has its price range as the value and 12.5 as the
            // alternative, and reads "0.0 <= Price < 10000.0 | 12.5" when the price label is
            // "Price".
            if (item->line()->alternativeValue) {
                text += " | " + *item->line()->alternativeValue;
            }
            // The line's own name stands in only when there is no label formatter. A formatter
            // that gives nothing yields an empty label, which is how the second and later bands of
            // a row appear in the expected lists.
            rows.emplace_back(name ? name().value_or(std::string()) : item->line()->name, std::move(text));
        }
    }
    return rows;
}

// `count` rows from the one labelled `first` on.
Rows rowsFrom(const Rows& rows, const std::string& first, std::size_t count) {
    // Only the first row of a banded block has a label to search for; the bands after it are
    // reached by position.
    const auto found =
        std::find_if(rows.begin(), rows.end(), [&first](const auto& row) { return row.first == first; });
    // Keeps the copy inside the list: asking for 6 rows with 4 left returns 4, and an unknown
    // label leaves 0 and returns an empty list. The comparison in the test then fails instead of
    // reading past the end.
    const auto available = static_cast<std::size_t>(rows.end() - found);
    return Rows(found, found + static_cast<std::ptrdiff_t>(std::min(count, available)));
}

// The rows of `rows` labelled as in `labels`, in their order.
Rows rowsLabelled(const Rows& rows, const std::vector<std::string>& labels) {
    Rows kept;
    for (const auto& row : rows) {
        // The result follows the order of the table, not of the labels, and repeated labels are
        // all kept. A label that no row has is simply left out, so the caller notices it by
        // comparing with a full expected list.
        if (std::find(labels.begin(), labels.end(), row.first) != labels.end()) {
            kept.push_back(row);
        }
    }
    return kept;
}

// The value of the row labelled with the key's text in the panel's groups.
std::optional<std::string> shownValue(const SymbolInfoViewController& panel, const char* key) {
    // The match is on the line's name, where shownRows reports the drawn label, so the two helpers
    // can differ for a row whose label is drawn by a formatter. The first match in any group wins.
    const std::string label = localized(key);
    for (const TableGroup& group : panel.quickTable()->tableGroups()) {
        for (const auto& object : group.objects) {
            const auto* item = dynamic_cast<const DualRowItem*>(object.get());
            if (item != nullptr && item->line()->name == label && item->value()->formatterString()) {
                // A row that is there but has no text gives an empty string, while nullopt means
                // that no such row with a formatter exists. The bond test relies on this to tell
                // that the yield row is not shown yet.
                return item->value()->formatterString()().value_or(std::string());
            }
        }
    }
    return std::nullopt;
}

// Runs the shell's root against the simulator on the Qt main thread. SetUp brings up the queue,
// the simulator, the root with its panel kinds and then the log on; the tests make panels from the
// registry and poll them with the fixture's waitFor, which also runs the Qt events. TearDown stops
// the simulator side first and lets go of the queue last.
class SymbolInfoSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::shellApplication();
        // The rows are read as the user reads them.
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        // In place before the simulator starts and released after the root, so the queue outlives
        // what the session and the panels may post to it.
        mainQueue_ = std::make_unique<ScopedQtMainQueue>();
        SimulatorFixture::SetUp();
        startSimulator(test::scenario("demo.json"));
        root_ = std::make_unique<ApplicationRoot>(test::session());
        root_->workspaces()->workspaces = {std::make_shared<Workspace>()};
        // The registry has to know the panel kinds before a test calls makePanelController with a
        // name.
        registerPanelKinds(root_->registry());
        // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown,
        // which therefore has to cope with a half-built fixture; resetting a null pointer does
        // nothing.
        ASSERT_NO_FATAL_FAILURE(logOn("demo", "symbol-info-test"));
    }

    void TearDown() override {
        SimulatorFixture::TearDown();
        // Work still queued is run while the root is alive; after the reset below it could reach a
        // destroyed object.
        drain();
        root_.reset();
        mainQueue_.reset();
    }

    // Hides the base fixture's waitFor so that each poll first runs the pending Qt events. With
    // the base version the condition would be checked while the updates it waits for still sat in
    // the queue.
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
        // Handling one event can post another, so a single pass may leave work behind. The fixed
        // number of passes keeps events that post themselves again from holding the test here; a
        // longer chain carries on at the next poll.
        for (int pass = 0; pass < 5; ++pass) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // Looked up anew on each call and null until the record has arrived, which is why the tests
    // wait for it before they use it.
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
    // A borrowed pointer to what `made` owns; the cast gives null if the registry made another
    // kind of panel.
    auto* panel = dynamic_cast<SymbolInfoViewController*>(made.get());
    ASSERT_NE(panel, nullptr);
    panel->loadViewIfNeeded();
    panel->showSymbol(bond(), account());
    ASSERT_TRUE(waitFor([&] { return !panel->quickTable()->tableGroups().empty(); }));
    // shownValue returns an optional, so a row that is absent compares unequal to the text and
    // fails the check without a separate test for presence.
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
    // The timer is running from here on, yet the request counts below are exact: a request sent by
    // anything but the two refresh calls would fail them.
    ASSERT_TRUE(panel->refreshButton()->timer() && panel->refreshButton()->timer()->isActive());

    // One request per refresh; each answer moves the rate and refills the row.
    panel->refresh();
    ASSERT_TRUE(waitFor([&] { return shownValue(*panel, "symbolInfo.YTM").has_value(); }));
    EXPECT_EQ(receivedCount(MessageID::YTMRequest), 1u);
    EXPECT_EQ(shownValue(*panel, "symbolInfo.YTM"), "4.85 %");
    panel->refresh();
    // The row already holds 4.85 from the first answer, so waiting for any value would end at
    // once; only the new text shows that the second answer has arrived.
    ASSERT_TRUE(waitFor([&] { return shownValue(*panel, "symbolInfo.YTM") == "4.90 %"; }));
    EXPECT_EQ(receivedCount(MessageID::YTMRequest), 2u);
}

TEST_F(SymbolInfoSimulatorTest, TheFuturesTicksLimitsAndMarginsAndThePairsFeesAndRebates) {
    const auto future = [&] { return root_->panelContext().lookups.symbol(kDemoFuture); };
    const auto pair = [&] { return root_->panelContext().lookups.symbol(kDemoPair); };
    ASSERT_TRUE(waitFor([&] { return future() && pair() && account(); }));
    auto made = makePanelController(root_->registry(), SymbolInfoViewController::kRegistryName);
    auto* panel = dynamic_cast<SymbolInfoViewController*>(made.get());
    ASSERT_NE(panel, nullptr);
    panel->loadViewIfNeeded();
    // The margin rows' labels are made of the product type and the row name, joined by a space.
    const auto label = [](const char* product, const char* row) {
        return localized(product) + " " + localized(row);
    };

    // The limits stand on the previous close of the future's quote.
    const auto listener = std::make_shared<IQuoteListener>();
    // The listener does nothing with what it receives. It is there to have the future's level 1
    // quote subscribed, which brings the previous close.
    root_->panelContext().quotes->subscribe(KXSubscriptionType::quoteLevel1, kDemoFuture, listener);
    root_->panelContext().quotes->scheduleSubscriptionUpdate();
    ASSERT_TRUE(waitFor([&] {
        // The snapshot is null before the first quote, so it is tested before it is read; after
        // that the previous close can still be NaN, which would turn the expected limits into NaN
        // too.
        const QuoteSnapshot quote = future()->quote();
        return quote && !std::isnan(quote->prevClosePrice(kSymbolInfoAccount));
    }));
    const double previousClose = future()->quote()->prevClosePrice(kSymbolInfoAccount);
    panel->showSymbol(future(), account());
    ASSERT_TRUE(waitFor([&] { return !shownRows(*panel, "symbolInfo.3.MarginReg").empty(); }));
    const Rows trading = shownRows(*panel, "symbolInfo.2.TradingInfo");
    const std::string price = localized("symbolInfo.Price");
    // Three cost bands are followed directly by three size bands, hence six rows. Each band
    // includes its lower bound and excludes its upper one: a price of 10000 is in the second, with
    // cost 25 and size 0.5. Cost divided by size is 50 in each band.
    EXPECT_EQ(rowsFrom(trading, localized("symbolInfo.TickCoast"), 6),
              (Rows{{localized("symbolInfo.TickCoast"), "0.0 <= " + price + " < 10000.0 | 12.5"},
                    {"", "10000.0 <= " + price + " < 20000.0 | 25"},
                    {"", "20000.0 <= " + price + " < \u221E | 50"},
                    {localized("symbolInfo.TickSize"), "0.0 <= " + price + " < 10000.0 | 0.25"},
                    {"", "10000.0 <= " + price + " < 20000.0 | 0.5"},
                    {"", "20000.0 <= " + price + " < \u221E | 1"}}));
    // With a previous close of 5000 the limits would be 5500 and 4750. They are worked out from
    // the live quote, as the close is not fixed in the test.
    EXPECT_EQ(
        rowsLabelled(trading, {localized("symbolInfo.HiLimit"), localized("symbolInfo.LowLimit")}),
        (Rows{{localized("symbolInfo.HiLimit"), NumberFormatting::formatLocalized(2, 2, previousClose * 1.1)},
              {localized("symbolInfo.LowLimit"),
               NumberFormatting::formatLocalized(2, 2, previousClose * 0.95)}}))
        << "10 and 5 per cent from the previous close " << previousClose;
    // The whole group is compared, so an added, dropped or reordered row fails. The leverages
    // agree with the first buy margins: 5% is 1:20 and 10% is 1:10.
    EXPECT_EQ(shownRows(*panel, "symbolInfo.3.MarginReg"),
              (Rows{{label("symbolInfo.ProductType.intraday", "symbolInfo.MarginBuy"), "5% / 4% / 3%"},
                    {label("symbolInfo.ProductType.intraday", "symbolInfo.MarginSell"), "6% / 5% / 4%"},
                    {label("symbolInfo.ProductType.carryForward", "symbolInfo.MarginBuy"), "10% / 8% / 6%"},
                    {label("symbolInfo.ProductType.carryForward", "symbolInfo.MarginSell"), "12% / 10% / 8%"},
                    {label("symbolInfo.ProductType.intraday", "symbolInfo.Margin.Leverage"), "1:20"},
                    {label("symbolInfo.ProductType.carryForward", "symbolInfo.Margin.Leverage"), "1:10"}}));

    panel->showSymbol(pair(), account());
    // The same panel still holds the future's groups, so a table that is merely not empty would
    // prove nothing; the wait is for the rebates group.
    ASSERT_TRUE(waitFor([&] { return !shownRows(*panel, "symbolInfo.5.Rebates").empty(); }));
    const std::string amount = localized("symbolInfo.Amount");
    const Rows fees = shownRows(*panel, "symbolInfo.4.Fees");
    // The plan's first band is what the platform charges a fill of a lot.
    EXPECT_EQ(rowsFrom(fees, localized("symbolInfo.PerLot"), 2),
              (Rows{{localized("symbolInfo.PerLot"), "0 <= " + amount + " < 100 | 2.5 USD"},
                    {"", "100 <= " + amount + " < \u221E | 2.0 USD"}}));
    // The pair trades every order type in session, short too, as the order
    // road lets the account do.
    const auto notAllowed = localized("watchlist.allowedOperations.notAllow");
    EXPECT_EQ(shownValue(*panel, "symbolInfo.AllowedOperations"),
              localized("watchlist.allowedOperations.new") + ", " +
                  localized("watchlist.allowedOperations.modify") + ", " +
                  localized("watchlist.allowedOperations.cancel"));
    const auto orderTypes = shownValue(*panel, "symbolInfo.AllowedOrderTypes");
    // Stops the test before the optional is dereferenced below.
    ASSERT_TRUE(orderTypes);
    EXPECT_NE(*orderTypes, notAllowed);
    // The text lists several types, so the check looks for the limit order's name within it and
    // leaves the rest open.
    EXPECT_NE(orderTypes->find(LocalizationUtils::orderTypeText(OrderType::limit, false, -1, false)),
              std::string::npos)
        << *orderTypes;
    EXPECT_EQ(shownValue(*panel, "symbolInfo.AllowShortPositions"), LocalizationUtils::boolText(true));
    EXPECT_EQ(shownValue(*panel, "symbolInfo.CurrentSession"), "Main");
    // The next holiday is one to come.
    const auto session = pair()->instrument()->tradeSession();
    ASSERT_NE(session, nullptr);
    // A session without a next holiday passes with no check.
    if (const auto holiday = session->nextHoliday) {
        // Today is the UTC date, since system_clock counts from the epoch in UTC. A holiday that
        // falls today is accepted.
        const auto today = std::chrono::year_month_day(
            std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
        const auto day = std::chrono::year(static_cast<int>(holiday->expYear)) /
                         static_cast<int>(holiday->expMonth) / static_cast<int>(holiday->expDay);
        EXPECT_GE(day, today) << holiday->name;
    }
    EXPECT_EQ(rowsLabelled(fees, {localized("symbolInfo.SwapBuy"), localized("symbolInfo.SwapSell")}),
              (Rows{{localized("symbolInfo.SwapBuy"), "-0.65 " + localized("general.trading.pips")},
                    {localized("symbolInfo.SwapSell"), "0.12 " + localized("general.trading.pips")}}));
    EXPECT_EQ(shownRows(*panel, "symbolInfo.5.Rebates"),
              (Rows{{localized("symbolInfo.AddLiqudityRebatePerLot"), "0.2 USD"},
                    {localized("symbolInfo.RemoveLiqudityRebatePerLot"), "-0.3 USD"}}));
    EXPECT_FALSE(panel->adapter()->feesTableGroup.infoStr) << "both accounts share their plans";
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
    // The window, as the Qt parent, now deletes the panel. The pointer lets go only after
    // setParent, so the panel has an owner throughout.
    made.release();
    panel->loadViewIfNeeded();
    panel->setSelectedSymbol(bond());
    panel->setSelectedAccount(account());
    // Shown before the item is triggered, because the expected location is read from the frame
    // geometry, which can change when the window appears.
    window.show();
    drain();

    BaseViewController* opened = nullptr;
    std::optional<std::string> location;
    // Has to be registered before the trigger. The callback writes to the two locals above by
    // reference, and they are checked right after the trigger with no wait, so the notification
    // must arrive during the call.
    const auto registration =
        observe(root_->notifications(), RootWindowController::shouldOpenTabInWindowNotification,
                [&](const Notification& notification) {
                    // Gives a pointer to the stored controller pointer, or null when the
                    // notification carries another type.
                    if (const auto* posted = notification.objectAs<BaseViewController*>()) {
                        opened = *posted;
                    }
                    if (notification.userInfo) {
                        const auto found =
                            notification.userInfo->find(RootWindowController::locationInWindowKey);
                        if (found != notification.userInfo->end()) {
                            // any_cast throws if the location is stored as anything but a
                            // std::string, and the exception fails the test.
                            location = std::any_cast<std::string>(found->second);
                        }
                    }
                });
    panel->symbolInfoItem->trigger();
    ASSERT_NE(opened, nullptr);
    // The notification hands over a raw pointer and the test takes it into ownership at once, so
    // that a failed assertion below still deletes the pop-up.
    std::unique_ptr<BaseViewController> owned(opened);
    auto* popup = dynamic_cast<SymbolInfoPopup*>(opened);
    ASSERT_NE(popup, nullptr);
    // With no frame around it, the window at 100, 120 sized 640 by 400 has its centre at 420, 320.
    // The conversion to QRectF matters: QRect's own centre is worked out in whole pixels from the
    // last row and column and would give 419, 319.
    EXPECT_EQ(location, pointText(QRectF(window.frameGeometry()).center()));
    EXPECT_EQ(popup->name().toStdString(),
              localized("panel.watchlist.menu.SymbolInfo") + " " + bond()->fullSymbolName());
    SymbolInfoViewController* embedded = popup->symbolInfoViewController();
    ASSERT_NE(embedded, nullptr);
    // The embedded panel is part of the pop-up and fills its table once events run, so it is
    // polled like a panel of its own.
    ASSERT_TRUE(waitFor([&] { return !embedded->quickTable()->tableGroups().empty(); }));
    EXPECT_EQ(shownValue(*embedded, "symbolInfo.ISIN"), "US912828Z781");
    // Shows that the account selected on the table panel reached the pop-up along with the symbol.
    EXPECT_EQ(embedded->adapter()->shownAccountID, kSymbolInfoAccount);
}

} // namespace
} // namespace quantelo

// End to end over the demo platform: the account details panel of the
// multi-asset account offers its two assets, shows the chosen asset's
// balance and the server's custom fields, lists the account's risk limits
// right after the choice, and an order the simulator fills moves the open
// gross profit on the profit notifications that follow.

#include "ShellTestSupport.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include "account/AccountDetailsTableAdapter.h"
#include "account/AccountDetailsTableViewController.h"
#include "cache/DataCache.h"
#include "controls/inputs/KXPopUpButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "platform/QtMainQueue.h"
#include "session/Session.h"
#include "session/connection/SessionNotification.h"
#include "shell/ApplicationRoot.h"
#include "sim/QuoteFeed.h"
#include "stores/MarketOperationExecutor.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/DualRowItem.h"
#include "tables/engine/view/QuickTable.h"
#include "theme/branding/KXBrandingSettings.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace quantelo {
namespace {

constexpr std::int64_t kDetailsAccount = 1001;
constexpr std::int32_t kDetailsRoute = 1;
constexpr std::int64_t kDetailsEurUsd = 1001;
constexpr std::int64_t kDetailsEuroAccount = 1002;

// The number a money row shows ("24,972.52 EUR", "−4.10 EUR"), in cents;
// none for a row without a number.
std::optional<long long> shownCents(const std::shared_ptr<DualRowItem>& row) {
    const std::string text = row && row->value() ? row->value()->stringValue().value_or("") : "";
    std::string plain;
    for (std::size_t i = 0; i < text.size() && text[i] != ' '; ++i) {
        if (text.compare(i, 3, "\u2212") == 0) {
            plain += '-';
            i += 2;
        } else if (text[i] != ',') {
            plain += text[i];
        }
    }
    std::istringstream in(plain);
    in.imbue(std::locale::classic());
    double value = 0;
    if (plain.empty() || !(in >> value) || !in.eof()) {
        return std::nullopt;
    }
    return std::llround(value * 100);
}

// The keys of the rows the table shows under the group of the title key.
std::vector<std::string> detailsRowsOfGroup(const AccountDetailsTableViewController& panel,
                                            const char* titleKey) {
    std::vector<std::string> keys;
    for (const TableGroup& group : panel.quickTable()->tableGroups()) {
        if (group.name.toStdString() != localized(titleKey)) {
            continue;
        }
        for (const auto& row : group.objects) {
            if (const auto* item = dynamic_cast<const DualRowItem*>(row.get())) {
                keys.push_back(item->line()->key);
            }
        }
    }
    return keys;
}

std::size_t detailsPositionsOf(const DataCache& cache) {
    const auto positions = cache.positionsDictionary.allValues();
    return static_cast<std::size_t>(
        std::count_if(positions.begin(), positions.end(), [](const auto& position) {
            return position && position->accountID == kDetailsAccount;
        }));
}

bool detailsHas(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

class AccountDetailsSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::shellApplication();
        mainQueue_ = std::make_unique<ScopedQtMainQueue>();
        SimulatorFixture::SetUp();
        // The account store keeps the custom items that have a caption.
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        savedCustomInfo_ = KXBrandingSettings::shared().defaultAccountCustomInfo;
        KXBrandingSettings::shared().defaultAccountCustomInfo = {AccountDetailsInfoData::TR_NAK,
                                                                 AccountDetailsInfoData::AVLM};
    }

    void TearDown() override {
        KXBrandingSettings::shared().defaultAccountCustomInfo = savedCustomInfo_;
        SimulatorFixture::TearDown();
        drain();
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

    test::ShellSandbox sandbox_;
    std::unique_ptr<ScopedQtMainQueue> mainQueue_;
    std::vector<AccountDetailsInfoData> savedCustomInfo_;
};

TEST_F(AccountDetailsSimulatorTest, TheMultiAssetAccountShowsItsAssetsLimitsAndAFilledOrdersProfit) {
    startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
        test::makeDemoTradable(json, kDetailsAccount);
        json["quotes"].erase("randomWalkMilliseconds");
    }));
    ApplicationRoot root(test::session());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "account-details-test"));
    const auto cache = test::session().dataCache();
    ASSERT_TRUE(waitFor([&] {
        const auto account = cache->accountWithID(kDetailsAccount);
        return account && account->assetAccounts.size() == 2 && account->currentAsset;
    }));

    AccountDetailsTableViewController panel(root.panelContext());
    panel.isNewController = true;
    panel.selectedAccountID = kDetailsAccount;
    panel.loadViewIfNeeded();
    panel.resize(380, 700);
    drain();
    const AccountDetailsTableAdapter& adapter = *panel.adapter();

    // The assets in order, the pop-up offered.
    ASSERT_EQ(panel.popupButton()->count(), 2);
    EXPECT_EQ(panel.popupButton()->itemText(0), "EUR");
    EXPECT_EQ(panel.popupButton()->itemText(1), "USD");
    EXPECT_TRUE(panel.popupShown());

    // The risk limits right after the choice, without a later notification.
    const auto risk = detailsRowsOfGroup(panel, "panel.accountDetails.Groups.5.RiskManagement");
    EXPECT_TRUE(detailsHas(risk, "panel.accounts.DailyLossLimit"));
    EXPECT_TRUE(detailsHas(risk, "panel.accounts.MaxPositions"));
    EXPECT_TRUE(detailsHas(risk, "panel.accounts.MaxOrderCapital"));
    EXPECT_EQ(adapter.maxOrderCapitalRowItem->value()->stringValue(),
              localized("panel.accounts.accountDetails.maxOrederCapital.Unlimited"));
    EXPECT_EQ(adapter.maxPositionsRowItem->value()->stringValue(), "50");
    // The server's custom fields in their groups.
    EXPECT_EQ(detailsRowsOfGroup(panel, "panel.accountDetails.Groups.11.CashAndBuyingPower"),
              std::vector<std::string>{"TR_NAK"});
    EXPECT_EQ(detailsRowsOfGroup(panel, "panel.accountDetails.Groups.7.AccountDetails"),
              std::vector<std::string>{"AVLM"});
    EXPECT_TRUE(detailsHas(detailsRowsOfGroup(panel, "panel.accountDetails.Groups.1.General"), "Equities"));

    // EUR shows its own balance and custom values.
    panel.didSelectItem(panel.popupButton()->findText("EUR"));
    ASSERT_TRUE(waitFor(
        [&] { return std::abs(adapter.balanceRowItem->value()->realValue().value_or(0) - 5000) < 1e-6; }));
    EXPECT_EQ(panel.popupTitle(), "EUR");
    panel.regroup();
    ASSERT_EQ(adapter.customDataRowItems.size(), 2u);
    EXPECT_EQ(adapter.customDataRowItems.front()->value()->stringValue(), "5000.00");

    // Back to USD; an order filled there moves the open gross profit once the
    // quote moves and the profits are counted again.
    panel.didSelectItem(panel.popupButton()->findText("USD"));
    ASSERT_TRUE(waitFor([&] {
        return std::abs(adapter.balanceRowItem->value()->realValue().value_or(0) - 5000) > 1e-6 &&
               adapter.openGrossRowItem->value()->realValue().has_value();
    }));
    const double grossBefore = adapter.openGrossRowItem->value()->realValue().value_or(0);
    int profitsUpdated = 0;
    const auto counting = observe(root.panelContext().notifications, SessionNotification::profitsUpdated(),
                                  [&profitsUpdated](const Notification&) { ++profitsUpdated; });
    const std::size_t positionsBefore = detailsPositionsOf(*cache);
    Order order;
    order.symbolID = SymbolID(kDetailsRoute, kDetailsEurUsd);
    order.accountID = kDetailsAccount;
    order.operationType = MarketOperationType::buy;
    order.orderType = OrderType::market;
    order.validity = OrderValidity::day;
    order.setAmount(Decimal(1));
    root.executor()->placeOrder(order);
    ASSERT_TRUE(waitFor([&] { return detailsPositionsOf(*cache) > positionsBefore; }))
        << "no filled position";
    // The terminal asks for the instrument's quotes only as the order fills,
    // and the platform quotes only what is asked for by then: a quote moved
    // before that request arrives never reaches the terminal.
    ASSERT_TRUE(waitFor([&] {
        return !sim_->quoteSubscribers(kDetailsRoute, kDetailsEurUsd, sim::QuoteFeed::kLevel1).empty();
    })) << "no quotes asked for the position's instrument";
    sim_->setQuote(kDetailsRoute, kDetailsEurUsd, 1.2000, 1.2002);
    ASSERT_TRUE(waitFor(
        [&] {
            const auto gross = adapter.openGrossRowItem->value()->realValue();
            return profitsUpdated > 0 && gross && std::abs(*gross - grossBefore) > 1e-6;
        },
        std::chrono::seconds(15)))
        << "gross stays " << grossBefore;
    EXPECT_GT(adapter.positionsRowItem->value()->realValue().value_or(0), 0);
}

// The euro account with a position open, its quote moving faster than the
// platform tells the account's figures (once a second at the most): at every
// move the rows a trader adds up are of one valuation. "Available margin" is
// the projected balance less the initial margin, "Available for withdrawal"
// the balance with the open loss (no open gain) less the initial margin, as
// the platform values them.
TEST_F(AccountDetailsSimulatorTest, TheEuroAccountsRowsAddUpAtEveryMoveOfTheQuote) {
    startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
        test::makeDemoTradable(json, kDetailsEuroAccount);
        json["quotes"].erase("randomWalkMilliseconds");
    }));
    ApplicationRoot root(test::session());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "account-details-sums-test"));
    const auto cache = test::session().dataCache();
    ASSERT_TRUE(waitFor([&] {
        const auto account = cache->accountWithID(kDetailsEuroAccount);
        return account && account->currentAsset && account->currentAsset->assetType;
    }));
    AccountDetailsTableViewController panel(root.panelContext());
    panel.isNewController = true;
    panel.selectedAccountID = kDetailsEuroAccount;
    panel.loadViewIfNeeded();
    panel.resize(380, 700);
    panel.show();
    drain();
    const AccountDetailsTableAdapter& adapter = *panel.adapter();

    const auto positions = [&] {
        const auto all = cache->positionsDictionary.allValues();
        return std::count_if(all.begin(), all.end(), [](const auto& position) {
            return position && position->accountID == kDetailsEuroAccount;
        });
    };
    const auto before = positions();
    Order order;
    order.symbolID = SymbolID(kDetailsRoute, kDetailsEurUsd);
    order.accountID = kDetailsEuroAccount;
    order.operationType = MarketOperationType::buy;
    order.orderType = OrderType::market;
    order.validity = OrderValidity::day;
    order.setAmount(Decimal(1));
    root.executor()->placeOrder(order);
    ASSERT_TRUE(waitFor([&] { return positions() > before; })) << "no filled position";
    ASSERT_TRUE(waitFor([&] {
        return !sim_->quoteSubscribers(kDetailsRoute, kDetailsEurUsd, sim::QuoteFeed::kLevel1).empty();
    })) << "no quotes asked for the position's instrument";

    // What the rows read that does not add up; empty when they do.
    const auto mismatch = [&]() -> std::string {
        const auto balance = shownCents(adapter.balanceRowItem);
        const auto projected = shownCents(adapter.projectBalanceRowItem);
        const auto initial = shownCents(adapter.initialMarginReqRowItem);
        const auto available = shownCents(adapter.availableFundsRowItem);
        const auto withdrawal = shownCents(adapter.withdrawalRowItem);
        const auto gross = shownCents(adapter.openGrossRowItem);
        if (!balance || !projected || !initial || !available || !withdrawal || !gross) {
            return "a row has no number";
        }
        std::ostringstream out;
        if (*available != *projected - *initial) {
            out << "Available margin " << *available << " is not Projected balance " << *projected
                << " less Initial margin " << *initial << "; ";
        }
        const long long withdrawable = std::max(0LL, *balance + std::min(*gross, 0LL) - *initial);
        if (*withdrawal != withdrawable) {
            out << "Available for withdrawal " << *withdrawal << " is not " << withdrawable << " (balance "
                << *balance << ", open " << *gross << ", initial margin " << *initial << "); ";
        }
        return out.str();
    };
    // The first quote since the fill prices the position; the platform's
    // figures of it come in time, the margin of the lot held.
    sim_->setQuote(kDetailsRoute, kDetailsEurUsd, 1.0843, 1.0845);
    ASSERT_TRUE(waitFor([&] {
        const auto initial = shownCents(adapter.initialMarginReqRowItem);
        const auto gross = shownCents(adapter.openGrossRowItem);
        return initial && *initial > 0 && gross && *gross != 0 && mismatch().empty();
    })) << mismatch();

    // Losses and gains, each move seen by the open gross profit before the
    // platform's next figures come.
    const double bids[] = {1.0850, 1.0861, 1.0838, 1.0872, 1.0829, 1.0866, 1.0791};
    for (const double bid : bids) {
        SCOPED_TRACE(bid);
        const auto grossBefore = shownCents(adapter.openGrossRowItem);
        sim_->setQuote(kDetailsRoute, kDetailsEurUsd, bid, bid + 0.0002);
        ASSERT_TRUE(waitFor([&] { return shownCents(adapter.openGrossRowItem) != grossBefore; }))
            << "the open gross profit stays";
        EXPECT_EQ(mismatch(), "");
    }
}

} // namespace
} // namespace quantelo

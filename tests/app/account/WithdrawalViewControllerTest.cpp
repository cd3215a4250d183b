// The withdrawal window over a data cache: the rows an account shows, the
// fee by plan, the amount from a wanted remains, the checks and their texts,
// the asset choice and what a press does when the funds moved meanwhile.

#include "AssetsTestSupport.h"

#include "account/WithdrawalViewController.h"
#include "controls/buttons/QLButton.h"
#include "properties/kinds/DecimalNumberDynProperty.h"
#include "properties/kinds/StringDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "trading/CommissionPlan.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace quantelo {
namespace {

using WithdrawalPanel = WithdrawalViewController;
using WithdrawalControls = WithdrawalViewController::UpdatingControls;

class WithdrawalViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        account = world.account(10, "EUR");
        account->rules.allowTrading = true;
        account->rules.allowWithdrawal = true;
        account->commissionPlanID = 4;
        auto asset = std::make_shared<AssetAccount>(*account->currentAsset);
        asset->withdrawalAvaiable = 1010;
        account->assetAccounts[asset->assetID] = asset;
        account->currentAsset = asset;
    }
    // The plan of the account (none: no plan).
    void usePlan(std::optional<CommissionPlan> plan) {
        std::unordered_map<std::int64_t, std::shared_ptr<const CommissionPlan>> plans;
        if (plan) {
            plans[4] = std::make_shared<CommissionPlan>(*plan);
        }
        world.cache->commissionPlanDictionary.set(plans);
    }
    static CommissionPlan percentPlan(double percent, double min, double max) {
        CommissionPlan plan;
        plan.comissionTypeForWithdrawal = TransferCommissionType::percentage;
        plan.withdrawalCommissionPercentage = percent;
        plan.withdrawalCommissionMinFee = min;
        plan.withdrawalCommissionMaxFee = max;
        plan.withdrawalCommissionCurrencyId = 910;
        return plan;
    }
    std::unique_ptr<WithdrawalPanel> open() {
        world.context.workspaces->workspaces.front()->toolbarPreferences.widgetAccountID = 10;
        auto panel = std::make_unique<WithdrawalPanel>(world.context);
        panel->loadViewIfNeeded();
        world.drain();
        return panel;
    }

    test::AssetsWorld world;
    std::shared_ptr<Account> account;
};

TEST_F(WithdrawalViewControllerTest, FeesByPlan) {
    CommissionPlan fixed;
    fixed.comissionTypeForWithdrawal = TransferCommissionType::fixedFee;
    fixed.withdrawalCommissionFixedFee = 2;
    // A fee currency with no known rate to the asset counts at 1.
    fixed.withdrawalCommissionCurrencyId = 777;
    struct Case {
        const char* name;
        CommissionPlan plan;
        double amount;
        double fee;
    };
    const Case cases[] = {
        {"fixed 2, no rate", fixed, 100, 2},
        {"1 %, at least 5, of 100", percentPlan(1, 5, 0), 100, 5},
        {"1 %, at least 5, of 1000", percentPlan(1, 5, 0), 1000, 10},
        {"1 %, at most 3", percentPlan(1, 0, 3), 1000, 3},
    };
    const auto panel = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        usePlan(c.plan);
        panel->editorChanged(WithdrawalControls::amount, Decimal(static_cast<std::int64_t>(c.amount)));
        EXPECT_DOUBLE_EQ(panel->withdrawalFee(), c.fee);
    }
}

// Both parts: the fixed fee, in the plan's currency at its rate, and the
// share of the amount; the sum held between the bounds, each in the plan's
// currency at the rate too. USD, the plan's currency, is 0.5 EUR: the fixed
// 4 USD is 2 EUR, the bounds 3 and 10 EUR.
TEST_F(WithdrawalViewControllerTest, AFixedAndPercentageFeeAddsBothPartsWithinTheBounds) {
    AssetType usd("USD");
    usd.assetID = 920;
    world.cache->assetTypeDictionary.setValue(usd, 920);
    world.rates[{"USD", "EUR"}] = 0.5;
    const auto plan = [](double max) {
        CommissionPlan made = percentPlan(1, 6, max);
        made.comissionTypeForWithdrawal = TransferCommissionType::fixedAndPercentage;
        made.withdrawalCommissionFixedFee = 4;
        made.withdrawalCommissionCurrencyId = 920;
        return made;
    };
    struct Case {
        const char* name;
        double max;
        std::int64_t amount;
        double fee;
    };
    const Case cases[] = {
        {"2 + 0.50, below the least", 20, 50, 3}, {"2 + 1, on the least", 20, 100, 3},
        {"2 + 1.50, within", 20, 150, 3.5},       {"2 + 1.23, cut to the cent", 20, 123, 3.23},
        {"2 + 8, on the most", 20, 800, 10},      {"2 + 9, above the most", 20, 900, 10},
        {"2 + 9, no most", 0, 900, 11},
    };
    const auto panel = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        usePlan(plan(c.max));
        panel->editorChanged(WithdrawalControls::amount, Decimal(c.amount));
        EXPECT_DOUBLE_EQ(panel->withdrawalFee(), c.fee);
    }
    // A share with a third decimal is cut to the cent, not rounded: 2 + 1.236.
    usePlan(plan(20));
    panel->editorChanged(WithdrawalControls::amount, Decimal::fromString("123.6"));
    EXPECT_DOUBLE_EQ(panel->withdrawalFee(), 3.23);
    EXPECT_EQ(panel->feeText(), "3.23 EUR");
}

// From a wanted remains the amount leaves room for the fee's fixed part:
// 1,010 EUR available, nothing to remain.
TEST_F(WithdrawalViewControllerTest, TheRemainsGiveTheAmountLessAFixedPart) {
    AssetType usd("USD");
    usd.assetID = 920;
    world.cache->assetTypeDictionary.setValue(usd, 920);
    world.rates[{"USD", "EUR"}] = 0.5;
    CommissionPlan fixed;
    fixed.comissionTypeForWithdrawal = TransferCommissionType::fixedFee;
    fixed.withdrawalCommissionFixedFee = 4;
    fixed.withdrawalCommissionCurrencyId = 920;
    CommissionPlan both = percentPlan(1, 6, 0);
    both.comissionTypeForWithdrawal = TransferCommissionType::fixedAndPercentage;
    both.withdrawalCommissionFixedFee = 4;
    both.withdrawalCommissionCurrencyId = 920;
    // 4.014 USD = 2.007 EUR: a fixed part with a third decimal, cut to the
    // cent as the fee itself is (rounded, the amount would be 1,007.99).
    CommissionPlan thirdDecimal = fixed;
    thirdDecimal.withdrawalCommissionFixedFee = 4.014;
    CommissionPlan bothThirdDecimal = both;
    bothThirdDecimal.withdrawalCommissionFixedFee = 4.014;
    // Bounds in the plan's currency: converted before they bound, from a
    // currency worth less than the asset (USD) and from one worth more (GBP,
    // 2 EUR), each bound on either side of the share of 10 EUR.
    AssetType gbp("GBP");
    gbp.assetID = 930;
    world.cache->assetTypeDictionary.setValue(gbp, 930);
    world.rates[{"GBP", "EUR"}] = 2;
    const auto boundIn = [](std::int64_t currency, double min, double max) {
        CommissionPlan plan = percentPlan(1, min, max);
        plan.withdrawalCommissionCurrencyId = currency;
        return plan;
    };
    struct Case {
        const char* name;
        CommissionPlan plan;
        double amount;
    };
    const Case cases[] = {
        // 4 USD = 2 EUR.
        {"fixed 2", fixed, 1008},
        {"fixed 2.007", thirdDecimal, 1008},
        // (1,010 - 2) / 1.01 = 998.0198; its fee 2 + 9.98 cut to the cent.
        {"fixed 2 and 1 %", both, 998.02},
        // 1,010 / 1.01 = 1,000 would pay 10: the plan's most, 3, leaves 1,007.
        {"1 %, at most 3", percentPlan(1, 0, 3), 1007},
        // And its least: 1 % of 1,010 / 1.01 is 10, below 12.
        {"1 %, at least 12", percentPlan(1, 12, 0), 998},
        // The fixed part of 2.007 EUR cut to 2.00 beside the percentage
        // (rounded to 2.01 the amount would be 998.01).
        {"fixed 2.007 and 1 %", bothThirdDecimal, 998.02},
        // At most 6 USD = 3 EUR (unconverted, 6 would leave 1,004).
        {"1 %, at most 6 USD", boundIn(920, 0, 6), 1007},
        // At least 24 USD = 12 EUR (unconverted, 24 would leave 986).
        {"1 %, at least 24 USD", boundIn(920, 24, 0), 998},
        // At least 16 USD = 8 EUR, below the share: no bound (compared
        // unconverted, 16 would bound it to 8 and leave 1,002, whose fee
        // 10.02 makes 1,012.02 of the 1,010).
        {"1 %, at least 16 USD", boundIn(920, 16, 0), 1000},
        // At most 16 USD = 8 EUR, below the share: bound to 8.
        {"1 %, at most 16 USD", boundIn(920, 0, 16), 1002},
        // At least 8 GBP = 16 EUR, above the share: bound to 16.
        {"1 %, at least 8 GBP", boundIn(930, 8, 0), 994},
        // At most 8 GBP = 16 EUR, above the share: no bound.
        {"1 %, at most 8 GBP", boundIn(930, 0, 8), 1000},
        // 1,010 / 1.03 = 980.5825: its fee 29.4175 cut to the cent, not
        // rounded (29.42 would leave a cent unspent).
        {"3 %", percentPlan(3, 0, 0), 980.59},
    };
    const auto panel = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        usePlan(c.plan);
        panel->editorChanged(WithdrawalControls::remains, Decimal::zero());
        EXPECT_DOUBLE_EQ(panel->amount.doubleValue(), c.amount);
        EXPECT_DOUBLE_EQ(panel->amount.doubleValue() + panel->withdrawalFee(), 1010);
    }
}

TEST_F(WithdrawalViewControllerTest, TheRemainsGiveTheAmountAndTheAmountTheRemains) {
    usePlan(percentPlan(1, 0, 0));
    const auto panel = open();
    panel->editorChanged(WithdrawalControls::remains, Decimal::zero());
    EXPECT_EQ(panel->amount.doubleValue(), 1000);
    EXPECT_EQ(panel->amountDP->value().doubleValue(), 1000);
    EXPECT_EQ(panel->feeText(), "10.00 EUR");
    EXPECT_EQ(panel->checkWithdrawal(), std::nullopt);

    panel->editorChanged(WithdrawalControls::amount, Decimal(2000));
    EXPECT_EQ(panel->remains.doubleValue(), 1010 - 2000 - 20);
    EXPECT_EQ(panel->remainsDP->value().doubleValue(), -1010);
    EXPECT_EQ(panel->checkWithdrawal(), "The amount is wrong or exceeds the available funds");
}

TEST_F(WithdrawalViewControllerTest, ChecksInOrder) {
    usePlan(std::nullopt);
    bool unlocked = true;
    world.context.connection.isTradingUnlocked = [&unlocked] { return unlocked; };
    const auto panel = open();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::int64_t amount;
        std::optional<std::string> error;
    };
    const std::string wrong = "The amount is wrong or exceeds the available funds";
    const Case cases[] = {
        {"nothing to withdraw", {}, 0, wrong},
        {"all that is available", {}, 1010, std::nullopt},
        {"more than available", {}, 1011, wrong},
        {"trading locked", [&] { unlocked = false; }, 5, "Account ACC-10 is closed for trading"},
        {"the user closed for trading", [&] { unlocked = true, account->rules.allowTrading = false; }, 5,
         "The user is closed for trading"},
        {"no withdrawal right",
         [&] { account->rules.allowTrading = true, account->rules.allowWithdrawal = false; }, 5,
         "Withdrawal is not available for this account"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.arrange) {
            c.arrange();
        }
        panel->editorChanged(WithdrawalControls::amount, Decimal(c.amount));
        EXPECT_EQ(panel->checkWithdrawal(), c.error);
        EXPECT_EQ(panel->withdrawBtn->isEnabled(), !c.error);
    }
}

TEST_F(WithdrawalViewControllerTest, FeeRowsAndAssetRowFollowThePlanAndTheAccount) {
    usePlan(std::nullopt);
    {
        const auto panel = open();
        EXPECT_FALSE(panel->assetDP);
        panel->recalculate();
        EXPECT_TRUE(panel->feeDP->hidden());
        EXPECT_TRUE(panel->requiredAmountDP->hidden());
    }
    // A multi-asset account offers its assets by name; another asset starts at 0.
    account->accountType = AccountType::multiAsset;
    for (const auto& [id, name] : {std::pair<std::int64_t, std::string>{3, "USD"}, {2, "CHF"}}) {
        auto asset = std::make_shared<AssetAccount>();
        asset->assetID = id;
        asset->assetType = std::make_shared<AssetType>(name);
        account->assetAccounts[id] = asset;
    }
    usePlan(percentPlan(1, 0, 0));
    const auto panel = open();
    ASSERT_TRUE(panel->assetDP);
    std::vector<std::string> names;
    for (const auto& [value, name] : panel->assetDP->items) {
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"CHF", "EUR", "USD"}));
    panel->editorChanged(WithdrawalControls::amount, Decimal(100));
    EXPECT_FALSE(panel->feeDP->hidden());
    panel->assetChanged(*panel->currentAssetID);
    EXPECT_EQ(panel->amount.doubleValue(), 100);
    panel->assetChanged(3);
    EXPECT_EQ(panel->amount.doubleValue(), 0);
}

TEST_F(WithdrawalViewControllerTest, APressChecksTheFundsOfTheMomentAndKeepsAnUnsentAmount) {
    usePlan(std::nullopt);
    int asked = 0;
    world.context.requests = [&asked]() -> std::shared_ptr<ServerRequests> {
        ++asked;
        return nullptr;
    };
    const auto panel = open();
    panel->editorChanged(WithdrawalControls::amount, Decimal(500));
    ASSERT_TRUE(panel->withdrawBtn->isEnabled());
    // The funds fell before the press, with no notification yet.
    auto poorer = std::make_shared<Account>(*account);
    auto asset = std::make_shared<AssetAccount>(*account->currentAsset);
    asset->withdrawalAvaiable = 100;
    poorer->assetAccounts[asset->assetID] = asset;
    world.cache->accountsDictionary.setValue(poorer, 10);
    panel->withdraw();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(panel->amount.doubleValue(), 500);
    EXPECT_EQ(panel->errorLabel->text(),
              QStringLiteral("The amount is wrong or exceeds the available funds"));
    EXPECT_FALSE(panel->withdrawBtn->isEnabled());

    // Without a connection nothing goes: the amount stays, the reason shows.
    panel->editorChanged(WithdrawalControls::amount, Decimal(50));
    panel->withdraw();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(panel->amount.doubleValue(), 50);
    EXPECT_FALSE(panel->errorLabel->isHidden());
}

} // namespace
} // namespace quantelo

// The figures an asset account and an asset balance compute: buying power
// and leverage from the account's risk plan, and the value of a holding in
// the account's currency.

#include "accounts/AssetAccount.h"

#include "accounts/Account.h"
#include "accounts/AssetBalance.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "messages/PlanMessages.h"
#include "support/SymbolBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace quantelo {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A risk-plan entry with the ids given (-1: every) and one initial margin.
RiskPlanEntryGroup entry(std::optional<double> initialMargin, std::int32_t routeID = -1,
                         std::optional<std::int8_t> productType = 0) {
    RiskPlanEntryGroup group;
    group.routeID = routeID;
    group.productType = productType;
    // Without a margin the coefficient list stays empty, which is a different case from a
    // coefficient of 0.
    if (initialMargin) {
        MarginCoefficientGroup coefficient;
        coefficient.initMarginCallSize = *initialMargin;
        group.marginCoefficients.push_back(coefficient);
    }
    return group;
}

// Compares two optional figures and treats NaN as equal to NaN, which an ordinary comparison would
// not. ASSERT_EQ leaves this function when only one side has a value, so the code below it does
// not read an empty optional; the calling test goes on with its next check.
void expectSame(std::optional<double> actual, std::optional<double> expected) {
    ASSERT_EQ(actual.has_value(), expected.has_value());
    if (expected && std::isnan(*expected)) {
        EXPECT_TRUE(std::isnan(*actual));
    } else if (expected) {
        EXPECT_DOUBLE_EQ(*actual, *expected);
    }
}

TEST(AssetAccountTest, BuyingPowerAndLeverageComeFromTheAccountsRiskPlan) {
    struct Case {
        const char* name;
        std::optional<std::vector<RiskPlanEntryGroup>> plan; // none: the account's plan is unknown
        double availableFunds;
        std::optional<double> buyingPower;
        std::optional<double> leverage;
    };
    // Buying power is the available funds divided by the initial margin, and leverage is 1 divided
    // by it: with 0.02 that is 1000 / 0.02 = 50000 and 1 / 0.02 = 50. A margin of 0 or none gives
    // NaN, not infinity. With no plan or no entry for route -1 there is no value at all.
    const Case cases[] = {
        {"no plan", std::nullopt, 1000, std::nullopt, std::nullopt},
        {"margin 0.02", std::vector{entry(0.02)}, 1000, 50000.0, 50.0},
        {"no funds", std::vector{entry(0.02)}, 0, 0.0, 50.0},
        {"margin 0", std::vector{entry(0.0)}, 1000, kNaN, kNaN},
        {"no margin coefficient", std::vector{entry(std::nullopt)}, 1000, kNaN, kNaN},
        {"only a route's entry", std::vector{entry(0.5, 3)}, 1000, std::nullopt, std::nullopt},
        {"the default entry follows a route's", std::vector{entry(0.5, 3), entry(0.25)}, 100, 400.0, 4.0},
        // The leverage reads the default entry of product type 0 only.
        {"default entry of another product type", std::vector{entry(0.1, -1, 2)}, 100, 1000.0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new cache for each case keeps the plan of one case out of the next.
        DataCache cache;
        Account account;
        account.riskPlanID = 7;
        // The plan is filed under the id the account refers to. Without one the lookup of plan 7
        // finds nothing.
        if (c.plan) {
            auto plan = std::make_shared<RiskPlanMessage>();
            plan->riskPlanID = 7;
            plan->riskPlanEntries = *c.plan;
            cache.riskPlanMessageDictionary.modify([&](auto& plans) { plans[7] = plan; });
        }
        AssetAccount asset;
        asset.availableFunds = c.availableFunds;
        expectSame(asset.buyingPower(account, cache), c.buyingPower);
        expectSame(asset.leverage(account, cache), c.leverage);
    }
}

// Sets up a USD account that can hold SAP shares priced in EUR, so a value needs all of these: an
// asset type in the cache, a pricing symbol with a trade price, the account's currency and a cross
// rate.
class AssetBalanceValueTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto usd = std::make_shared<AssetAccount>();
        usd->assetType = std::make_shared<AssetType>("USD");
        auto owner = std::make_shared<Account>();
        // The target currency comes from the asset type of the account's current asset, so it must
        // be set before the account is stored as const.
        owner->currentAsset = usd;
        account_ = owner;

        auto share = std::make_shared<AssetType>("SAP");
        share->pricingSymbolID = kPricing;
        cache_.assetTypeByNameDictionary.setValue(share, "SAP");
        setTradePrice(120.0);
    }

    // Changes the price by storing a new symbol under the same id, replacing the earlier one. The
    // instrument's exp2 is the currency the price is in.
    void setTradePrice(double price) {
        auto instrument = std::make_shared<Instrument>();
        instrument->exp2 = "EUR";
        Quote quote;
        quote.tradePrice = price;
        cache_.symbolsDictionary.get()->setValue(
            test::SymbolBuilder().id(kPricing).instrument(instrument).quote(quote).shared(), kPricing);
    }

    // 100 shares at the start of the day less 30 sold today leaves 70, both held and available.
    AssetBalance balance() const {
        AssetBalance held("SAP", account_, CalculationMethod::last, AssetTradingMode::general);
        held.startDayQty = 100;
        held.todayTradedQty = -30;
        return held;
    }

    const SymbolID kPricing = SymbolID(1, 300);
    DataCache cache_;
    // The fixture has to own the account, because a balance refers to it weakly and would find it
    // gone after SetUp.
    std::shared_ptr<const Account> account_;
    // Answers for EUR to USD alone. Swapped or wrong currencies give NaN, which then shows in the
    // value instead of passing unnoticed.
    const AssetBalance::CrossRate eurToUsd_ = [](const std::string& from, const std::string& to) {
        return from == "EUR" && to == "USD" ? 1.5 : kNaN;
    };
};

TEST_F(AssetBalanceValueTest, TheHoldingIsValuedAtTheLastTradeInTheAccountsCurrency) {
    const auto held = balance();
    // 70 held and available, at 120 EUR, at 1.5 USD per EUR.
    EXPECT_DOUBLE_EQ(held.currentValue(cache_, eurToUsd_), 70 * 120.0 * 1.5);
    EXPECT_DOUBLE_EQ(held.availableValue(cache_, eurToUsd_), 70 * 120.0 * 1.5);
    auto bought = held;
    // Shares bought today split the two figures: 120 are held, worth 21600, but 100 are available,
    // worth 18000.
    bought.todayTradedQty = 20;
    EXPECT_DOUBLE_EQ(bought.currentValue(cache_, eurToUsd_), 120 * 120.0 * 1.5);
    EXPECT_DOUBLE_EQ(bought.availableValue(cache_, eurToUsd_), 100 * 120.0 * 1.5);
}

TEST_F(AssetBalanceValueTest, WithoutAPriceOrACurrencyTheValueIsNotANumber) {
    // A trade price of 0 means that there is no price, so the value is NaN and not a holding worth
    // 0.
    setTradePrice(0.0);
    EXPECT_TRUE(std::isnan(balance().currentValue(cache_, eurToUsd_)));
    setTradePrice(120.0);
    auto orphan = balance();
    // Drops the account from this copy only; without it there is no currency to convert into.
    orphan.account.reset();
    EXPECT_TRUE(std::isnan(orphan.availableValue(cache_, eurToUsd_)));
    // The cache has no asset type named IBM, so no pricing symbol can be found for it.
    AssetBalance unknown("IBM", account_, CalculationMethod::last, AssetTradingMode::general);
    EXPECT_TRUE(std::isnan(unknown.currentValue(cache_, eurToUsd_)));
}

} // namespace
} // namespace quantelo

/*
 * Runs MarginTableAdapter against a simulated order-entry world and checks the table groups it
 * builds from an order and a margin response. Each test prepares the account, symbol or route
 * first, then makes an order builder and a CheckMarginResponse, calls buildGroups, and reads the
 * rows back by their localized names. The first group holds the account and risk figures, and a
 * second group appears when there are fees to list. Expected values are formatted texts and
 * colours, so the tests depend on the current language and on the two-decimal precision given to
 * the test accounts. The last test adds its own risk plan source to drive the row about short
 * positions.
 */
#include "trading/orderentry/MarginTableAdapter.h"

#include "../OrderEntryTestSupport.h"

#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/RiskPlanSource.h"
#include "instruments/Route.h"
#include "messages/CommissionConversion.h"
#include "messages/MarginGroups.h"
#include "messages/RuleMessages.h"
#include "platform/BundleResources.h"
#include "protocol/LocalizationUtils.h"
#include "support/TestApplication.h"
#include "tables/engine/model/DualRowItem.h"
#include "theme/Colors.h"
#include "trading/RiskPlanEntry.h"
#include "trading/model/MarketOperationsBuilder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>

#include <cmath>

namespace quantelo {
namespace {

// Commissions in asset 1 are dollars; a currency converts only to itself.
class DollarConversion final : public CommissionConversion {
public:
    // Any id other than 1 is named EUR, which matches the euro account with id 2 in the
    // multi-asset test.
    std::string assetName(std::int64_t assetID) const override { return assetID == 1 ? "USD" : "EUR"; }
    // Both names must be present and equal to give a rate of 1; a missing name or a real pair such
    // as USD to EUR gives NaN, meaning no rate. The fee amounts expected below therefore come
    // through unscaled.
    double crossRate(const std::optional<std::string>& from,
                     const std::optional<std::string>& to) const override {
        return from && to && *from == *to ? 1.0 : std::nan("");
    }
};

// The funds equal the balance, so any gap seen later between the two comes from the margin
// response. The precision of 2 is why a balance of 1000 is expected as "1000.00".
std::shared_ptr<AssetAccount> assetAccount(std::int64_t assetID, const std::string& name, double balance) {
    auto asset = std::make_shared<AssetType>(name);
    asset->assetID = assetID;
    auto account = std::make_shared<AssetAccount>();
    account->assetID = assetID;
    account->assetType = asset;
    account->assetPresission = 2;
    account->balance = balance;
    account->availableFunds = balance;
    return account;
}

// The buy and sell margins differ (100 and 110) so that a row filled from the wrong side would
// show a different number. The available margin of 900 sits below the fixture's balance of 1000,
// which gives the portfolio impact a non-zero value.
MarginGroup record(OperationMode mode) {
    MarginGroup group;
    group.operationMode = mode;
    group.availableMargin = 900;
    group.buyInitMargin = 100;
    group.sellInitMargin = 110;
    return group;
}

// The last member is asset 1, the dollar asset of DollarConversion, so a fee needs no conversion
// on a USD account.
CommissionResponseGroup fee(KXCommissionType type, double amount) {
    return CommissionResponseGroup{type, amount, 1};
}

class MarginTableAdapterTest : public ::testing::Test {
protected:
    // The application and the resource root are set up first because the row names and texts are
    // looked up through localization. The default scene is a EUR/USD forex symbol and a single
    // dollar account holding 1000; tests override parts of it before they build an order.
    void SetUp() override {
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        auto instrument = std::make_shared<Instrument>();
        instrument->exp1 = "EUR";
        instrument->exp2 = "USD";
        instrument->type = KXInstrumentType::forex;
        world.symbolBuilder().instrument(instrument);
        world.account->currentAsset = assetAccount(1, "USD", 1000);
    }
    // The language is global state that outlives the fixture, and one test ends in German, so it
    // is put back to English for whichever test runs next.
    void TearDown() override { AppLocale::setLanguage(AppLocale::English); }

    // Makes a fresh builder for one unit of the world's symbol. Set the assets map before calling
    // this, since its entries are copied into the cache's name lookup here; with an empty map the
    // cache is left alone.
    std::shared_ptr<MarketOperationsBuilder> order(MarketOperationType side) {
        auto builder = std::make_shared<MarketOperationsBuilder>(world.environment());
        for (const auto& [id, asset] : assets) {
            world.cache->assetTypeByNameDictionary.setValue(asset, asset->name);
        }
        builder->accountID = test::OrderEntryWorld::kAccountID;
        builder->symbolID = world.symbolID;
        builder->side = side;
        builder->amount = Decimal::one();
        return builder;
    }

    static std::shared_ptr<CheckMarginResponse> answer(std::vector<MarginGroup> groups) {
        auto response = std::make_shared<CheckMarginResponse>();
        response->marginGroups = std::move(groups);
        return response;
    }

    // The names of a group's rows, in order.
    static std::vector<std::string> names(const TableGroup& group) {
        std::vector<std::string> out;
        for (const auto& item : group.objects) {
            out.push_back(item->dualRowObject()->name);
        }
        return out;
    }

    // Compares against the text in the current language, so the language must be the same as when
    // the groups were built. The pointer belongs to the group's item and is null when no row
    // matches, which is how tests assert that a row is absent.
    static const DualRow* rowNamed(const TableGroup& group, const std::string& key) {
        for (const auto& item : group.objects) {
            if (item->dualRowObject()->name == localized(key)) {
                return item->dualRowObject();
            }
        }
        return nullptr;
    }

    // GoogleTest creates a new fixture for each test, so changes to the world do not carry over
    // from one test to another.
    test::OrderEntryWorld world;
    std::map<std::int64_t, std::shared_ptr<AssetType>> assets;
    const std::shared_ptr<const CommissionConversion> dollarRates = std::make_shared<DollarConversion>();
};

TEST_F(MarginTableAdapterTest, ForbiddenRowsAreComparedAsLocalisedTexts) {
    for (AppLocale language : {AppLocale::English, AppLocale::German}) {
        AppLocale::setLanguage(language);
        // Both adapters are created after the language switch, and again on each pass, so that the
        // forbidden key and the row names are resolved in the same language.
        MarginTableAdapter open({{}, {}}, dollarRates);
        MarginTableAdapter hiding({{"OrderEntry.InfoBlock.Balance"}, {}}, dollarRates);
        auto builder = order(MarketOperationType::buy);
        const auto shown = open.buildGroups(builder.get(), answer({}));
        const auto hidden = hiding.buildGroups(builder.get(), answer({}));
        ASSERT_TRUE(shown && hidden);
        EXPECT_NE(rowNamed(shown->front(), "OrderEntry.InfoBlock.Balance"), nullptr);
        EXPECT_EQ(rowNamed(hidden->front(), "OrderEntry.InfoBlock.Balance"), nullptr);
        // Hiding must remove exactly one row; this catches a filter that also drops unrelated
        // rows.
        EXPECT_EQ(hidden->front().objects.size() + 1, shown->front().objects.size());
    }
    // The second pass ran in another language.
    EXPECT_EQ(localized("OrderEntry.InfoBlock.Balance"), "Kontostand");
}

TEST_F(MarginTableAdapterTest, AccountFiguresAndTheOrdersSideRecord) {
    MarginTableAdapter adapter({{}, {}}, dollarRates);
    // No record for a buy: the account's figures only, no fee group.
    auto groups =
        adapter.buildGroups(order(MarketOperationType::buy).get(), answer({record(OperationMode::sell)}));
    ASSERT_TRUE(groups);
    ASSERT_EQ(groups->size(), 1u);
    EXPECT_EQ(rowNamed(groups->front(), "OrderEntry.InfoBlock.Init. margin"), nullptr);
    EXPECT_EQ(rowNamed(groups->front(), "OrderEntry.InfoBlock.Balance")->value, "1000.00");

    // A sell takes the last sell record: its margin, the impact and the funds after the fees.
    auto last = record(OperationMode::sell);
    // 120 differs from the 110 in the first sell record, so the margin row shows which of the two
    // was used.
    last.sellInitMargin = 120;
    last.commissionResponses = {fee(KXCommissionType::perLot, 2.5)};
    // The adapter receives a raw pointer. The temporary shared_ptr from order() lives until the
    // end of the full expression, which covers the whole buildGroups call.
    groups = adapter.buildGroups(order(MarketOperationType::sell).get(),
                                 answer({record(OperationMode::sell), record(OperationMode::buy), last}));
    ASSERT_TRUE(groups);
    const TableGroup& risk = groups->front();
    EXPECT_EQ(rowNamed(risk, "OrderEntry.InfoBlock.Init. margin")->value, "120.00");
    // 900 available margin less the 1000 the account holds gives -100.00, hence the negative
    // colour.
    EXPECT_EQ(rowNamed(risk, "OrderEntry.InfoBlock.Impact on portfolio")->value, "-100.00");
    EXPECT_EQ(rowNamed(risk, "OrderEntry.InfoBlock.Impact on portfolio")->valueTextColor->light,
              adapter.colorNegative);
    // The 900 available margin less the 2.5 fee for one lot gives 897.50.
    EXPECT_EQ(rowNamed(risk, "OrderEntry.InfoBlock.After trade funds")->value, "897.50");
    EXPECT_EQ(rowNamed(risk, "OrderEntry.InfoBlock.After trade funds")->valueTextColor->light,
              adapter.colorPositive);

    // Neither side: no record.
    groups =
        adapter.buildGroups(order(MarketOperationType::null).get(), answer({record(OperationMode::buy)}));
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->size(), 1u);
    EXPECT_EQ(rowNamed(groups->front(), "OrderEntry.InfoBlock.Init. margin"), nullptr);
}

TEST_F(MarginTableAdapterTest, MultiAssetAccountSpendsTheQuoteAssetBuyingAndTheBaseAssetSelling) {
    auto dollars = assetAccount(1, "USD", 1000);
    auto euros = assetAccount(2, "EUR", 500);
    // The account exposes its asset type as const while the cache map holds non-const pointers, so
    // the cast lets both share the same object.
    assets = {{1, std::const_pointer_cast<AssetType>(dollars->assetType)},
              {2, std::const_pointer_cast<AssetType>(euros->assetType)}};
    world.account->accountType = AccountType::multiAsset;
    // The current asset stays on dollars for both orders, so the switch to euros below can only
    // come from the order's side.
    world.account->currentAsset = dollars;
    world.account->assetAccounts = {{1, dollars}, {2, euros}};
    MarginTableAdapter adapter({{}, {}}, dollarRates);
    // The rows are the adapter's: each build refills them.
    const auto buy = adapter.buildGroups(order(MarketOperationType::buy).get(), answer({}));
    ASSERT_TRUE(buy);
    // Check the buy result before building the sell one, because the second build overwrites the
    // same row objects. For EUR/USD a buy pays in USD (1000) and a sell gives up EUR (500).
    EXPECT_TRUE(buy->front().name.endsWith(" USD"));
    EXPECT_EQ(rowNamed(buy->front(), "OrderEntry.InfoBlock.Balance")->value, "1000.00");
    const auto sell = adapter.buildGroups(order(MarketOperationType::sell).get(), answer({}));
    ASSERT_TRUE(sell);
    EXPECT_TRUE(sell->front().name.endsWith(" EUR"));
    EXPECT_EQ(rowNamed(sell->front(), "OrderEntry.InfoBlock.Balance")->value, "500.00");
}

TEST_F(MarginTableAdapterTest, FeeRowsByCommissionTypeWithATotalOnlyForSeveral) {
    // The rows are expected in this order. Being listed is not enough to be shown: the per-fill
    // row needs a matching fee and the total needs more than one, while the buy swap appears even
    // without data.
    const std::vector<CommissionInfoData> listed{
        CommissionInfoData::perLotValue, CommissionInfoData::perFillValue, CommissionInfoData::totalFee,
        CommissionInfoData::swapBuyValue};
    struct Case {
        std::vector<CommissionResponseGroup> fees;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases{
        {{fee(KXCommissionType::perLot, 2)},
         {"OrderEntry.InfoBlock.FillPerLot", "OrderEntry.InfoBlock.SwapBuy"}},
        {{fee(KXCommissionType::perLot, 2), fee(KXCommissionType::perFill, 1)},
         {"OrderEntry.InfoBlock.FillPerLot", "OrderEntry.InfoBlock.PerFill", "OrderEntry.InfoBlock.TotalFee",
          "OrderEntry.InfoBlock.SwapBuy"}},
    };
    for (const Case& c : cases) {
        MarginTableAdapter adapter({{}, listed}, dollarRates);
        auto sell = record(OperationMode::sell);
        sell.commissionResponses = c.fees;
        const auto groups = adapter.buildGroups(order(MarketOperationType::sell).get(), answer({sell}));
        ASSERT_TRUE(groups);
        // Two groups are required before index 1, the fee group, is read.
        ASSERT_EQ(groups->size(), 2u);
        std::vector<std::string> expected;
        for (const auto& key : c.rows) {
            expected.push_back(localized(key));
        }
        EXPECT_EQ(names((*groups)[1]), expected);
        // No buy record: the buy swap is "nothing".
        EXPECT_EQ(rowNamed((*groups)[1], "OrderEntry.InfoBlock.SwapBuy")->value, localized("nothing"));
        // Only the second case has a total: fees of 2 and 1 add up to 3, shown as a cost with a
        // minus sign.
        if (c.fees.size() > 1) {
            EXPECT_EQ(rowNamed((*groups)[1], "OrderEntry.InfoBlock.TotalFee")->value, "-3.00");
        }
    }
    // The branding's own list leaves the swaps out.
    EXPECT_FALSE(MarginTableAdapter::Branding::fromSettings().commissionInfo.empty());
    MarginTableAdapter byBranding(MarginTableAdapter::Branding::fromSettings(), dollarRates);
    EXPECT_FALSE(byBranding.feeDualRows().contains(CommissionInfoData::swapBuyValue));
    EXPECT_TRUE(byBranding.feeDualRows().contains(CommissionInfoData::perLotValue));
}

TEST_F(MarginTableAdapterTest, TinyAmountsShowZeroInTheNeutralColour) {
    // The first two values round to zero at two decimals, and -0.004 must lose its minus sign too.
    // The third rounds up to 0.30 and so counts as positive, which shows that the colour follows
    // the rounded amount. The 0.1 below only separates these two outcomes.
    for (double balance : {0.00000000001, -0.004, 0.29999999999}) {
        world.account->currentAsset = assetAccount(1, "USD", balance);
        MarginTableAdapter adapter({{}, {}}, dollarRates);
        const auto groups = adapter.buildGroups(order(MarketOperationType::buy).get(), answer({}));
        ASSERT_TRUE(groups);
        const DualRow* row = rowNamed(groups->front(), "OrderEntry.InfoBlock.Balance");
        EXPECT_EQ(row->value, balance > 0.1 ? "0.30" : "0.00") << balance;
        EXPECT_EQ(row->valueTextColor->light, balance > 0.1 ? adapter.colorPositive : adapter.colorNeutral)
            << balance;
    }
}

TEST_F(MarginTableAdapterTest, NoGroupsWithoutWhatTheRowsNeed) {
    MarginTableAdapter adapter({{}, {}}, dollarRates);
    auto builder = order(MarketOperationType::buy);
    const auto response = answer({record(OperationMode::buy)});
    EXPECT_FALSE(adapter.buildGroups(nullptr, response));
    // The response is remembered even though the missing builder meant no groups could be built.
    EXPECT_EQ(adapter.lastResponse, response);
    // An account id that the world does not know gives no groups, even with a valid response.
    builder->accountID = 99;
    EXPECT_FALSE(adapter.buildGroups(builder.get(), response));
    world.account->currentAsset = nullptr;
    // A new builder is needed here: the earlier one still carries account 99 and would fail for
    // that reason, hiding the effect of the missing current asset.
    EXPECT_FALSE(adapter.buildGroups(order(MarketOperationType::buy).get(), response));
}

// The account's risk plan: an intraday entry that allows or refuses shorts.
class ShortsPlanSource : public RiskPlanSource {
public:
    explicit ShortsPlanSource(bool shortable) : shortable_(shortable) {}
    std::int64_t riskPlanUpdate() const override { return revision_; }
    // Answers the same for any symbol and account: one entry, keyed by the intraday product type.
    RiskPlanEntries entriesForSymbol(const SymbolInfo&, std::int64_t) const override {
        auto entry = std::make_shared<RiskPlanEntry>();
        entry->setIsShortable(shortable_);
        return {{static_cast<std::int64_t>(ProductType::intraday), entry}};
    }

private:
    // Shared by all instances, so each new source takes the next number, starting at 7001. Code
    // that compares revisions to detect a changed plan then sees a difference when the test swaps
    // sources.
    static inline std::atomic<std::int64_t> revisions{7000};
    bool shortable_;
    std::int64_t revision_ = ++revisions;
};

TEST_F(MarginTableAdapterTest, ShortPositionsRowByRouteTypeAndRiskPlan) {
    struct Case {
        const char* what;
        std::uint64_t tradeMode;
        KXInstrumentType type;
        bool shortable;
        double availableForShort;
        std::optional<std::string> value;
    };
    // NaN stands for no daily limit, which is distinct from 0, where the day's quantity is used
    // up.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"route without shorts: no row", 1, KXInstrumentType::forex, true, nan, std::nullopt},
        {"indices: no row", 3, KXInstrumentType::indices, true, nan, std::nullopt},
        {"shortable, no daily limit", 3, KXInstrumentType::forex, true, nan,
         LocalizationUtils::boolText(true)},
        {"shortable, nothing left today", 3, KXInstrumentType::forex, true, 0,
         LocalizationUtils::boolText(false)},
        {"not shortable", 3, KXInstrumentType::forex, false, 100, LocalizationUtils::boolText(false)},
    };
    for (const Case& c : cases) {
        // The plan, route and instrument are all replaced before the adapter and the order are
        // created, so each case is evaluated only against its own settings.
        world.symbolEnvironment->setRiskPlans(std::make_shared<ShortsPlanSource>(c.shortable));
        world.route->tradeMode = c.tradeMode;
        auto instrument = std::make_shared<Instrument>();
        instrument->exp1 = "EUR";
        instrument->exp2 = "USD";
        instrument->type = c.type;
        instrument->dailyAvalilableForShort = c.availableForShort;
        world.symbolBuilder().instrument(instrument);
        MarginTableAdapter adapter(MarginTableAdapter::Branding{}, dollarRates);
        adapter.setUp(false);
        const auto groups = adapter.buildGroups(order(MarketOperationType::sell).get(), answer({}));
        ASSERT_TRUE(groups && !groups->empty()) << c.what;
        const DualRow* row = rowNamed(groups->front(), "symbolInfo.AllowShortPositions");
        // An absent value means the row itself must be absent, not that it shows "no". Once this
        // holds, a non-null row guarantees that the optional has a value to dereference below.
        ASSERT_EQ(row != nullptr, c.value.has_value()) << c.what;
        if (row) {
            EXPECT_EQ(row->value, *c.value) << c.what;
        }
    }
}

} // namespace
} // namespace quantelo

// What the trade node charges a fill and what margin its positions take, by
// the transfer's commission and risk plans; and the demo's transfer, whose
// account figures are what those plans and its day's trades give.

#include "SimClient.h"

#include "sim/AccountLedger.h"
#include "sim/AccountPlans.h"
#include "sim/PositionBook.h"
#include "sim/Scenario.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/MessageID.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quantelo::sim {
namespace accountplans {
namespace {

// Checks the fees, rebates and margin rates that AccountPlans reads from a transfer, then uses
// them to prove the demo scenario consistent with itself. The demo is loaded once and shared by
// the tests and helpers; the scope rules have a small scenario of their own. The helpers read the
// demo's raw templates, asset account groups on one side and trades report lines on the other. The
// last test runs the same scenario through the plans, the ledger and the position book and
// compares the result with both, so an edit to the demo's plans, orders, quotes or report can
// require matching edits elsewhere in it.
constexpr int32_t kUsdAccount = 1001;
constexpr int32_t kEuroAccount = 1002;
// The same number as kUsdAccount, but a tradable's id and not an account's; the wider type follows
// the fields it is passed to.
constexpr int64_t kEurUsd = 1001;
constexpr int64_t kFuture = 2001;
constexpr int64_t kStock = 4001;

// Parsed on the first call and kept until the program ends, so pointers into it, such as those
// transferAsset returns, stay valid. It is const because all the tests share it.
const Scenario& demo() {
    static const Scenario scenario = loadScenario(test::scenarioFile("demo.json"));
    return scenario;
}

TEST(AccountPlansTest, AFillPaysTheBandOfItsQuantityAndTheLiquidityLevelOfHowItFilled) {
    const AccountPlans plans(demo().transfer);
    struct Case {
        const char* what;
        int32_t account;
        int64_t tradable;
        double quantity;
        bool addsLiquidity;
        double fee;
        double rebates;
    };
    // The band's rate applies to the whole quantity, not slice by slice, and a band includes its
    // lower edge: 100 lots pay 100 * (2.0 + 0.3) = 230, while 99.99 lots still pay 2.8 each.
    for (const Case& c : {
             Case{"a market lot: 2.5 and 0.3 for taking liquidity", kUsdAccount, kEurUsd, 1, false, 2.8,
                  -0.3},
             Case{"a resting limit's 0.4: 2.5 less the 0.2 rebate", kUsdAccount, kEurUsd, 0.4, true, 0.92,
                  0.08},
             Case{"just below the second band", kUsdAccount, kEurUsd, 99.99, false, 99.99 * 2.8,
                  -99.99 * 0.3},
             Case{"100 lots: the band of 2.0", kUsdAccount, kEurUsd, 100, false, 230, -30},
             Case{"the euro account's plan, in dollars", kEuroAccount, kEurUsd, 1, false, 2.8, -0.3},
             Case{"ten shares at 0.1, no liquidity level", kUsdAccount, kStock, 10, false, 1.0, 0},
             Case{"a future the plan does not price", kUsdAccount, kFuture, 1, false, 0, 0},
         }) {
        SCOPED_TRACE(c.what);
        AccountPlans::Fill fill;
        fill.accountId = c.account;
        fill.tradable = c.tradable;
        fill.quantity = c.quantity;
        fill.addsLiquidity = c.addsLiquidity;
        const auto charge = plans.charge(fill);
        ASSERT_TRUE(charge);
        EXPECT_NEAR(charge->fee, c.fee, 1e-9);
        EXPECT_NEAR(charge->rebates, c.rebates, 1e-9);
        // The future has no price in the plan, so its charge is present but zero, and the test
        // leaves open which asset that zero is in.
        if (c.fee != 0) {
            EXPECT_EQ(charge->assetId, 1) << "the plan's fees are in dollars";
        }
    }
    // No plan is a different answer from a plan without a price: here the charge itself is empty,
    // where the future above gets one of 0.
    AccountPlans::Fill unknown;
    unknown.accountId = 4711;
    unknown.tradable = kEurUsd;
    unknown.quantity = 1;
    EXPECT_FALSE(plans.charge(unknown)) << "an account without a plan";
}

// The levels of an instrument's own id, else of its group, else of a parent
// group, else the plan-wide ones; a level's bands by side, within the
// value's minimum and maximum, a per-fill value once.
TEST(AccountPlansTest, TheLevelsOfTheNearestScopeAndSideApply) {
    // Three scopes compete. Instrument 1 has a level of its own although its group 11 also has a
    // priced parent; instrument 2 has to climb from 11 to 10; instrument 3 is in group 12, which
    // no level names, so the level with group -1 is left. The fees of that last one are in asset
    // 2, which shows which level was picked.
    const Scenario scenario = parseScenario(R"({
        "transfer": [
            {"type": "instrumentGroup", "fields": {"instrumentTypeId": 10, "superId": 0, "name": "All"}},
            {"type": "instrumentGroup", "fields": {"instrumentTypeId": 11, "superId": 10, "name": "Child"}},
            {"type": "instrument", "fields": {"instrumentId": 1, "tradableInstrumentId": 101, "instrumentTypeId": 11}},
            {"type": "instrument", "fields": {"instrumentId": 2, "tradableInstrumentId": 102, "instrumentTypeId": 11}},
            {"type": "instrument", "fields": {"instrumentId": 3, "tradableInstrumentId": 103, "instrumentTypeId": 12}},
            {"type": "accountStatus", "fields": {"accountId": 1, "commissionPlanId": 5}},
            {"type": "commisionPlan", "fields": {"commissionPlanId": 5}, "groups": [
                {"type": "commissionLevel", "fields": {"instrumentId": 1, "type": 4, "assetId": 1}, "groups": [
                    {"type": "commission", "fields": {"commissionType": 1}, "groups": [
                        {"type": "commissionValue", "fields": {"operationType": 0, "fromAmount": 0, "toAmount": -1,
                                                               "commissionValue": 7.0}}]}]},
                {"type": "commissionLevel", "fields": {"instrumentTypeId": 10, "type": 4, "assetId": 1}, "groups": [
                    {"type": "commission", "fields": {"commissionType": 0}, "groups": [
                        {"type": "commissionValue", "fields": {"operationType": 1, "fromAmount": 0, "toAmount": -1,
                                                               "commissionValue": 1.0, "commissionMinValue": 3.0}},
                        {"type": "commissionValue", "fields": {"operationType": 3, "fromAmount": 0, "toAmount": -1,
                                                               "commissionValue": 2.0, "commissionMaxValue": 5.0}},
                        {"type": "commissionValue", "fields": {"operationType": 5, "fromAmount": 0, "toAmount": -1,
                                                               "commissionValue": 0.5}}]}]},
                {"type": "commissionLevel", "fields": {"instrumentTypeId": -1, "type": 4, "assetId": 2}, "groups": [
                    {"type": "commission", "fields": {"commissionType": 0}, "groups": [
                        {"type": "commissionValue", "fields": {"operationType": 0, "fromAmount": 0, "toAmount": -1,
                                                               "commissionValue": 0.25}}]}]}
            ]}
        ]
    })",
                                            "plans.json");
    const AccountPlans plans(scenario.transfer);
    struct Case {
        const char* what;
        int64_t tradable;
        bool buy;
        bool opens;
        double quantity;
        double fee;
        int64_t asset;
    };
    for (const Case& c : {
             // A minimum or maximum bounds each value by itself, before the values are added. The
             // buy of 2 gives 2 * 1.0 = 2, raised to 3; the buy of 4 gives 4 and stays. The
             // closing sell gives 4 * 2.0 = 8, held at 5, plus 4 * 0.5 = 2 for closing, 7 in all.
             // The first case's 7.0 is not multiplied by its quantity of 4.
             Case{"its own level, once a fill", 101, true, true, 4, 7.0, 1},
             Case{"the parent group's buy, up to its minimum", 102, true, true, 2, 3.0, 1},
             Case{"the parent group's buy above its minimum", 102, true, true, 4, 4.0, 1},
             Case{"a closing sell: sell, held at its maximum, and close", 102, false, false, 4, 5.0 + 2.0, 1},
             Case{"a group no level names: the plan-wide level", 103, true, true, 4, 1.0, 2},
         }) {
        SCOPED_TRACE(c.what);
        AccountPlans::Fill fill;
        fill.accountId = 1;
        fill.tradable = c.tradable;
        fill.buy = c.buy;
        fill.opens = c.opens;
        fill.quantity = c.quantity;
        const auto charge = plans.charge(fill);
        ASSERT_TRUE(charge);
        EXPECT_NEAR(charge->fee, c.fee, 1e-9);
        EXPECT_EQ(charge->assetId, c.asset);
        EXPECT_EQ(charge->rebates, 0);
    }
}

// An entry that matches but has no coefficient must not end the search: the general future gets
// the wider rates, 0.02, 0.016 and 0.012. Where an entry has short rates they replace the long
// ones, as for the intraday future, 0.06 against 0.05.
TEST(AccountPlansTest, MarginRatesComeFromTheMostSpecificEntryWithACoefficient) {
    const AccountPlans plans(demo().transfer);
    struct Case {
        const char* what;
        int32_t account;
        int64_t tradable;
        int8_t productType;
        bool shortPosition;
        // A case fills all three or none: the test checks just initial for presence before it
        // reads the other two.
        std::optional<double> initial, warning, maintenance;
    };
    for (const Case& c : {
             Case{"the pair on the dollar plan's own entry", kUsdAccount, kEurUsd, 0, false, 0.02, 0.016,
                  0.012},
             Case{"the pair on the euro plan", kEuroAccount, kEurUsd, 0, false, 0.04, 0.032, 0.024},
             Case{"a general future: its entry has no coefficient", kUsdAccount, kFuture, 0, true, 0.02,
                  0.016, 0.012},
             Case{"an intraday long future", kUsdAccount, kFuture, 1, false, 0.05, 0.04, 0.03},
             Case{"an intraday short future: its short rates", kUsdAccount, kFuture, 1, true, 0.06, 0.05,
                  0.04},
             Case{"a delivery short future", kUsdAccount, kFuture, 2, true, 0.12, 0.1, 0.08},
             Case{"an account without a plan", 4711, kEurUsd, 0, false, std::nullopt, std::nullopt,
                  std::nullopt},
         }) {
        SCOPED_TRACE(c.what);
        const auto rates = plans.marginRates(c.account, 1, c.tradable, c.productType, c.shortPosition);
        ASSERT_EQ(rates.has_value(), c.initial.has_value());
        if (rates) {
            EXPECT_DOUBLE_EQ(rates->initial, *c.initial);
            EXPECT_DOUBLE_EQ(rates->warning, *c.warning);
            EXPECT_DOUBLE_EQ(rates->maintenance, *c.maintenance);
        }
    }
}

// The asset account groups of the demo's transfer, by account and asset.
const WireTemplate* transferAsset(int32_t account, int64_t asset) {
    for (const WireTemplate& message : demo().transfer) {
        if (message.type != rawValue(MessageID::accountStatus) ||
            message.value<int32_t>(FieldID::accountId) != account)
            continue;
        for (const WireTemplate& group : message.groups) {
            if (group.type == rawValue(GroupType::assetAccount) &&
                group.value<int32_t>(FieldID::assetId) == asset)
                return &group;
        }
    }
    // The callers have to check for null before they read the group.
    return nullptr;
}

// The lines of the demo's trades report, each by its cells.
std::vector<std::map<std::string, std::string>> reportLines() {
    std::vector<std::map<std::string, std::string>> lines;
    // Cell i of a line belongs to the i-th name here, so the columns have to be visited before the
    // lines that use them.
    std::vector<std::string> header;
    // A lambda cannot name itself, so it is handed in as self; the return type is written out
    // because the recursive call needs it before the body is complete.
    const auto visit = [&](const WireTemplate& group, const auto& self) -> void {
        // A column without a name still takes its place, or the cells after it would move to the
        // wrong columns.
        if (group.type == rawValue(GroupType::reportColumnGroup))
            header.push_back(group.value<std::string>(FieldID::name).value_or(""));
        if (group.type == rawValue(GroupType::reportLineGroup)) {
            const auto cells =
                group.value<std::vector<std::string>>(FieldID::content).value_or(std::vector<std::string>{});
            std::map<std::string, std::string> line;
            for (size_t i = 0; i < cells.size() && i < header.size(); ++i)
                line[header[i]] = cells[i];
            lines.push_back(std::move(line));
        }
        for (const WireTemplate& inner : group.groups)
            self(inner, self);
    };
    for (const ReplyRule& rule : demo().replies) {
        // The id is tested first, so that only the reportId field is read as an int32_t.
        const bool tradesReport = std::any_of(rule.when.begin(), rule.when.end(), [](const IField& field) {
            return field.id() == FieldID::reportId && field.getValue<int32_t>() == 117;
        });
        if (rule.request != static_cast<int16_t>(rawValue(MessageID::reportGroupRequest)) || !tradesReport)
            continue;
        for (const WireTemplate& reply : rule.replies)
            visit(reply, visit);
    }
    return lines;
}

// A missing column gives NaN, which fails any EXPECT_NEAR it reaches, also through a sum. A cell
// that is there but holds no number reads as 0.
double cellNumber(const std::map<std::string, std::string>& line, const char* column) {
    const auto found = line.find(column);
    return found == line.end() ? std::nan("") : std::strtod(found->second.c_str(), nullptr);
}

// What the report lists for today on the account: the count, lots, fees (as
// the report writes them, negative), profit and rebates.
struct ReportedDay {
    int trades = 0;
    double lots = 0;
    double fees = 0;
    double profit = 0;
    double rebates = 0;
};
ReportedDay reportedToday(const std::string& accountName) {
    ReportedDay day;
    for (const auto& line : reportLines()) {
        // The time cells are still the scenario's unexpanded text, so today's trades are those
        // whose text starts with this placeholder; rfind from position 0 is a test of the prefix.
        if (line.at("account") != accountName || line.at("time").rfind("${time.day@", 0) != 0)
            continue;
        ++day.trades;
        day.lots += cellNumber(line, "amount");
        day.fees += cellNumber(line, "executionfee");
        day.profit += cellNumber(line, "profit");
        day.rebates += cellNumber(line, "rebates");
    }
    return day;
}

// The trades the demo's report lists paid what its plan charges: a market
// order took liquidity, a limit added it.
TEST(AccountPlansTest, TheDemoReportsTradesPaidWhatThePlanCharges) {
    const AccountPlans plans(demo().transfer);
    const auto lines = reportLines();
    // Without this the loop would pass on a report that was not found.
    ASSERT_GE(lines.size(), 6u);
    for (const auto& line : lines) {
        SCOPED_TRACE(line.at("tradeid"));
        AccountPlans::Fill fill;
        // Each line is charged by this account's plan, whatever its account column says.
        fill.accountId = kUsdAccount;
        fill.tradable = static_cast<int64_t>(cellNumber(line, "tradableinstrumentid"));
        fill.buy = line.at("operation") == "Buy";
        fill.quantity = cellNumber(line, "amount");
        fill.addsLiquidity = line.at("type") == "Limit";
        const auto charge = plans.charge(fill);
        ASSERT_TRUE(charge);
        // The report writes a fee as money leaving the account, so 2.8 stands there as -2.8;
        // rebates have the same sign in both.
        EXPECT_NEAR(cellNumber(line, "executionfee"), -charge->fee, 1e-9);
        EXPECT_NEAR(cellNumber(line, "rebates"), charge->rebates, 1e-9);
    }
}

// The demo's transfer says what its platform would: each asset account's
// margins are those of its plans for its positions, its available margin
// the equity at the demo's first prices less the margin and what may be
// withdrawn the balance less the margin (DEMO-1001's positions gain 90.00),
// its day's figures those of the day's trades its report lists (the day
// read "120.50" of profit beside no trade and no fee, and margins that no
// later fill kept).
TEST(AccountPlansTest, TheDemoTransferFiguresAreThoseOfItsPlansPositionsAndDaysTrades) {
    const Scenario& scenario = demo();
    const AccountPlans plans(scenario.transfer);
    const AccountLedger ledger(scenario.orders, scenario.transfer, plans);
    const PositionBook positions(scenario.orders, scenario.transfer, scenario.quotes.crossRates);
    // A position is valued at the price that would close it: the bid for side 0, the ask for the
    // other. A position without a quote gets no price instead of 0.
    const auto firstPrices = [&scenario](const SimPosition& position) -> std::optional<double> {
        for (const QuoteInstrument& quoted : scenario.quotes.instruments) {
            if (quoted.route == position.route && quoted.tradableId == position.tradable)
                return position.side == 0 ? quoted.bid : quoted.ask;
        }
        return std::nullopt;
    };
    struct Case {
        int32_t account;
        int64_t asset;
        const char* name;
    };
    // An empty name skips the day's figures: the report's lines are picked by account name alone,
    // so for DEMO-1001 they are compared with its first asset only.
    for (const Case& c : {Case{kUsdAccount, 1, "DEMO-1001"}, Case{kUsdAccount, 2, ""},
                          Case{kEuroAccount, 2, "DEMO-1002"}, Case{1701, 1, "DEMO-1701"}}) {
        SCOPED_TRACE(std::to_string(c.account) + "/" + std::to_string(c.asset));
        const WireTemplate* group = transferAsset(c.account, c.asset);
        ASSERT_NE(group, nullptr);
        const AccountLedger::Figures figures = ledger.figures(c.account, c.asset, positions, firstPrices);
        // A field the transfer lacks reads as -1, so that it does not pass for a computed 0.
        const auto stated = [&](FieldID field) { return group->value<double>(field).value_or(-1); };
        EXPECT_NEAR(figures.initialMargin, stated(FieldID::usedMargin), 1e-6);
        EXPECT_NEAR(figures.maintenanceMargin, stated(FieldID::maintanceMargin), 1e-6);
        EXPECT_NEAR(figures.warningMargin, stated(FieldID::warnMarginReq), 1e-6);
        EXPECT_NEAR(figures.availableMargin, stated(FieldID::availableMargin), 1e-6);
        EXPECT_NEAR(figures.withdrawalAvailable, stated(FieldID::withdrawalAvailable), 1e-6);
        EXPECT_EQ(figures.cashBalance, stated(FieldID::balance));
        if (*c.name != 0) {
            const ReportedDay day = reportedToday(c.name);
            EXPECT_EQ(figures.dayTrades, day.trades);
            EXPECT_NEAR(figures.dayVolume, day.lots, 1e-9);
            EXPECT_NEAR(figures.dayFees, -day.fees, 1e-9);
            EXPECT_NEAR(figures.dayRebates, day.rebates, 1e-9);
            // day.fees is negative, so adding it takes the fees off: a profit of 10 with fees of
            // -2.8 gives 7.2.
            EXPECT_NEAR(figures.dayProfit, day.profit + day.fees, 1e-9) << "net of the fees";
        }
        for (const AccountLedger::BuyingPower& power : figures.buyingPower)
            EXPECT_NEAR(power.availableMargin, 2 * figures.availableMargin, 1e-6) << power.name;
    }
    // Pins the count itself, since the comparison above would also hold if the ledger and the
    // report both found no trades.
    EXPECT_EQ(reportedToday("DEMO-1001").trades, 5);
}

} // namespace
} // namespace accountplans
} // namespace quantelo::sim

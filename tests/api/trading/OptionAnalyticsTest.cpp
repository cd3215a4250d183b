// Option analytics: Black–Scholes prices and greeks, the implied volatility
// scan, the bounds of one leg, paper positions and the lines of a strategy.

#include "accounts/AssetAccount.h"
#include "foundation/dates/DateUtils.h"
#include "instruments/LiveQuote.h"
#include "instruments/Quote.h"
#include "support/FakeInstrumentDirectory.h"
#include "support/SymbolBuilder.h"
#include "trading/OptionMasterUtils.h"
#include "trading/OptionSettings.h"
#include "trading/OptionsMath.h"
#include "trading/PaperPosition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// Stands for an unlimited loss or profit, for a price no volatility reaches, and for the open side
// of a series' bounds.
constexpr double kInf = std::numeric_limits<double>::infinity();
// Milliseconds in a day. The 64-bit type matters: 30 days are 2,592,000,000 ms, more than a 32-bit
// int holds.
constexpr std::int64_t kOptionDay = 86'400'000;
// Ties three places together: the underlying's own ID, its key in the fake directory and the link
// each listed option carries. If they differ, an option finds no underlying.
constexpr std::int64_t kUnderlyingTradable = 500;

// With S = K = 100 and one year, d1 = (0.05 + 0.02) / 0.2 = 0.35 and d2 = 0.15, so the call delta
// is N(0.35) = 0.636831. The other expectations show the units: vega and rho are per percentage
// point (100 × 0.37524 / 100 = 0.375240) and theta is per calendar day (about -6.414 a year / 365
// = -0.017573).
TEST(OptionMasterUtilsTest, PricesAndGreeksOfTheModel) {
    // One year, at the money, σ 0.2, r 0.05.
    EXPECT_EQ(OptionMasterUtils::cumulativeNormal(0), 0.5);
    struct Case {
        const char* what;
        double value;
        double expected;
    };
    // Mind the argument order: rho takes the expiration after the strike, the others before the
    // current day. Numbers and bools convert silently, so swapped arguments still compile.
    const Case cases[] = {
        {"call price", OptionMasterUtils::optionPrice(true, 365, 0, 100, 100, 0.2, 0.05), 10.450604},
        {"put price", OptionMasterUtils::optionPrice(false, 365, 0, 100, 100, 0.2, 0.05), 5.573547},
        {"call delta", OptionMasterUtils::delta(true, 365, 0, 100, 100, 0.2, 0.05), 0.636831},
        {"put delta", OptionMasterUtils::delta(false, 365, 0, 100, 100, 0.2, 0.05), -0.363169},
        {"gamma", OptionMasterUtils::gamma(365, 0, 100, 100, 0.2, 0.05), 0.018762},
        {"vega", OptionMasterUtils::vega(365, 0, 100, 100, 0.2, 0.05), 0.375240},
        {"call theta", OptionMasterUtils::theta(true, 365, 0, 100, 100, 0.2, 0.05), -0.017573},
        {"put theta", OptionMasterUtils::theta(false, 365, 0, 100, 100, 0.2, 0.05), -0.004542},
        {"call rho", OptionMasterUtils::rho(true, 0, 100, 100, 365, 0.2, 0.05), 0.532325},
        {"put rho", OptionMasterUtils::rho(false, 0, 100, 100, 365, 0.2, 0.05), -0.418905},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.value, c.expected, 5e-7) << c.what;
}

// The scan looks for the volatility whose model price matches the given one, so its edges have
// fixed answers: its lowest volatility, 1e-5, for a price below every model price, infinity for a
// price never reached, and NaN when an input is NaN or no time is left.
TEST(OptionMasterUtilsTest, ImpliedVolatilityScan) {
    const double callPrice = OptionMasterUtils::optionPrice(true, 365, 0, 100, 100, 0.2, 0.05);
    // Fixes the call side and the rate of 0.05. Here the expiration comes before the call flag,
    // the reverse of optionPrice.
    const auto iv = [](int expiration, double now, double S, double K, double price) {
        return OptionMasterUtils::impliedVolatility(expiration, true, now, S, K, 0.05, price);
    };
    // The price was made with 0.2, yet the scan answers 0.200001. The tolerance of 1e-9 pins that
    // result, so a change to the scan's steps shows up here.
    EXPECT_NEAR(iv(365, 0, 100, 100, callPrice), 0.200001, 1e-9);
    EXPECT_NEAR(iv(365, 0, 100, 100, 10.0), 0.187972, 1e-9);
    EXPECT_EQ(iv(365, 0, 100, 100, -1), 1e-5);
    // A call never costs more than its underlying.
    EXPECT_EQ(iv(365, 0, 100, 100, 150), kInf);
    // Expiration day 30 seen from day 30 leaves no time, so no volatility can explain the price.
    EXPECT_TRUE(std::isnan(iv(30, 30, 100, 100, 5)));
    EXPECT_TRUE(std::isnan(iv(365, 0, 100, 100, std::nan(""))));
    EXPECT_TRUE(std::isnan(iv(365, 0, std::nan(""), 100, 5)));
    EXPECT_TRUE(std::isnan(iv(365, 0, 100, std::nan(""), 5)));
    // A greek from a price is the greek at that price's volatility.
    const double sigma = iv(365, 0, 100, 100, 10.0);
    // Sigma comes from the same scan, not from the rounded 0.187972, so both sides can be held to
    // double precision.
    EXPECT_DOUBLE_EQ(OptionMasterUtils::deltaFromPrice(365, true, 0, 100, 100, 0.05, 10.0),
                     OptionMasterUtils::delta(true, 365, 0, 100, 100, sigma, 0.05));
    EXPECT_DOUBLE_EQ(OptionMasterUtils::rhoFromPrice(365, true, 0, 100, 100, 0.05, 10.0),
                     OptionMasterUtils::rho(true, 0, 100, 100, 365, sigma, 0.05));
}

// An option and its underlying on one route, with the underlying's quote,
// and accounts in the instrument's currency or another one.
class OptionStrategyTest : public ::testing::Test {
protected:
    // Bid and ask are both 100, so the current price is 100 whichever side is read. The quote is
    // published and the underlying listed before a test makes an option, because a paper position
    // looks up its underlying's price while it is being constructed. The rate of 0.05 equals the
    // one the tests pass to the model by hand.
    OptionStrategyTest() {
        underlying = makeSymbol(SymbolID(1, kUnderlyingTradable), KXInstrumentType::equities, -1,
                                SymbolOptionType::undefined, 10);
        auto quote = std::make_shared<Quote>(underlying);
        quote->setRealBid(100);
        quote->setRealAsk(100);
        underlying->liveQuote()->publish(quote);
        directory_->setupSymbols[kUnderlyingTradable] = {underlying};
        usd = makeAccount(7, "USD");
        eur = makeAccount(8, "EUR");
        settings = std::make_shared<OptionSettings>(Decimal::fromDouble(0.05), "analysis");
    }

    // The expiry is set half a day short of the wanted count: 30 days become 29.5 days from now,
    // which rounds up to 30. The half day keeps the count steady while a test runs. Pass false for
    // listedUnderlying to get an option with no link to an underlying.
    std::shared_ptr<SymbolInfo> makeSymbol(SymbolID id, KXInstrumentType type, double strike,
                                           SymbolOptionType optionType, double lotSize = 1, int days = 30,
                                           bool listedUnderlying = true) const {
        auto instrument = std::make_shared<Instrument>();
        instrument->type = type;
        instrument->exp2 = "USD";
        instrument->barType = QuoteBarType::bid;
        return test::SymbolBuilder()
            .environment(directory_.environment)
            .id(id)
            .instrument(instrument)
            .tickSize(0.01)
            .lotSize(Decimal::fromDouble(lotSize))
            .lotSizeValue(lotSize)
            .with([&](SymbolInfo::Fields& fields) {
                fields.strikePrice = strike;
                fields.optionType = optionType;
                if (type == KXInstrumentType::options && listedUnderlying)
                    fields.underlierContractTradableID = kUnderlyingTradable;
                // Whole days from now: the count rounds the part day up.
                fields.expirationDate =
                    millisecondsSince1970(dateNow()) + (days - 1) * kOptionDay + kOptionDay / 2;
            })
            .shared();
    }
    static std::shared_ptr<const Account> makeAccount(std::int64_t id, const std::string& currency) {
        auto account = std::make_shared<Account>();
        account->accountID = id;
        auto asset = std::make_shared<AssetAccount>();
        asset->assetType = std::make_shared<AssetType>(currency);
        account->currentAsset = asset;
        return account;
    }
    // The ID comes from the strike, so a call at 100 gets 700 and a put at 90 gets 690. Two
    // options with the same strike would share an ID, whatever their type.
    std::shared_ptr<SymbolInfo> option(double strike, SymbolOptionType type, int days = 30) {
        return makeSymbol(SymbolID(1, 600 + static_cast<std::int64_t>(strike)), KXInstrumentType::options,
                          strike, type, 1, days);
    }
    // A null account means the USD one, so a position without an account has to be constructed
    // directly. The symbol may be null. The price parameter is the premium and hides the fixture's
    // member of that name.
    PaperPosition leg(std::shared_ptr<const SymbolInfo> symbol, double amount, double price,
                      MarketOperationType side, std::shared_ptr<const Account> account = nullptr) {
        return PaperPosition(std::move(symbol), account ? account : usd, Decimal::fromDouble(amount),
                             Decimal::fromDouble(price), side, settings);
    }
    // Cross rates of the quote box: 1 for one currency, EUR/USD 2, others unknown.
    static double rate(const std::string& from, const std::string& to) {
        if (from == to)
            return 1;
        if (from == "EUR" && to == "USD")
            return 2;
        return std::nan("");
    }
    // The member price is handed over as an output: after the call it holds the underlying's
    // price, or 0 when there are no positions. The list of positions is passed by non-const
    // reference, so it has to be a named vector.
    std::optional<OptionsMath::Series> build(ChartTypeModel type, std::vector<PaperPosition>& positions,
                                             const Optionsinfofields& fields = {}) {
        return OptionsMath::buildSeries(type, positions, fields, price, &OptionStrategyTest::rate);
    }

    test::FakeDirectory directory_;
    std::shared_ptr<SymbolInfo> underlying;
    std::shared_ptr<const Account> usd;
    std::shared_ptr<const Account> eur;
    std::shared_ptr<OptionSettings> settings;
    // A value no test expects, so a price that was never written can't pass for a result.
    double price = -1;
};

// Each bound is premium or payoff times both quantities: 4 × 2 × 3 = 24. A put gains most when the
// underlying falls to 0, here (90 - 4) × 6 = 516. Selling swaps the loss and profit of the bought
// leg.
TEST_F(OptionStrategyTest, BoundsOfOneLeg) {
    const auto call = option(100, SymbolOptionType::callVanilla);
    const auto put = option(90, SymbolOptionType::putVanilla);
    const auto putLike = option(95, SymbolOptionType::futures);
    struct Case {
        const char* what;
        // A reference into the shared pointers above, which therefore have to outlive the table.
        const SymbolInfo& symbol;
        bool sell;
        double loss;
        double profit;
    };
    // Premium 4, quantities 2 and 3, multiplier 1.
    const Case cases[] = {
        {"bought call", *call, false, 24, kInf},
        {"sold call", *call, true, kInf, 24},
        {"bought put", *put, false, 24, (90 - 4) * 6},
        {"sold put", *put, true, (90 - 4) * 6, 24},
        {"another type follows the put", *putLike, false, 24, (95 - 4) * 6},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(OptionMasterUtils::maxLoss(c.symbol, c.sell, 4.0, 2, 3), c.loss) << c.what;
        EXPECT_DOUBLE_EQ(OptionMasterUtils::maxProfit(c.symbol, c.sell, 4.0, 2, 3), c.profit) << c.what;
    }
    // Without a premium there is no bound, not even the infinite one a bought call's profit has
    // otherwise.
    EXPECT_TRUE(std::isnan(OptionMasterUtils::maxLoss(*call, false, std::nullopt, 2, 3)));
    EXPECT_TRUE(std::isnan(OptionMasterUtils::maxProfit(*call, false, std::nullopt, 2, 3)));
}

TEST_F(OptionStrategyTest, APaperPositionTakesTheVolatilityOfItsPrice) {
    const auto call = option(100, SymbolOptionType::callVanilla, 365);
    const double premium = OptionMasterUtils::optionPrice(true, 365, 0, 100, 100, 0.25, 0.05);
    const auto position = leg(call, 1, premium, MarketOperationType::buy);
    // These checks guard the setup. If the underlying were not found, the volatility would be
    // measured against a price of 0 and the comparison below would fail for a reason hard to see.
    ASSERT_TRUE(call->underlierContract());
    ASSERT_TRUE(call->underlierContract()->quote());
    EXPECT_EQ(call->underlierContract()->quote()->currentPrice(7), 100);
    EXPECT_EQ(call->daysToExpiration(), 365);
    // The tolerance leaves room for the scan, which can end about a millionth away from the
    // volatility that made the premium.
    EXPECT_NEAR(position.IV, 0.25, 2e-6);
    EXPECT_EQ(position.accountID, 7);
    ASSERT_TRUE(position.symbolID);
    EXPECT_EQ(*position.symbolID, call->symbolID());
    // Without an underlying the price is measured against S = 0.
    const auto orphan = makeSymbol(SymbolID(1, 900), KXInstrumentType::options, 100,
                                   SymbolOptionType::callVanilla, 1, 365, false);
    const auto unpriced = leg(orphan, 1, 3, MarketOperationType::buy);
    EXPECT_DOUBLE_EQ(unpriced.IV, OptionMasterUtils::impliedVolatility(365, true, 0, 0, 100, 0.05, 3));
    // Without an account nothing is computed.
    const PaperPosition accountless(call, nullptr, Decimal::one(), Decimal::fromDouble(premium),
                                    MarketOperationType::buy, settings);
    EXPECT_EQ(accountless.IV, 0);
}

// At an underlying price of 100 the chart runs from 50 to 150 in 500 steps of 0.2, which makes 501
// points. Series 0 is today's line, 1 the line at expiration, and 2 to 6 are the five scenario
// lines. Two units at a premium of 3 cost 6, so the line at expiration crosses zero at 103.
TEST_F(OptionStrategyTest, SeriesOfABoughtCall) {
    std::vector<PaperPosition> positions{
        leg(option(100, SymbolOptionType::callVanilla), 2, 3, MarketOperationType::buy)};
    const auto series = build(ChartTypeModel::PL, positions);
    ASSERT_TRUE(series);
    EXPECT_EQ(price, 100);
    const auto& expiration = (*series)[1].data;
    ASSERT_EQ(expiration.size(), 501u);
    EXPECT_DOUBLE_EQ(expiration.front().x, 50);
    EXPECT_NEAR(expiration[1].x - expiration[0].x, 0.2, 1e-12);
    EXPECT_DOUBLE_EQ(expiration.back().x, 150);
    // −P × Q at or below the strike, the intrinsic value above it.
    for (const auto& point : expiration) {
        if (point.x <= 100) {
            EXPECT_DOUBLE_EQ(point.y, -6) << point.x;
        } else {
            EXPECT_NEAR(point.y, (point.x - 100) * 2 - 6, 1e-9) << point.x;
        }
    }
    // Equals the flat part of the line: a call that ends worthless loses the whole premium, 3 × 2.
    ASSERT_TRUE((*series)[1].zeroPL);
    EXPECT_DOUBLE_EQ(*(*series)[1].zeroPL, -6);
    // Today's line is the model's value; no scenario line is checked.
    EXPECT_EQ((*series)[0].data.size(), 501u);
    for (std::size_t i = 2; i < 7; ++i)
        EXPECT_TRUE((*series)[i].data.empty()) << i;
    // Rebuilds today's value at 120 from the position's own volatility and day count, so the check
    // covers how the model price is scaled by quantity and reduced by the premium, not the model
    // itself.
    const int days = positions[0].symbol()->daysToExpiration();
    const double model = OptionMasterUtils::optionPrice(true, days, 0, 120, 100, positions[0].IV, 0.05);
    const auto at120 =
        OptionsMath::profitLossAt(120, positions, {}, ChartTypeModel::PL, &OptionStrategyTest::rate);
    EXPECT_NEAR(at120.lines[0], 2 * model - 6, 1e-9);
}

TEST_F(OptionStrategyTest, ScenarioLinesShiftTimeAndVolatility) {
    // 30 days left: a line 400 days on stops at expiry in P/L, and is not
    // shifted in a greek chart.
    std::vector<PaperPosition> positions{
        leg(option(100, SymbolOptionType::callVanilla), 1, 3, MarketOperationType::buy)};
    // Scenario line i lands in series i + 2: the 10-day line is series 2 and the 400-day line is
    // series 3. A value counts only where the checked flag at the same index is set.
    Optionsinfofields time;
    time.linesModel = LinesModel::timeChange;
    time.changeNamericValue = {10, 400, 0, 0, 0};
    time.changeNamericChecked = {true, true, false, false, false};
    const auto pl = build(ChartTypeModel::PL, positions, time);
    ASSERT_TRUE(pl);
    ASSERT_EQ((*pl)[3].data.size(), 501u);
    // Every 25th point is enough, and index 250 is among them: 50 + 250 × 0.2 = 100, the strike.
    for (std::size_t i = 0; i < 501; i += 25) {
        const auto& point = (*pl)[3].data[i];
        // At the strike with no time left, Black–Scholes divides ln(100 / 100) = 0 by 0, so this
        // point is not compared.
        if (point.x != 100) {
            EXPECT_NEAR(point.y, (*pl)[1].data[i].y, 1e-9) << point.x;
        }
    }
    // Line 1 (10 days on) lies between today and expiry.
    EXPECT_LT((*pl)[2].data[250].y, (*pl)[0].data[250].y);
    const auto delta = build(ChartTypeModel::delta, positions, time);
    ASSERT_TRUE(delta);
    for (std::size_t i = 0; i < 501; i += 25)
        EXPECT_DOUBLE_EQ((*delta)[3].data[i].y, (*delta)[0].data[i].y);

    // −50 volatility points on IV 0.2: σ 0 in P/L, 0.2 kept in a greek.
    double shift = 0;
    // The shift in days and sigma are both passed by reference and changed in place. Here 0.2 -
    // 0.50 would be -0.3, and a P/L chart stops at 0.
    double sigma = 0.2;
    Optionsinfofields vol;
    vol.changeNamericValue = {-50, 0, 0, 0, 0};
    vol.changeNamericChecked = {true, false, false, false, false};
    OptionsMath::applyLineShift(shift, sigma, ChartTypeModel::PL, vol, 30, 0);
    EXPECT_EQ(sigma, 0);
    // The call before left sigma at 0, so it is set again before the greek chart is tried.
    sigma = 0.2;
    OptionsMath::applyLineShift(shift, sigma, ChartTypeModel::gamma, vol, 30, 0);
    EXPECT_EQ(sigma, 0.2);
    // An unchecked line changes nothing.
    sigma = 0.2;
    // Starts from a value other than 0, so that a reset to 0 would be noticed.
    shift = 3;
    OptionsMath::applyLineShift(shift, sigma, ChartTypeModel::PL, vol, 30, 1);
    EXPECT_EQ(sigma, 0.2);
    EXPECT_EQ(shift, 3);
}

TEST_F(OptionStrategyTest, UnderlyingLegsCurrenciesAndMissingParts) {
    // Two units of the underlying (lot size 10) bought at 95.
    std::vector<PaperPosition> stock{leg(underlying, 2, 95, MarketOperationType::buy)};
    // The baseline for the rest of the test: 2 units × lot size 10 = 20 per point, so the last
    // point, at 150, is (150 - 95) × 20 = 1100.
    const auto pl = build(ChartTypeModel::PL, stock);
    ASSERT_TRUE(pl);
    for (const auto& point : (*pl)[0].data)
        EXPECT_NEAR(point.y, (point.x - 95) * 20, 1e-9) << point.x;
    const ChartTypeModel greeks[] = {ChartTypeModel::delta, ChartTypeModel::gamma, ChartTypeModel::vega,
                                     ChartTypeModel::theta, ChartTypeModel::rho};
    // The underlying moves one for one with itself, so its delta is its size, 20. The other greeks
    // are NaN rather than 0, and a greek chart has no line at expiration.
    for (const auto type : greeks) {
        const auto lines = build(type, stock);
        ASSERT_TRUE(lines);
        ASSERT_FALSE((*lines)[0].data.empty());
        const double y = (*lines)[0].data.front().y;
        if (type == ChartTypeModel::delta) {
            EXPECT_EQ(y, 20);
        } else {
            EXPECT_TRUE(std::isnan(y)) << static_cast<int>(type);
        }
        EXPECT_TRUE((*lines)[1].data.empty());
    }
    std::vector<PaperPosition> sold{leg(underlying, 2, 95, MarketOperationType::sell)};
    EXPECT_EQ((*build(ChartTypeModel::delta, sold))[0].data.front().y, -20);

    // An EUR account sees every value divided by the rate of 2; an unknown
    // rate drops the leg.
    std::vector<PaperPosition> euro{leg(underlying, 2, 95, MarketOperationType::buy, eur)};
    const auto converted = build(ChartTypeModel::PL, euro);
    ASSERT_TRUE(converted);
    // At 150 this is 1100 / 2 = 550 in EUR. Both the line at expiration and today's line have to
    // be converted.
    EXPECT_NEAR((*converted)[1].data.back().y, (*pl)[1].data.back().y / 2, 1e-9);
    EXPECT_NEAR((*converted)[0].data.back().y, (*pl)[0].data.back().y / 2, 1e-9);
    // No rate is known from JPY. Were the second leg counted at a rate of 1, the last point would
    // be 1100 + 550 = 1650; were its NaN added, the whole line would be lost.
    std::vector<PaperPosition> mixed{leg(underlying, 2, 95, MarketOperationType::buy),
                                     leg(underlying, 1, 95, MarketOperationType::buy, makeAccount(9, "JPY"))};
    const auto dropped = build(ChartTypeModel::PL, mixed);
    ASSERT_TRUE(dropped);
    EXPECT_NEAR((*dropped)[1].data.back().y, (*pl)[1].data.back().y, 1e-9);

    // Nothing without positions or without the first one's symbol.
    std::vector<PaperPosition> none;
    // Set to something other than 0 first, to show that building from no positions still writes
    // the price.
    price = 5;
    EXPECT_FALSE(build(ChartTypeModel::PL, none));
    EXPECT_EQ(price, 0);
    std::vector<PaperPosition> symbolless{leg(nullptr, 1, 1, MarketOperationType::buy)};
    EXPECT_FALSE(build(ChartTypeModel::PL, symbolless));
    // A later leg without a symbol is left out.
    std::vector<PaperPosition> partly{leg(underlying, 2, 95, MarketOperationType::buy),
                                      leg(nullptr, 1, 1, MarketOperationType::buy)};
    const auto kept = build(ChartTypeModel::PL, partly);
    ASSERT_TRUE(kept);
    EXPECT_NEAR((*kept)[1].data.back().y, (*pl)[1].data.back().y, 1e-9);

    // A range of no width: one point.
    auto free = std::make_shared<Quote>(underlying);
    // A price of 0 leaves the range nothing to span. This step has to come last: it replaces the
    // quote of the shared underlying, which every build above reads.
    free->setRealBid(0);
    free->setRealAsk(0);
    underlying->liveQuote()->publish(free);
    const auto flat = build(ChartTypeModel::PL, stock);
    ASSERT_TRUE(flat);
    EXPECT_EQ((*flat)[1].data.size(), 1u);
}

// A bound is moved 1e-9 away from zero: 2 becomes 2 + 1e-9 and -3 becomes -3 - 1e-9. If the last
// of several points is the lowest or highest, the line is taken to go on, and that side is
// infinite. A lowest first point gives way to the zero P/L when there is one.
TEST(OptionsMathTest, SeriesBounds) {
    const auto seriesOf = [](std::vector<double> ys, std::optional<double> zeroPL) {
        OptionDataSeries series;
        series.zeroPL = zeroPL;
        double x = 0;
        for (const double y : ys)
            series.data.push_back({x++, y});
        return series;
    };
    // The smallest positive double. Adding 1e-9 would swamp it, so the expected bound is the value
    // itself.
    const double tiny = std::numeric_limits<double>::denorm_min();
    struct Case {
        const char* what;
        OptionDataSeries series;
        double low;
        double high;
    };
    // The bounds are compared exactly, so the expectations repeat the same sum, 5 + 1e-9, instead
    // of a rounded literal.
    const Case cases[] = {
        {"falling, no zero P/L", seriesOf({5, 3, 1}, std::nullopt), -kInf, 5 + 1e-9},
        {"first point lowest takes the zero P/L", seriesOf({1, 3, 5}, -2.0), -2 - 1e-9, kInf},
        {"a positive lowest moves up", seriesOf({2, 4, 3}, std::nullopt), 2 + 1e-9, 4 + 1e-9},
        {"a subnormal bound stays", seriesOf({tiny, 4, 3}, std::nullopt), tiny, 4 + 1e-9},
        {"one point", seriesOf({-3}, std::nullopt), -3 - 1e-9, -3 - 1e-9},
    };
    for (const auto& c : cases) {
        const auto [low, high] = OptionsMath::seriesBounds(c.series);
        EXPECT_EQ(low, c.low) << c.what;
        EXPECT_EQ(high, c.high) << c.what;
    }
    // With no points there is neither a lowest nor a highest value, and both bounds are NaN.
    const auto [low, high] = OptionsMath::seriesBounds(OptionDataSeries{});
    EXPECT_TRUE(std::isnan(low));
    EXPECT_TRUE(std::isnan(high));
}

} // namespace
} // namespace quantelo

/*
 * Checks how QuoteInfoMaker turns one field of a symbol's quote into text, colour and number, or
 * into no value at all. A test describes symbol and quote as a QuoteInfoCase, symbolFor() builds
 * them and publishes the quote into the live slot, and valueData() works from that symbol. The
 * fixture pins the clock, the unit names and the number format, so times and numbers print the
 * same on each run. Venue names and funding with a markup also need a data cache, which the last
 * test adds step by step.
 */
#include "ControlsTestSupport.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "controls/formatters/QuoteInfoMaker.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/FormattingSettings.h"
#include "instruments/SourceInfo.h"
#include "support/ScopedInstall.h"
#include "support/SymbolBuilder.h"
#include "theme/Colors.h"
#include "trading/FundingRateMarkupPlan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace quantelo {
namespace {

// Number formatting with a chosen locale and a switch that turns regional formatting off. With the
// switch on, the decimal sign no longer follows the locale.
class QuoteInfoLocale final : public FormattingSettings {
public:
    QuoteInfoLocale(std::string locale, bool regionalOff)
        : locale_(std::move(locale)), regionalOff_(regionalOff) {}
    bool disableRegionalFormattingNumbers() const override { return regionalOff_; }
    bool showQuantityInLots() const override { return false; }
    std::string localeIdentifier() const override { return locale_; }

private:
    std::string locale_;
    bool regionalOff_;
};

QColor quoteInfoTestColor(ColorEntry entry) { return Colors::shared().color(entry); }

// A symbol of an equity on route 7, tick 0.01, with the quote the case makes.
struct QuoteInfoCase {
    const char* name;
    QuoteInfoData field;
    std::function<void(Quote&)> quote;
    // No text here means valueData() must return nothing at all, which is not the same as a value
    // whose text is empty.
    std::optional<std::string> text;
    // Compared only when a value is expected; nullopt then means that the value must carry no
    // colour.
    std::optional<QColor> color = std::nullopt;
    // Runs after the defaults are in the builder, so it can replace the instrument or take the
    // route away.
    std::function<void(test::SymbolBuilder&)> symbol = nullptr;
};

class QuoteInfoMakerTest : public ::testing::Test {
protected:
    QuoteInfoMakerTest() {
        test::controlsApplication();
        maker.daysString = "D";
        maker.hoursString = "H";
        maker.minutesString = "M";
        maker.secondsString = "S";
        // A fixed clock; the cases place their times relative to this same number.
        maker.now = [] { return dateFromMilliseconds(1'700'000'000'000); };
    }

    // The quote is published into the symbol's live slot and knows its symbol,
    // as the quote store leaves it.
    static std::shared_ptr<SymbolInfo> symbolFor(const QuoteInfoCase& c) {
        auto instrument = std::make_shared<Instrument>();
        instrument->type = KXInstrumentType::equities;
        instrument->barType = QuoteBarType::trade;
        auto route = std::make_shared<Route>();
        route->routeID = 7;
        test::SymbolBuilder builder;
        builder.instrument(instrument).route(route).tickSize(0.01, 2);
        if (c.symbol) {
            c.symbol(builder);
        }
        auto symbol = builder.shared();
        // The quote holds the symbol weakly: the symbol's live slot holds the quote, and two
        // strong references would keep both alive for good.
        auto quote = std::make_shared<Quote>(std::weak_ptr<const SymbolInfo>(symbol));
        if (c.quote) {
            c.quote(*quote);
        }
        symbol->liveQuote()->publish(quote);
        return symbol;
    }

    // Regional formatting is off for the whole fixture, so numbers print with a dot. A test that
    // needs another setting installs its own on top for a scope.
    ScopedInstall<FormattingSettings> locale{std::make_shared<QuoteInfoLocale>("en_US", true)};
    QuoteInfoMaker maker;
};

// Seconds appear only when there is nothing larger to show, so 1 day, 1 hour, 1 minute and 1
// second ends at the minute. Units that are zero are left out, as in 1 D, 1 M. Parts of a second
// are cut towards zero on both sides: 59999 is 59 S and -1500 is -1 S.
TEST_F(QuoteInfoMakerTest, TimeSpansNameTheirLargestUnitsOnly) {
    const std::int64_t s = 1000;
    const std::int64_t m = 60 * s;
    const std::int64_t h = 60 * m;
    const std::int64_t d = 24 * h;
    const std::vector<std::pair<std::int64_t, std::string>> cases{
        {0, "0 S"},        {59999, "59 S"},     {60000, "1 M"},
        {3599999, "59 M"}, {3600000, "1 H"},    {h + m, "1 H, 1 M"},
        {d, "1 D"},        {d + m, "1 D, 1 M"}, {d + h + m + s, "1 D, 1 H, 1 M"},
        {-1500, "-1 S"},
    };
    for (const auto& [milliseconds, text] : cases) {
        EXPECT_EQ(maker.formatCountdown(milliseconds), (ValueData{text, std::nullopt, std::nullopt}))
            << milliseconds;
    }
}

TEST_F(QuoteInfoMakerTest, FieldsGiveTheirTextsColoursOrNoValue) {
    const QColor rising = quoteInfoTestColor(ColorEntry::tablePositiveTextColor);
    const QColor falling = quoteInfoTestColor(ColorEntry::tableNegativeTextColor);
    const QColor plain = quoteInfoTestColor(ColorEntry::textFieldTextColor);
    const double nan = std::nan("");
    // The same instant as maker.now. A last update 61000 before it is 61 seconds old and prints as
    // 1 M. A funding time 26 hours after it prints as 02:00:00, since whole days are dropped (26 -
    // 24 = 2), and one already past gives no value.
    const std::int64_t now = 1'700'000'000'000;
    // Builds a symbol step that sets the indicator to Y and, unless routes is null, adds a
    // comma-separated list of route ids. The value shows only if the symbol's route, 7, is listed:
    // 3,,x,7 passes in spite of its empty and non-numeric parts, 3,8 does not, and a missing list
    // counts as not listed.
    auto etb = [](const char* routes) {
        return [routes](test::SymbolBuilder& symbol) {
            symbol.with([routes](SymbolInfo::Fields& fields) {
                fields.extendedFields.set("ETB indicator", "Y");
                if (routes != nullptr) {
                    fields.extendedFields.set("ETB Trade route ID", routes);
                }
            });
        };
    };
    // NaN and nullopt differ here. A NaN limit is present and prints as an infinity sign; a
    // missing high limit removes the whole range, even with a low one given.
    auto limits = [](std::optional<double> low, std::optional<double> high) {
        return [low, high](test::SymbolBuilder& symbol) {
            symbol.with([low, high](SymbolInfo::Fields& fields) {
                fields.priceLowLimit = low;
                fields.priceHighLimit = high;
            });
        };
    };
    // Some rows pin down close edges. An auction end of exactly -1 is no value, while -10 is
    // passed through as text. A high band of 101.567 prints as 101.56, so it is cut and not
    // rounded, and the low band that was not set prints as minus infinity. A funding rate is a
    // fraction shown times 100: 0.0001 becomes 0.01 %.
    const std::vector<QuoteInfoCase> cases{
        {"auction end -1", QuoteInfoData::auctionEndTime, [](Quote& q) { q.auctionEndTime = "-1"; },
         std::nullopt},
        {"auction end empty", QuoteInfoData::auctionEndTime, [](Quote& q) { q.auctionEndTime = ""; },
         std::nullopt},
        {"auction end -10", QuoteInfoData::auctionEndTime, [](Quote& q) { q.auctionEndTime = "-10"; }, "-10"},
        {"daily range of NaN limits", QuoteInfoData::dailyPriceRange, nullptr, "-\u221e - \u221e",
         std::nullopt, limits(nan, nan)},
        {"daily range without a high limit", QuoteInfoData::dailyPriceRange, nullptr, std::nullopt,
         std::nullopt, limits(1.5, std::nullopt)},
        {"daily range", QuoteInfoData::dailyPriceRange, nullptr, "1.50 - 2.25", std::nullopt,
         limits(1.5, 2.25)},
        {"LPP with the high band only", QuoteInfoData::LPP, [](Quote& q) { q.highExecBand = 101.567; },
         "-\u221e - 101.56"},
        {"LPP without bands", QuoteInfoData::LPP, nullptr, std::nullopt},
        {"change percent -0.004", QuoteInfoData::changePercent,
         [](Quote& q) {
             q.prevCloseTrade = 1000;
             // (999.96 - 1000) / 1000 is -0.004 percent. It rounds to zero but keeps its minus
             // sign, and the colour follows the unrounded number.
             q.setLastPrice(999.96);
         },
         "-0.00", falling},
        {"change percent 0", QuoteInfoData::changePercent,
         [](Quote& q) {
             q.prevCloseTrade = 1000;
             q.setLastPrice(1000);
         },
         "0.00", plain},
        {"negative ask size", QuoteInfoData::askSize, [](Quote& q) { q.askSize = -1; }, ""},
        {"NaN ask size", QuoteInfoData::askSize, nullptr, std::nullopt},
        {"negative last size", QuoteInfoData::lastSize, [](Quote& q) { q.lastSize = -1; }, std::nullopt},
        {"last size", QuoteInfoData::lastSize, [](Quote& q) { q.lastSize = 25; }, "25"},
        {"funding rate", QuoteInfoData::currentFundingRate, [](Quote& q) { q.fundingRate = 0.0001; },
         "0.01 %"},
        {"NaN funding rate", QuoteInfoData::currentFundingRate,
         [](Quote& q) { q.fundingRate = std::nan(""); }, std::nullopt},
        {"funding 26 hours ahead", QuoteInfoData::nextFundingSettlement,
         [now](Quote& q) { q.nextFundingTime = now + 26 * 3600000; }, "02:00:00"},
        {"funding in the past", QuoteInfoData::countdown, [now](Quote& q) { q.nextFundingTime = now - 1000; },
         std::nullopt},
        {"ETB on a listed route", QuoteInfoData::etbIndicator, nullptr, "Y", rising, etb("3,,x,7")},
        {"ETB on an unlisted route", QuoteInfoData::etbIndicator, nullptr, std::nullopt, std::nullopt,
         etb("3,8")},
        {"ETB without routes", QuoteInfoData::etbIndicator, nullptr, std::nullopt, std::nullopt,
         etb(nullptr)},
        {"bid without a direction", QuoteInfoData::bid, [](Quote& q) { q.setRealBid(1.5); }, "1.50", rising},
        {"bid with direction 0", QuoteInfoData::bid,
         [](Quote& q) {
             q.setRealBid(1.5);
             // An explicit 0 takes the colour away; the case above, where no direction was set,
             // gets the rising colour.
             q.setBidDirection(0);
         },
         "1.50", std::nullopt},
        {"falling ask", QuoteInfoData::ask,
         [](Quote& q) {
             q.setRealAsk(2);
             // The second ask is below the first, and that move is what makes the ask a falling
             // one.
             q.setRealAsk(1.25);
         },
         "1.25", falling},
        {"NaN last price", QuoteInfoData::last, nullptr, localized("nothing"), rising},
        {"option value by lot size", QuoteInfoData::value,
         [](Quote& q) {
             q.volumeTotal = 10;
             q.avgTradedPrice = 1.5;
         },
         "1015.00", std::nullopt,
         [](test::SymbolBuilder& symbol) {
             auto instrument = std::make_shared<Instrument>();
             instrument->type = KXInstrumentType::options;
             instrument->quotingType = InstrumentQuotingType::lotSize;
             // The expected 1015.00 agrees with volume times the sum of strike and average price:
             // 10 * (100 + 1.5).
             symbol.instrument(instrument).with([](SymbolInfo::Fields& fields) { fields.strikePrice = 100; });
         }},
        {"no instrument", QuoteInfoData::bid, [](Quote& q) { q.setRealBid(1.5); }, std::nullopt, std::nullopt,
         [](test::SymbolBuilder& symbol) { symbol.instrument(nullptr); }},
        {"no route", QuoteInfoData::etbIndicator, nullptr, std::nullopt, std::nullopt,
         [&etb](test::SymbolBuilder& symbol) {
             etb("7")(symbol);
             symbol.route(nullptr);
         }},
        {"last update a minute ago", QuoteInfoData::lastUpdateTime,
         [now](Quote& q) { q.lastUpdate = dateFromMilliseconds(now - 61000); }, "1 M"},
        {"spread in ticks", QuoteInfoData::spread,
         [](Quote& q) {
             q.setRealBid(1.5);
             // (1.53 - 1.5) / 0.01 = 3 ticks, by the tick size that symbolFor() sets.
             q.setRealAsk(1.53);
         },
         "3 " + localized("panel.watchlist.cell.ticks")},
        {"52-week high", QuoteInfoData::fiftyTwoWeekHighPrice,
         [](Quote& q) { q.fiftyTwoWeekHighPrice = 100; }, "100.0"},
        {"open interest", QuoteInfoData::openInterest, [](Quote& q) { q.openInterest = -1; }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto symbol = symbolFor(c);
        const auto data = maker.valueData(c.field, *symbol, nullptr);
        // Stops the test when a value is there that should not be, because the check below would
        // then follow an empty optional.
        ASSERT_EQ(data.has_value(), c.text.has_value()) << (data ? data->value : "");
        if (data) {
            EXPECT_EQ(data->value, *c.text);
            EXPECT_EQ(data->color, c.color);
        }
    }
}

TEST_F(QuoteInfoMakerTest, RegionalFormattingOffPrintsADot) {
    QuoteInfoCase bid{"bid", QuoteInfoData::bid, [](Quote& q) { q.setRealBid(1234.5); }, std::nullopt};
    const auto symbol = symbolFor(bid);
    {
        ScopedInstall<FormattingSettings> german(std::make_shared<QuoteInfoLocale>("de_DE", false));
        EXPECT_EQ(maker.valueData(QuoteInfoData::bid, *symbol, nullptr)->value, "1234,50");
    }
    // The locale is German as before, so the dot comes from the switch alone.
    ScopedInstall<FormattingSettings> off(std::make_shared<QuoteInfoLocale>("de_DE", true));
    EXPECT_EQ(maker.valueData(QuoteInfoData::bid, *symbol, nullptr)->value, "1234.50");
}

// Adds the inputs one at a time, to show that a missing one gives no value: first there is no
// cache, then a cache without the ask venue or the plan, and at last a plan.
TEST_F(QuoteInfoMakerTest, FundingAndVenuesComeFromTheCache) {
    QuoteInfoCase base{"funding", QuoteInfoData::funding, [](Quote& q) { q.fundingRate = 0.0001; },
                       std::nullopt};
    base.symbol = [](test::SymbolBuilder& symbol) {
        auto instrument = std::make_shared<Instrument>();
        instrument->instrumentID = 42;
        instrument->dataSourceTrInstrId = 55;
        instrument->dataSourceRouteId = 9;
        symbol.instrument(instrument);
    };
    const auto symbol = symbolFor(base);
    auto source = std::make_shared<Quote>();
    source->bidVenue = 3;
    source->askVenue = 4;
    // The venues are set on the data source's quote, which is published apart from the live quote.
    symbol->liveQuote()->publishDataSource(source);
    Account account;
    account.fundingRateMarkupPlanID = 5;

    // No cache: neither funding nor venues.
    EXPECT_EQ(maker.valueData(QuoteInfoData::funding, *symbol, &account), std::nullopt);
    EXPECT_EQ(maker.valueData(QuoteInfoData::bidVenue, *symbol, nullptr), std::nullopt);

    auto cache = std::make_shared<DataCache>();
    maker.dataCache = [cache] { return cache; };
    // Venue names are kept by route and then by venue number. Only 3 under route 9 is entered, so
    // the bid venue has a name and the ask venue, 4, has none.
    cache->sourceDictionary.modify(
        [](auto& routes) { routes[9].emplace(std::int16_t{3}, SourceInfo(3, "X", "NYSE")); });
    EXPECT_EQ(maker.valueData(QuoteInfoData::bidVenue, *symbol, nullptr)->value, "NYSE");
    EXPECT_EQ(maker.valueData(QuoteInfoData::askVenue, *symbol, nullptr), std::nullopt);

    // No plan under the account's id: no value.
    EXPECT_EQ(maker.valueData(QuoteInfoData::funding, *symbol, &account), std::nullopt);
    struct Case {
        EFundingRateMarkupType type;
        double markup;
        const char* text;
        double value;
    };
    // The funding rate of 0.0001 is 0.01 percent. A fixedPercent markup of 0.5 is added as it is:
    // 0.01 + 0.5 = 0.51. A percentFromFundingRate markup of 50 adds half of the rate itself: 0.01
    // * 1.5 = 0.015.
    for (const auto& c : {Case{EFundingRateMarkupType::fixedPercent, 0.5, "0.51 %", 0.51},
                          Case{EFundingRateMarkupType::percentFromFundingRate, 50, "0.015 %", 0.015}}) {
        auto plan = std::make_shared<FundingRateMarkupPlan>();
        FundingRateMarkupEntry entry;
        entry.markupType = c.type;
        entry.markupValue = c.markup;
        plan->instrumentIdByMarkupDictionary[42] = entry;
        cache->fundingRateMarkupPlanDictionary.set({{5, plan}});
        const auto data = maker.valueData(QuoteInfoData::funding, *symbol, &account);
        ASSERT_TRUE(data.has_value()) << c.text;
        EXPECT_EQ(data->value, c.text);
        ASSERT_TRUE(data->realValue.has_value());
        // The number is in percent like the text, 0.51 and not 0.0051. The small margin allows for
        // floating-point error in the sum.
        EXPECT_NEAR(*data->realValue, c.value, 1e-12);
    }
}

} // namespace
} // namespace quantelo

/*
 * Checks the tables that tie the branding enumerations to their raw texts, raw numbers and caption
 * keys. A shared template checks the text enumerations one after another for count, order, lookup
 * in both directions and hashing. Separate tests cover the two integer enumerations and the
 * caption keys of quote, account and market depth fields. The tests that ask for caption texts
 * first point LanguageSwitch at the bundle's resources, because description() is expected to find
 * its texts there.
 */
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "theme/branding/AccountDetailsInfoData.h"
#include "theme/branding/AssetsInfoData.h"
#include "theme/branding/ChartAggregationType.h"
#include "theme/branding/CommissionInfoData.h"
#include "theme/branding/EventLogInfoData.h"
#include "theme/branding/FilledOrdersInfoData.h"
#include "theme/branding/MarketDepthInfoData.h"
#include "theme/branding/OrderInfoData.h"
#include "theme/branding/PositionInfoData.h"
#include "theme/branding/QuoteInfoData.h"
#include "theme/branding/TimeSalesInfoData.h"
#include "theme/branding/WatermarkMode.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace quantelo {
namespace {

// What one enumeration must hold: its number of cases and, at a few positions,
// the case and its raw text, so a row dropped or moved shows.
template <class E>
struct EnumerationRows {
    // Also the number of the first value past the end, as the cases are numbered from 0.
    std::size_t count;
    std::vector<std::pair<E, std::string_view>> samples;
};

// Works for an enumeration with allCases, rawValue, fromRawValue and a std::hash. The count is
// compared first and ends the check if wrong; then come the samples, and then each case by itself.
// The name goes into the trace, since a failure inside the template would not tell which
// enumeration it was.
template <class E>
void expectEnumeration(const char* name, const EnumerationRows<E>& rows) {
    SCOPED_TRACE(name);
    const std::vector<E> cases = allCases<E>();
    ASSERT_EQ(cases.size(), rows.count);
    for (const auto& [value, raw] : rows.samples) {
        EXPECT_EQ(rawValue(value), raw);
    }
    std::unordered_set<E> seen;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const E value = cases[i];
        // The position in allCases() must equal the numeric value. With 15 cases the values run
        // from 0 to 14, and the check past the end relies on it.
        EXPECT_EQ(static_cast<std::size_t>(value), i);
        EXPECT_EQ(fromRawValue<E>(rawValue(value)), value) << rawValue(value);
        // The hash has to be that of the raw text, not that of the number.
        EXPECT_EQ(std::hash<E>{}(value), std::hash<std::string_view>{}(rawValue(value)));
        // Exact text only: the same name in other letters names no case.
        std::string lower(rawValue(value));
        // Changes the letters A to Z only; digits and underscores stay, so "EVENT_TYPE" becomes
        // "event_type".
        for (char& c : lower) {
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        // A text without capitals equals its lower form and would be found, so it is left out.
        if (lower != rawValue(value)) {
            EXPECT_FALSE(fromRawValue<E>(lower)) << lower;
        }
        seen.insert(value);
    }
    // As many different values as cases, so none is listed twice.
    EXPECT_EQ(seen.size(), rows.count);
    EXPECT_FALSE(fromRawValue<E>(""));
    // A number just past the last case gives the empty text, and the line above shows that the
    // empty text leads to no case. An invalid value therefore cannot come back as a valid one.
    EXPECT_EQ(rawValue(static_cast<E>(rows.count)), "");
}

// Adding or removing a case means changing its count here. The samples catch what a count cannot:
// two rows that changed places, or a raw text that no longer belongs to its case.
TEST(BrandingEnumerationsTest, CasesInOrderWithTheirRawTexts) {
    expectEnumeration<AssetsInfoData>("AssetsInfoData", {15,
                                                         {{AssetsInfoData::assetName, "ASSET_NAME"},
                                                          {AssetsInfoData::startDayQtyForMarginAvailable,
                                                           "START_DAY_QTY_FOR_MARGIN_AVAILABLE"},
                                                          {AssetsInfoData::sellAsset, "SELL_ASSET"}}});
    expectEnumeration<EventLogInfoData>(
        "EventLogInfoData",
        {4, {{EventLogInfoData::eventType, "EVENT_TYPE"}, {EventLogInfoData::message, "MESSAGE"}}});
    expectEnumeration<PositionInfoData>("PositionInfoData",
                                        {31,
                                         {{PositionInfoData::openPrice, "OPEN_PRICE"},
                                          {PositionInfoData::slLimitPrice, "STOP_LOSS_LIMIT_PRICE"},
                                          {PositionInfoData::exposure, "POSITION_EXPOSURE"},
                                          {PositionInfoData::leverage, "LEVERAGE"}}});
    expectEnumeration<OrderInfoData>("OrderInfoData", {42,
                                                       {{OrderInfoData::currentPrice, "CURRENT_PRICE"},
                                                        {OrderInfoData::disclosedQty, "DISCLOSED_QUANTITY"},
                                                        {OrderInfoData::leverage, "LEVERAGE"}}});
    expectEnumeration<FilledOrdersInfoData>("FilledOrdersInfoData",
                                            {26,
                                             {{FilledOrdersInfoData::account, "ACCOUNT"},
                                              {FilledOrdersInfoData::extTradeID, "EXT_TRADE_ID"},
                                              {FilledOrdersInfoData::leverage, "LEVERAGE"}}});
    expectEnumeration<QuoteInfoData>("QuoteInfoData",
                                     {63,
                                      {{QuoteInfoData::empty, "EMPTY"},
                                       {QuoteInfoData::dayHightOpenInterest, "DAY_HIGH_OPEN_INTEREST"},
                                       {QuoteInfoData::LPP, "LPP"},
                                       {QuoteInfoData::countdown, "COUNTDOWN"}}});
    expectEnumeration<TimeSalesInfoData>("TimeSalesInfoData", {12,
                                                               {{TimeSalesInfoData::time, "TIME"},
                                                                {TimeSalesInfoData::bidxAsk, "BIDXASK"},
                                                                {TimeSalesInfoData::askMPID, "ASKMPID"}}});
    expectEnumeration<MarketDepthInfoData>("MarketDepthInfoData",
                                           {10,
                                            {{MarketDepthInfoData::time, "TIME"},
                                             {MarketDepthInfoData::vwap, "VWAP"},
                                             {MarketDepthInfoData::numberOfOrders, "NUMBER_OF_ORDERS"}}});
    // The raw texts here follow no single style: "AvailableBalance" stands beside
    // "STOP_OUT_VALUE", and its case is called extAvailableBalance. A raw text cannot be worked
    // out from the name of its case.
    expectEnumeration<AccountDetailsInfoData>(
        "AccountDetailsInfoData", {148,
                                   {{AccountDetailsInfoData::empty, "EMPTY"},
                                    {AccountDetailsInfoData::stopOutValue, "STOP_OUT_VALUE"},
                                    {AccountDetailsInfoData::AVLM, "AVLM"},
                                    {AccountDetailsInfoData::extAvailableBalance, "AvailableBalance"},
                                    {AccountDetailsInfoData::TR_OAL, "TR_OAL"},
                                    {AccountDetailsInfoData::TR_TPLMT2, "TR_TPLMT2"}}});
    expectEnumeration<CommissionInfoData>(
        "CommissionInfoData", {12,
                               {{CommissionInfoData::perLotValue, "PER_LOT_VALUE"},
                                {CommissionInfoData::volumeWIthMinPDValue, "VOLUME_WITH_MIN_PD_VALUE"},
                                {CommissionInfoData::totalFee, "TOTAL_FEE"}}});
}

// The same numbers go to both enumerations, whose ranges differ: 0 to 4 for the watermark, 0 to 2
// for the aggregation. So 2 names a case in each, 3 and 4 only a watermark, and -1 and 7 nothing.
TEST(BrandingEnumerationsTest, IntegerRawValuesOutsideTheirRangeNameNoCase) {
    struct Case {
        // Wide and signed, so a negative number reaches fromRaw as it is.
        std::int64_t raw;
        std::optional<WatermarkMode> watermark;
        std::optional<ChartAggregationType> aggregation;
    };
    const Case cases[] = {
        {-1, std::nullopt, std::nullopt},
        {0, WatermarkMode::none, ChartAggregationType::tick},
        {2, WatermarkMode::description, ChartAggregationType::renko},
        {3, WatermarkMode::symbol_description, std::nullopt},
        {4, WatermarkMode::logo, std::nullopt},
        {7, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fromRaw<WatermarkMode>(c.raw), c.watermark) << c.raw;
        EXPECT_EQ(fromRaw<ChartAggregationType>(c.raw), c.aggregation) << c.raw;
    }
    // Together with the table this fixes the upper ends: a sixth watermark mode or a fourth
    // aggregation fails here.
    EXPECT_EQ(allCases<WatermarkMode>().size(), 5u);
    EXPECT_EQ(allCases<ChartAggregationType>().size(), 3u);
}

TEST(BrandingEnumerationsTest, QuoteInfoFieldsByRawKeyWithTheirCaptionKeys) {
    // Exact text only: neither letter case nor spaces are forgiven.
    EXPECT_EQ(fromRawValue<QuoteInfoData>("BID"), QuoteInfoData::bid);
    // Another case, a space on either side and the empty text must each miss, so a caller has to
    // pass the key exactly as it is spelled.
    for (const char* raw : {"bid", "Bid", " BID", "BID ", ""}) {
        EXPECT_FALSE(fromRawValue<QuoteInfoData>(raw)) << '"' << raw << '"';
    }
    struct Case {
        std::string_view raw;
        QuoteInfoData value;
        std::string_view captionKey;
    };
    // Caption keys are compared letter for letter, spellings such as "dayLowtOpenInterest"
    // included, so changing one in a single place breaks the match. They come from several panels
    // and cannot be derived from the raw text.
    const Case cases[] = {
        {"EMPTY", QuoteInfoData::empty, "panel.detail.Empty"},
        {"DAY_HIGH_OPEN_INTEREST", QuoteInfoData::dayHightOpenInterest,
         "panel.watchlist.dayHightOpenInterest"},
        {"DAY_LOW_OPEN_INTEREST", QuoteInfoData::dayLowOpenInterest, "panel.watchlist.dayLowtOpenInterest"},
        {"TRADING_EXCHANGE", QuoteInfoData::tradingExchange, "common.trading.exchange"},
        {"VALUE", QuoteInfoData::value, "panel.marketDepth.value"},
        {"COUNTDOWN", QuoteInfoData::countdown, "panel.quoteInfo.countdown"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fromRawValue<QuoteInfoData>(c.raw), c.value) << c.raw;
        EXPECT_EQ(localizedKey(c.value), c.captionKey) << c.raw;
    }
    // Every case has a caption key of its own, and every caption has a text.
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    // Collects the caption keys to count the different ones. The views are not copies, so the
    // texts behind them have to stay alive until the count.
    std::unordered_set<std::string_view> keys;
    for (const QuoteInfoData value : allCases<QuoteInfoData>()) {
        EXPECT_FALSE(localizedKey(value).empty()) << rawValue(value);
        // A description equal to its key is taken as a missing text.
        EXPECT_NE(description(value), localizedKey(value)) << rawValue(value);
        keys.insert(localizedKey(value));
    }
    // As many different keys as cases, so no two quote fields share a caption.
    EXPECT_EQ(keys.size(), 63u);
    // The cases are numbered 0 to 62, so 63 is the first value past the end and has no caption
    // key.
    EXPECT_EQ(localizedKey(static_cast<QuoteInfoData>(63)), "");
}

TEST(BrandingEnumerationsTest, AccountDetailsFieldsByServerKeyWithTheirCaptionKeys) {
    struct Case {
        std::string_view raw;
        // Empty where the text must name no case.
        std::optional<AccountDetailsInfoData> value;
    };
    // The server key, never the case name, a caption key or another letter case.
    const Case cases[] = {
        {"AvailableBalance", AccountDetailsInfoData::extAvailableBalance},
        {"BlockedBalance", AccountDetailsInfoData::extBlockedBalance},
        {"extAvailableBalance", std::nullopt},
        {"TR_TPLMT2", AccountDetailsInfoData::TR_TPLMT2},
        {"BALANCE", AccountDetailsInfoData::balance},
        {"balance", std::nullopt},
        {"panel.accounts.Balance", std::nullopt},
        {"EMPTY", AccountDetailsInfoData::empty},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fromRawValue<AccountDetailsInfoData>(c.raw), c.value) << '"' << c.raw << '"';
    }
    // With 148 cases numbered from 0, the last one has the value 147.
    EXPECT_EQ(allCases<AccountDetailsInfoData>().back(), AccountDetailsInfoData::TR_TPLMT2);

    // One to one over every case; each caption has an English text.
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    for (const AccountDetailsInfoData value : allCases<AccountDetailsInfoData>()) {
        // The round trip would fail for one of two cases that shared a server key.
        EXPECT_EQ(fromRawValue<AccountDetailsInfoData>(rawValue(value)), value) << rawValue(value);
        EXPECT_FALSE(localizedKey(value).empty()) << rawValue(value);
        EXPECT_NE(description(value), localizedKey(value)) << rawValue(value);
    }
    // The three groups' caption keys, the shared captions and the exceptions.
    EXPECT_EQ(localizedKey(AccountDetailsInfoData::availableFundsOptions),
              localizedKey(AccountDetailsInfoData::availableFunds));
    // Two cases share this caption key, so the captions are not counted for uniqueness here as
    // they are for the quote fields.
    EXPECT_EQ(localizedKey(AccountDetailsInfoData::availableFundsOptions), "panel.accounts.AvailableMargin");
    EXPECT_EQ(localizedKey(AccountDetailsInfoData::beforeWarnMargin), "panel.accounts.MarginWarning");
    EXPECT_EQ(localizedKey(AccountDetailsInfoData::todayNet), "panel.accounts.BeginBalance");
    EXPECT_EQ(localizedKey(AccountDetailsInfoData::empty), "panel.detail.Empty");
    EXPECT_EQ(localizedKey(AccountDetailsInfoData::extBlockedBalance),
              "panel.accountDetails.BrennRisk.extBlockedBalance");
    EXPECT_EQ(localizedKey(AccountDetailsInfoData::TR_NAK), "panel.accountDetails.assetBalances.TR_NAK");
    // The first number past the last case gives an empty key.
    EXPECT_EQ(localizedKey(static_cast<AccountDetailsInfoData>(148)), "");
}

} // namespace
// The lookup goes in two steps: a caption key gives a raw text, and the raw text gives the case.
// "panel.Level2.AvgPrice" leads to "VWAP" and from there to MarketDepthInfoData::vwap.
TEST(BrandingEnumerationsTest, MarketDepthColumnsByCaptionKey) {
    EXPECT_EQ(rawValueForCaptionKey("panel.Level2.AvgPrice"), "VWAP");
    // Spaces and full stops inside the key are part of it; the key is compared as a whole.
    EXPECT_EQ(rawValueForCaptionKey("panel.Level2.Contr. CCY Total value"), "COUNTER_TOTAL_VALUE");
    // Any other text maps to the empty text, which names no case.
    for (const char* text : {"", "VWAP", "panel.level2.avgprice", "panel.Level2.AvgPrice "}) {
        EXPECT_EQ(rawValueForCaptionKey(text), "") << '"' << text << '"';
    }
    // An unknown caption key passes through both steps as the empty text and ends in no case, so a
    // caller need not test the text in between.
    EXPECT_FALSE(fromRawValue<MarketDepthInfoData>(rawValueForCaptionKey("nothing")));
    // Every case goes there and back through its caption key, which has a text.
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    for (const MarketDepthInfoData value : allCases<MarketDepthInfoData>()) {
        // This can hold only if no two columns share a caption key; otherwise one of them would
        // come back as the other.
        EXPECT_EQ(fromRawValue<MarketDepthInfoData>(rawValueForCaptionKey(captionKey(value))), value);
        EXPECT_NE(description(value), captionKey(value)) << rawValue(value);
    }
    EXPECT_EQ(description(MarketDepthInfoData::vwap), "VWAP");
}

} // namespace quantelo

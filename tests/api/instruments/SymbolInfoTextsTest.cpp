/*
 * Checks the texts SymbolInfoTexts derives from a symbol: product type keys, delivery and trading
 * status, allowed operations, the session period and order types. Each test first installs a
 * ScopedStringTable and keeps it alive for its whole body, because the texts are looked up there.
 * It then fills a SymbolInfo::Fields, moves it into a symbol and compares the resulting text. The
 * tests share no symbols, so each one sets just the fields its rule reads. The session test alone
 * adds a translation and also sets the global time zone, since its text contains clock times.
 */
#include "instruments/SymbolInfoTexts.h"

#include "api/protocol/EnumTestSupport.h"
#include "foundation/dates/FormatType.h"
#include "instruments/SymbolInfo.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// With a string table that lacks a key, the text of the key is the key itself,
// so these tests read the chosen key straight from the text.

namespace quantelo {
namespace {

// The route gets the trading flag here, so a symbol from this helper is not indicative unless a
// test changes that. The adjust callback runs last and can therefore override the name, the
// instrument or the route. It is a plain function pointer, so a lambda passed for it must not
// capture anything.
std::shared_ptr<const SymbolInfo> makeSymbol(std::optional<KXInstrumentType> type,
                                             void (*adjust)(SymbolInfo::Fields&) = nullptr) {
    SymbolInfo::Fields fields;
    fields.name = "EURUSD";
    // Without a type no instrument is assigned, which is how the tests get a symbol that has a
    // route but no instrument.
    if (type) {
        auto instrument = std::make_shared<Instrument>();
        instrument->type = *type;
        fields.instrument = instrument;
    }
    auto route = std::make_shared<Route>();
    route->tradeMode = Route::kTradingFlag;
    fields.route = route;
    if (adjust)
        adjust(fields);
    return std::make_shared<SymbolInfo>(std::move(fields));
}

// Delivery is the product type whose key depends on the instrument: futures turn it into
// carryForward. Equities, a symbol without an instrument and a null symbol pointer all give the
// plain delivery key, so callers may pass null.
TEST(SymbolInfoTextsTest, SymbolProductTypeKeys) {
    test::ScopedStringTable strings({});
    const auto futures = makeSymbol(KXInstrumentType::futures);
    const auto equity = makeSymbol(KXInstrumentType::equities);
    const auto bare = makeSymbol(std::nullopt);
    EXPECT_EQ(SymbolInfoTexts::symbolProductTypeKey(ProductType::delivery, futures.get()),
              "symbolInfo.ProductType.carryForward");
    EXPECT_EQ(SymbolInfoTexts::symbolProductTypeKey(ProductType::delivery, equity.get()),
              "symbolInfo.ProductType.delivery");
    EXPECT_EQ(SymbolInfoTexts::symbolProductTypeKey(ProductType::delivery, bare.get()),
              "symbolInfo.ProductType.delivery");
    EXPECT_EQ(SymbolInfoTexts::symbolProductTypeKey(ProductType::delivery, nullptr),
              "symbolInfo.ProductType.delivery");
    // Only the raw-value form knows the intraday-delivery keys.
    EXPECT_EQ(SymbolInfoTexts::symbolProductTypeKey(ProductType::intradayDelivery, futures.get()), "");
    // The list form answers position by position and keeps an empty string for a type without a
    // key. Three types in give three strings out, with the null type's empty string at index 2, so
    // callers can pair keys with types by index.
    EXPECT_EQ(SymbolInfoTexts::productTypeKeys(
                  {ProductType::general, ProductType::delivery, ProductType::null}, futures.get()),
              (std::vector<std::string>{"symbolInfo.ProductType.general",
                                        "symbolInfo.ProductType.carryForward", ""}));
}

// Futures and CFD futures show their own delivery status. Spot and forward show WaitForPrice for
// both statuses tried here, delivered and ready, so their stored status does not come through.
// Equities and a symbol without an instrument have no delivery at all and give noValue.
TEST(SymbolInfoTextsTest, DeliveryStatusByInstrumentType) {
    test::ScopedStringTable strings({});
    const auto withStatus = [](KXInstrumentType type, DeliveryStatus status) {
        SymbolInfo::Fields fields;
        auto instrument = std::make_shared<Instrument>();
        instrument->type = type;
        fields.instrument = instrument;
        fields.deliveryStatus = status;
        return SymbolInfoTexts::deliveryStatusText(SymbolInfo(std::move(fields)));
    };
    EXPECT_EQ(withStatus(KXInstrumentType::futures, DeliveryStatus::delivered), "symbolInfo.Delivered");
    EXPECT_EQ(withStatus(KXInstrumentType::cfdFutures, DeliveryStatus::waitForPrice),
              "symbolInfo.WaitForPrice");
    // On a futures contract a null status reads as Ready, not as noValue.
    EXPECT_EQ(withStatus(KXInstrumentType::futures, DeliveryStatus::null), "symbolInfo.Ready");
    EXPECT_EQ(withStatus(KXInstrumentType::spot, DeliveryStatus::delivered), "symbolInfo.WaitForPrice");
    EXPECT_EQ(withStatus(KXInstrumentType::forward, DeliveryStatus::ready), "symbolInfo.WaitForPrice");
    EXPECT_EQ(withStatus(KXInstrumentType::equities, DeliveryStatus::delivered), "noValue");
    EXPECT_EQ(SymbolInfoTexts::deliveryStatusText(*makeSymbol(std::nullopt)), "noValue");
}

// The rules are tried from the strongest down: the route's flag first, then the trading mode, then
// the operations of the current session period. Route mode 1 lacks the trading flag and 2 has it,
// so the later cases use 2 to get past the first rule.
TEST(SymbolInfoTextsTest, TradingStatusAndAllowedOperations) {
    test::ScopedStringTable strings({});
    const auto symbol = [](std::uint64_t routeMode, TradeMode mode,
                           std::optional<SymbolInfo::SessionPeriod> period) {
        SymbolInfo::Fields fields;
        auto route = std::make_shared<Route>();
        route->tradeMode = routeMode;
        fields.route = route;
        fields.tradingMode = mode;
        // Passing nullopt leaves the symbol without a current session period, which the summary
        // below treats as nothing allowed.
        fields.tradingSession.edit().currentSessionPeriod = std::move(period);
        return SymbolInfo(std::move(fields));
    };
    // The list holds the period's operation codes. With 1, 2 and 3 and the last flag set, the full
    // text further down names four operations.
    const SymbolInfo::SessionPeriod everything{0, 1000, {1, 2, 3}, true};
    const SymbolInfo::SessionPeriod cancelOnly{0, 1000, {3}, false};

    // A route without the trading flag makes the symbol indicative, whatever its mode.
    const auto indicative = symbol(1, TradeMode::tradingAllowed, everything);
    EXPECT_EQ(SymbolInfoTexts::tradingStatusText(indicative),
              "symbolInfo.Closed symbolInfo.IndicativeSymbol");
    EXPECT_EQ(SymbolInfoTexts::allowedOperationsText(indicative),
              "symbolInfo.Closed symbolInfo.IndicativeSymbol");

    EXPECT_EQ(SymbolInfoTexts::tradingStatusText(symbol(2, TradeMode::tradingHalt, everything)),
              "symbolInfo.TradingHalt");
    EXPECT_EQ(SymbolInfoTexts::tradingStatusText(symbol(2, TradeMode::notAllowed, everything)),
              "symbolInfo.Closed");
    // A null mode has a text of its own and must not be reported as closed.
    EXPECT_EQ(SymbolInfoTexts::tradingStatusText(symbol(2, TradeMode::null, everything)), "nothing");
    EXPECT_EQ(SymbolInfoTexts::tradingStatusText(symbol(2, TradeMode::tradingAllowed, everything)),
              "symbolInfo.Open");

    // The full form starts with the word for allowed and puts the operations in brackets, joined
    // by a comma and a space.
    EXPECT_EQ(SymbolInfoTexts::allowedOperationsText(symbol(2, TradeMode::tradingAllowed, everything)),
              "watchlist.allowedOperations.allow (watchlist.allowedOperations.new, "
              "watchlist.allowedOperations.modify, watchlist.allowedOperations.cancel, "
              "watchlist.allowedOperations.onlyCloseOrders)");
    EXPECT_EQ(SymbolInfoTexts::allowedOperationsText(symbol(2, TradeMode::null, everything)), "nothing");

    // The summary takes the mode as an argument, and that argument decides. This symbol's own mode
    // is tradingAllowed, yet the two calls below give different answers for it.
    const auto open = symbol(2, TradeMode::tradingAllowed, everything);
    // A halted symbol may only cancel; a closed one nothing at all.
    EXPECT_EQ(SymbolInfoTexts::allowedOperationsSummary(open, TradeMode::tradingHalt),
              "watchlist.allowedOperations.cancel");
    EXPECT_EQ(SymbolInfoTexts::allowedOperationsSummary(open, TradeMode::notAllowed),
              "watchlist.allowedOperations.notAllow");
    // An allowing mode is not enough: without a session period there are no operations to list.
    EXPECT_EQ(SymbolInfoTexts::allowedOperationsSummary(symbol(2, TradeMode::tradingAllowed, std::nullopt),
                                                        TradeMode::tradingAllowed),
              "watchlist.allowedOperations.notAllow");
    // The period does list an operation, but a null mode blocks it. The summary says notAllow
    // here, where allowedOperationsText answers "nothing" for the same mode.
    EXPECT_EQ(
        SymbolInfoTexts::allowedOperationsSummary(symbol(2, TradeMode::null, cancelOnly), TradeMode::null),
        "watchlist.allowedOperations.notAllow");
}

TEST(SymbolInfoTextsTest, SessionPeriodNeedsEveryPart) {
    // Only the period's name is translated. Other keys, such as symbolInfo.NotDefined, still come
    // back as themselves.
    test::ScopedStringTable strings({{"symbolInfo.MAIN", "Main"}});
    // The zone is process-wide and must be in place before a time is formatted. ASSERT ends the
    // test if the zone is not accepted, because the time comparison below would then mean nothing.
    ASSERT_TRUE(FormatType::setGlobalTimeZone("UTC"));
    const auto full = makeSymbol(KXInstrumentType::equities, [](SymbolInfo::Fields& f) {
        f.tradingSession.edit().tradingSessionName = "XETRA";
        f.tradingSession.edit().tradingDayBaseTime = 1'700'006'400'000; // 15 Nov 2023 00:00 UTC
        // The bounds are milliseconds counted from the day's base time, not absolute times: 9
        // hours is 32'400'000 and 17:30 is 63'000'000.
        f.tradingSession.edit().currentSessionPeriod =
            SymbolInfo::SessionPeriod{9 * 3'600'000, 17 * 3'600'000 + 30 * 60'000, {}, false};
    });
    const std::string text = SymbolInfoTexts::sessionPeriodText(TradeSessionDayPeriodType::main, full.get());
    EXPECT_EQ(text.rfind("Main (XETRA ", 0), 0u) << text;
    // The expected start goes through the same formatter, so the check does not depend on a 12 or
    // 24 hour style. The base plus 32'400'000 is 1'700'038'800'000, which is 09:00 UTC.
    EXPECT_NE(text.find(FormatType::shortTimeString(dateFromMilliseconds(1'700'006'400'000 + 9 * 3'600'000))),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(" - "), std::string::npos);
    EXPECT_EQ(text.back(), ')');

    // Name and period are present and only the base time is left out. Without it the offsets
    // cannot become clock times, so the whole text is replaced instead of being shown in part.
    const auto noBase = makeSymbol(KXInstrumentType::equities, [](SymbolInfo::Fields& f) {
        f.tradingSession.edit().tradingSessionName = "XETRA";
        f.tradingSession.edit().currentSessionPeriod = SymbolInfo::SessionPeriod{0, 1, {}, false};
    });
    EXPECT_EQ(SymbolInfoTexts::sessionPeriodText(TradeSessionDayPeriodType::main, noBase.get()),
              "symbolInfo.NotDefined");
    EXPECT_EQ(SymbolInfoTexts::sessionPeriodText(TradeSessionDayPeriodType::main, nullptr),
              "symbolInfo.NotDefined");
    // The symbol has every part, so the null period type alone causes the fallback.
    EXPECT_EQ(SymbolInfoTexts::sessionPeriodText(TradeSessionDayPeriodType::null, full.get()),
              "symbolInfo.NotDefined");
}

// An empty list gives the notAllow text rather than an empty string. Otherwise the types appear in
// the order the symbol holds them, so limit stays ahead of market.
TEST(SymbolInfoTextsTest, AllowedOrderTypesJoinedInTheSymbolsOrder) {
    test::ScopedStringTable strings({});
    const auto none = makeSymbol(KXInstrumentType::forex);
    EXPECT_EQ(SymbolInfoTexts::allowedOrderTypesText(*none), "watchlist.allowedOperations.notAllow");
    const auto some = makeSymbol(KXInstrumentType::forex, [](SymbolInfo::Fields& f) {
        f.allowedOrderTypes = {OrderType::limit, OrderType::market, OrderType::stop};
    });
    EXPECT_EQ(SymbolInfoTexts::allowedOrderTypesText(*some),
              "general.or_type_limit, general.or_type_market, general.or_type_stop");
}

} // namespace
} // namespace quantelo

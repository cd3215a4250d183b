/*
 * Checks the key and optional value that EventLogTexts returns for the stop-loss, take-profit,
 * stop-loss limit and trigger rows of an order. The first two tests walk tables of orders, with
 * the symbol and settings held constant, so a changed result points to the price type or the
 * price. The third keeps one order and switches permissions and order state between calls, so its
 * steps depend on their order. Expected units and trigger names are text keys such as
 * general.trading.pips, not translated words.
 */
#include "services/EventLogTexts.h"

#include "EventLogFixture.h"

#include "support/SymbolBuilder.h"
#include "trading/Order.h"

namespace quantelo {
namespace {

using test::dec;

class EventLogTextsTest : public test::EventLogFixture {};

TEST_F(EventLogTextsTest, ProtectiveLines) {
    const auto symbol = makeSymbol();
    struct Case {
        const char* name;
        PriceType slType;
        PriceType tpType;
        std::optional<Decimal> stopLoss;
        std::optional<Decimal> takeProfit;
        std::string slKey;
        // An absent value and an empty one are different results, and the optional comparison
        // tells them apart: nullopt means the row has no value, while an empty string is what a
        // refused negative offset gives.
        std::optional<std::string> slValue;
        std::string tpKey;
        std::optional<std::string> tpValue;
    };
    // The key does not simply follow the price type. With protectiveAbsolute on the stop-loss, a
    // take-profit typed as offset is still written as a price, so 110 gives 110.00 and not 110
    // pips. A take-profit of type null has no value even when a price of 110 is set, and its key
    // is event_TP_price.
    const std::vector<Case> cases = {
        {"prices", PriceType::price, PriceType::price, dec("99.5"), dec("110"), "event_SL_price", "99.50",
         "event_TP_price", "110.00"},
        {"negative offset is refused", PriceType::offset, PriceType::offset, dec("-5"), dec("-5"),
         "event_SL_offset", "", "event_TP_offset", ""},
        {"protective absolute prices the take-profit", PriceType::protectiveAbsolute, PriceType::offset,
         dec("99.5"), dec("110"), "event_SL_price", "99.50", "event_TP_price", "110.00"},
        {"no stop-loss", PriceType::price, PriceType::null, std::nullopt, dec("110"), "event_SL_price",
         std::nullopt, "event_TP_price", std::nullopt},
        {"not a number", PriceType::price, PriceType::price, Decimal::notANumber(), std::nullopt,
         "event_SL_price", std::nullopt, "event_TP_price", std::nullopt},
        {"trailing offset", PriceType::trailingOffset, PriceType::offset, dec("5"), dec("7"),
         "event_SL_trailing_offset", "5 general.trading.pips", "event_TP_offset", "7 general.trading.pips"},
        {"negative trailing offset is refused", PriceType::trailingOffset, PriceType::null, dec("-5"),
         std::nullopt, "event_SL_trailing_offset", "", "event_TP_price", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Order order;
        order.slPriceType = c.slType;
        order.tpPriceType = c.tpType;
        order.stopLossPrice = c.stopLoss;
        order.takeProfitPrice = c.takeProfit;
        const auto sl = EventLogTexts::slPriceRow(order, *symbol, *settings_);
        EXPECT_EQ(sl.key, c.slKey);
        EXPECT_EQ(sl.value, c.slValue);
        const auto tp = EventLogTexts::tpPriceRow(order, *symbol, *settings_);
        EXPECT_EQ(tp.key, c.tpKey);
        EXPECT_EQ(tp.value, c.tpValue);
    }
}

// The stop-loss limit's offset may lie on either side of the stop: a
// negative one is written out, where the stop-loss's own offsets refuse it.
TEST_F(EventLogTextsTest, StopLossLimitLine) {
    const auto symbol = makeSymbol();
    struct Case {
        const char* name;
        PriceType slType;
        std::optional<Decimal> limit;
        std::string key;
        std::optional<std::string> value;
    };
    // The offset key appears only together with a value: an absent limit of type offset comes back
    // under event_SL_Limit_price, as does a trailing offset of 3.
    const std::vector<Case> cases = {
        {"price", PriceType::price, dec("99.25"), "event_SL_Limit_price", "99.25"},
        {"offset", PriceType::offset, dec("3"), "event_SL_Limit_offset", "3 general.trading.pips"},
        {"negative offset is written", PriceType::offset, dec("-3"), "event_SL_Limit_offset",
         "-3 general.trading.pips"},
        {"trailing offset has none", PriceType::trailingOffset, dec("3"), "event_SL_Limit_price",
         std::nullopt},
        {"absent", PriceType::offset, std::nullopt, "event_SL_Limit_price", std::nullopt},
        {"not a number", PriceType::price, Decimal::notANumber(), "event_SL_Limit_price", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Order order;
        order.slPriceType = c.slType;
        order.slLimitPrice = c.limit;
        const auto row = EventLogTexts::slLimitPriceRow(order, *symbol, *settings_);
        EXPECT_EQ(row.key, c.key);
        EXPECT_EQ(row.value, c.value);
    }
}

TEST_F(EventLogTextsTest, TriggerLinesNeedBothPermissions) {
    // The instrument is copied so that its flag can be set before the symbol is built around it.
    auto instrument = std::make_shared<Instrument>(*makeSymbol()->instrument());
    instrument->allowCustomSlTpTriggerPrice = true;
    const SymbolInfo symbol = acmeSymbol().instrument(instrument).build();

    Order order;
    order.isOpen = false;
    order.stopLossPrice = dec("99.5");
    // The two triggers differ on purpose: bid must come out of slTriggerRow and ask out of
    // sltpTriggerRow, so a row that reads the wrong field fails.
    order.slTrigger = SLTPTriggerType::bid;
    order.slTpTrigger = SLTPTriggerType::ask;
    Account account = *makeAccount();

    // Must run before the account's rule is switched on below, since here only the instrument
    // permits custom triggers.
    EXPECT_FALSE(EventLogTexts::slTriggerRow(order, symbol, account).value)
        << "the account's rules forbid it";
    account.rules.userAllowCustomSLTPTrigerPrice = true;
    const auto sl = EventLogTexts::slTriggerRow(order, symbol, account);
    EXPECT_EQ(sl.key, "event_SL_trigger");
    EXPECT_EQ(sl.value, "slTpTrigger.type.bid");
    EXPECT_EQ(EventLogTexts::sltpTriggerRow(order, symbol, account).value, "slTpTrigger.type.ask");
    EXPECT_FALSE(EventLogTexts::tpTriggerRow(order, symbol, account).value) << "no take-profit";
    // With both permissions still granted, opening the order is the only change, and it alone
    // removes the value that sltpTriggerRow gave above.
    order.isOpen = true;
    EXPECT_FALSE(EventLogTexts::sltpTriggerRow(order, symbol, account).value);
}

} // namespace
} // namespace quantelo

/*
 * Checks how an OrderBox turns the text rows of a report table into trades and orders, and how it
 * reads the words and quantities such rows carry. The fixture puts one account and one symbol into
 * a DataCache, builds the box on that cache and collects what it passes to reportError. A test
 * writes rows as key-to-text maps, wraps them with table() and compares the returned list, its
 * sequence and the collected error lines. The word and quantity tests need no box: they call
 * OrderBox's static readers directly.
 */
#include "stores/OrderBox.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "foundation/numbers/FormattingSettings.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "messages/ReportMessages.h"
#include "platform/NotificationCenter.h"
#include "support/ScopedInstall.h"
#include "support/SymbolBuilder.h"
#include "trading/Order.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using Row = ReportTableMessage::Row;

// Report rows name the instrument by the second number, 501; a trade read from such a row must
// come back with this whole id, -1 included.
const SymbolID kReportSymbolID(-1, 501);

// Formatting settings fixed at construction, so that a quantity test does not depend on the
// regional settings of the machine it runs on.
class ReportNumberSettings final : public FormattingSettings {
public:
    ReportNumberSettings(bool plain, std::string locale) : plain_(plain), locale_(std::move(locale)) {}
    bool disableRegionalFormattingNumbers() const override { return plain_; }
    bool showQuantityInLots() const override { return false; }
    std::string localeIdentifier() const override { return locale_; }

private:
    const bool plain_;
    const std::string locale_;
};

class OrderBoxReportsTest : public ::testing::Test {
protected:
    OrderBoxReportsTest() {
        auto account = std::make_shared<Account>();
        account->accountID = 21;
        account->name = "ACC-21";
        // Filed by name because a report row carries the account's name, not its number; the
        // accountID of 21 expected below can only come from this entry.
        cache_->accountsByNameDictionary.modify([&](auto& map) { map["ACC-21"] = account; });
        cache_->symbolsDictionary.get()->setValue(
            test::SymbolBuilder().id(kReportSymbolID).name("ACME").shared(), kReportSymbolID);
        OrderBox::Dependencies deps;
        deps.notifications = NotificationCenter::defaultCenter();
        deps.setupCache = cache_;
        deps.reportError = [this](const std::string& text) { errors_.push_back(text); };
        box_ = std::make_unique<OrderBox>(std::move(deps));
    }

    static ReportTableMessage table(std::vector<Row> rows) {
        ReportTableMessage report;
        *report.mutableRows = std::move(rows);
        return report;
    }

    std::shared_ptr<DataCache> cache_ = std::make_shared<DataCache>();
    std::vector<std::string> errors_;
    // Declared after errors_ so that it is destroyed first: its reportError callback writes into
    // errors_.
    std::unique_ptr<OrderBox> box_;
};

Row tradeRow(const std::string& id, const std::string& time, const std::string& operation = "Buy") {
    return {{"account", "ACC-21"}, {"tradableinstrumentid", "501"}, {"tradeid", id},
            {"time", time},        {"operation", operation},        {"price", "10"}};
}

// The rows arrive with times 2000, 1000, 1000 and 3000 for trades 1, 2, 3 and 4. The result runs
// by ascending time, and of two equal times the row further down the table comes first, hence 3,
// 2, 1, 4.
TEST_F(OrderBoxReportsTest, TradesInTimeOrderLaterRowFirst) {
    auto unknownAccount = tradeRow("8", "1000");
    unknownAccount["account"] = "NOBODY";
    // Digits followed by a letter must not be read as instrument 12: the row is dropped.
    auto badID = tradeRow("9", "1000");
    badID["tradableinstrumentid"] = "12a";
    auto withMoney = tradeRow("4", "3000", "sell");
    withMoney["profit"] = "12.5";
    withMoney["executionfee"] = "-1.5";
    const auto trades =
        box_->tradesFromReport(table({tradeRow("1", "2000", "Sell"), tradeRow("2", "1000"), unknownAccount,
                                      tradeRow("3", "1000", "buy"), badID, withMoney}));
    std::vector<std::int64_t> ids;
    for (const auto& trade : trades) {
        ids.push_back(trade.tradeID);
    }
    EXPECT_EQ(ids, (std::vector<std::int64_t>{3, 2, 1, 4}));
    // The operation word is matched with its case: "Buy" gives a buy, while "buy" falls through to
    // a sell just as "Sell" does.
    EXPECT_EQ(trades[0].operationType, MarketOperationType::sell); // "buy"
    EXPECT_EQ(trades[1].operationType, MarketOperationType::buy);
    EXPECT_EQ(trades[2].operationType, MarketOperationType::sell); // "Sell"
    EXPECT_EQ(trades[3].accountID, 21);
    // 12.5 profit plus an execution fee already signed as -1.5.
    EXPECT_EQ(*trades[3].netPnL, 11.0);
    EXPECT_EQ(trades[3].symbol()->symbolID(), kReportSymbolID);
    // Both dropped rows, the one with the unfiled account and the one with the bad id, share a
    // single error line that gives their count.
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("2 rows"), std::string::npos) << errors_[0];
    EXPECT_TRUE(box_->tradesFromReport(table({})).empty());
}

// The middle row has no account and is dropped with one error line. The two kept rows come back in
// reverse of the table, so orders[0] is the bare one and orders[1] the complete one.
TEST_F(OrderBoxReportsTest, OrdersHistoryRows) {
    const Row complete = {{"order_book_account", "ACC-21"},     {"tradableinstrumentid", "501"},
                          {"order_book_orderid", ""},           {"order_book_type", "Take profit"},
                          {"order_book_tif", "GTD 31.12.2024"}, {"order_book_event", "Partially filled"},
                          {"order_book_side", "Sell"}};
    const Row bare = {{"order_book_account", "ACC-21"}, {"tradableinstrumentid", "501"}};
    const Row noAccount = {{"tradableinstrumentid", "501"}};
    const auto orders = box_->ordersFromReport(table({complete, noAccount, bare}));
    ASSERT_EQ(orders.size(), 2u);
    // Last row first.
    EXPECT_EQ(orders[0].orderID, 0);
    EXPECT_EQ(orders[0].operationType, MarketOperationType::buy);
    EXPECT_EQ(orders[1].orderID, -1);
    EXPECT_EQ(orders[1].orderType, OrderType::limit);
    EXPECT_FALSE(orders[1].isOpen);
    EXPECT_EQ(orders[1].validity, OrderValidity::gtd);
    EXPECT_TRUE(orders[1].expireAtDate);
    EXPECT_EQ(orders[1].status, OrderStatus::partFilled);
    EXPECT_EQ(orders[1].executionType, OrderStatus::partFilled);
    EXPECT_EQ(orders[1].operationType, MarketOperationType::sell);
    EXPECT_EQ(errors_.size(), 1u);
}

TEST(OrderBoxReportWords, Tables) {
    // Report wording, expected type, and whether the order opens. A longer phrase must win over a
    // shorter one it contains: "Trailing Stop Loss" is a trailing stop, not a stop. The lower-case
    // "limit" matches no wording and falls back to manual and opening.
    const std::vector<std::tuple<std::string, OrderType, bool>> types = {
        {"Market", OrderType::market, true},
        {"Stop loss", OrderType::stop, false},
        {"Stop", OrderType::stop, true},
        {"Protective stop", OrderType::stop, false},
        {"Take profit", OrderType::limit, false},
        {"Protective limit", OrderType::limit, false},
        {"Limit", OrderType::limit, true},
        {"Trailing Stop", OrderType::trailingStop, true},
        {"Stop Limit", OrderType::stopLimit, true},
        {"Tr. Stop", OrderType::trailingStop, true},
        {"Trailing Stop Loss", OrderType::trailingStop, false},
        {"limit", OrderType::manual, true},
    };
    for (const auto& [text, type, opens] : types) {
        EXPECT_EQ(OrderBox::orderTypeFromReport(text), std::make_pair(type, opens)) << text;
    }
    // GTD is recognised with a date behind it; lower-case "gtc" is no match and gives null.
    const std::vector<std::pair<std::string, OrderValidity>> validities = {
        {"Day", OrderValidity::day},
        {"GTC", OrderValidity::gtc},
        {"gtc", OrderValidity::null},
        {"IOC", OrderValidity::ioc},
        {"GTD 31.12.2024", OrderValidity::gtd},
        {"FOK", OrderValidity::fok},
        {"MOO", OrderValidity::moo},
        {"MOC", OrderValidity::moc},
        {"GTS", OrderValidity::gts},
    };
    for (const auto& [text, validity] : validities) {
        EXPECT_EQ(OrderBox::validityFromReport(text), validity) << text;
    }
    const std::vector<std::pair<std::string, OrderStatus>> statuses = {
        {"Created", OrderStatus::new_},
        {"Accepted", OrderStatus::accepted},
        {"Partially filled", OrderStatus::partFilled},
        {"Modified", OrderStatus::replaced},
        {"Filled", OrderStatus::filled},
        {"Cancelled", OrderStatus::cancelled},
        {"Rejected", OrderStatus::refused},
        {"Restated", OrderStatus::restated},
        {"Activated", OrderStatus::activated},
        {"Waiting market", OrderStatus::waitingMarket},
        {"Off market", OrderStatus::offMarket},
        {"Unplaced", OrderStatus::unplaced},
        {"filled", OrderStatus::none},
    };
    for (const auto& [text, status] : statuses) {
        EXPECT_EQ(OrderBox::orderStatusFromReport(text), status) << text;
    }
    EXPECT_EQ(OrderBox::productTypeFromReport("Intraday"), ProductType::intraday);
    EXPECT_EQ(OrderBox::productTypeFromReport("Delivery"), ProductType::delivery);
    EXPECT_EQ(OrderBox::productTypeFromReport("Intraday/Delivery"), ProductType::intradayDelivery);
    EXPECT_EQ(OrderBox::productTypeFromReport(""), ProductType::general);
}

// Instrument 999 is not in the cache, yet the trade is kept: a symbol is made up from the row. Its
// tick size follows from the decimals of the price, 1.2345 giving 0.0001, and its lot step from
// the amount of 0.01.
TEST_F(OrderBoxReportsTest, PlaceholderSymbolOfAnUnknownInstrument) {
    Row row = tradeRow("1", "1000");
    row["tradableinstrumentid"] = "999";
    row["instrumentname"] = "NEWCO";
    row["price"] = "1.2345";
    row["amount"] = "0.01";
    row["exchange"] = "XETR";
    const auto trades = box_->tradesFromReport(table({row}));
    ASSERT_EQ(trades.size(), 1u);
    const auto& symbol = *trades[0].symbol();
    EXPECT_EQ(symbol.fields().defaultFullSymbolName, "NEWCO");
    ASSERT_TRUE(symbol.fields().defaultTickGroup);
    EXPECT_DOUBLE_EQ(symbol.fields().defaultTickGroup->tickSize(), 0.0001);
    ASSERT_TRUE(symbol.fields().lotStep);
    EXPECT_EQ(symbol.fields().lotStep->stringValue(), "0.01");
    EXPECT_EQ(symbol.fields().instrument->tradingEx, "XETR");
    EXPECT_EQ(symbol.symbolID().tradableID(), 999);
}

TEST(OrderBoxReportQuantity, CurrencyAndSeparator) {
    {
        const ScopedInstall<FormattingSettings> plain(std::make_shared<ReportNumberSettings>(true, "de_DE"));
        // A known currency code moves to the front as its sign; XYZ has none and stays where it
        // was. With regional formatting disabled the decimal point remains even under de_DE.
        EXPECT_EQ(OrderBox::reportQuantityText("1500.25 EUR"), "€ 1500.25");
        EXPECT_EQ(OrderBox::reportQuantityText("1500.25 XYZ"), "1500.25 XYZ");
        EXPECT_EQ(OrderBox::reportQuantityText("1500.25"), "1500.25");
    }
    const ScopedInstall<FormattingSettings> german(std::make_shared<ReportNumberSettings>(false, "de_DE"));
    // With regional formatting on, the decimal separator turns into a comma, and no thousands
    // separator is added.
    EXPECT_EQ(OrderBox::reportQuantityText("1500.25"), "1500,25");
}

} // namespace
} // namespace quantelo

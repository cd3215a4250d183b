/*
 * Checks the column set and the cell values of the time and sales table. The fixture sets up one
 * adapter, and its helpers look a column up by a field's caption key, then call that column's text
 * or sort closure on a row. One test pins the column order, the hidden columns and the withholding
 * of forbidden fields; the next runs trades, quotes and a row with no record through a table of
 * expected texts and sort values. The last test needs no adapter and covers the fields' raw keys
 * and captions.
 */
#include "market/timesales/TimeSalesTableAdapter.h"

#include "../MarketTestApplication.h"
#include "market/timesales/TimeSalesRowItem.h"
#include "support/SymbolBuilder.h"
#include "tables/engine/model/ColumnItem.h"
#include "theme/branding/TimeSalesInfoData.h"
#include "trading/TimeSales.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

using F = TimeSalesInfoData;

class TimeSalesTableAdapterTest : public ::testing::Test {
protected:
    // The member initializer builds adapter_ before this body runs, so setUp, unlike the
    // constructor, comes after the application is prepared here.
    TimeSalesTableAdapterTest() {
        test::marketApplication();
        adapter_->setUp(false);
    }

    // The lot size goes in twice, as a Decimal and as a double. The cast to an integer drops a
    // fraction, so 0.5 would give 0 beside 0.5; keep to whole lots.
    std::shared_ptr<const SymbolInfo> symbol(double lotSize) const {
        return test::SymbolBuilder()
            .id(SymbolID(1, 1001))
            .instrument(std::make_shared<Instrument>())
            .tickSize(0.01, 2)
            .lotSize(Decimal(static_cast<std::int64_t>(lotSize)))
            .lotSizeValue(lotSize)
            .shared();
    }

    // An unknown column and a column without a text closure both give nullopt. The cases below
    // expect a string, empty or not, so a missing column fails there instead of passing as a blank
    // cell.
    std::optional<std::string> text(F field, const RowItem& row) const {
        const auto column = adapter_->columnsDictionary.column(std::string(captionKey(field)));
        return column && column->stringValue ? column->stringValue(row) : std::nullopt;
    }
    // Here nullopt can also mean an unknown column, so a case that expects none relies on its text
    // check to prove that the column exists.
    std::optional<double> sortValue(F field, const RowItem& row) const {
        const auto column = adapter_->columnsDictionary.column(std::string(captionKey(field)));
        return column && column->realValue ? column->realValue(row) : std::nullopt;
    }

    std::shared_ptr<TimeSalesTableAdapter> adapter_ = std::make_shared<TimeSalesTableAdapter>();
};

TEST_F(TimeSalesTableAdapterTest, TwelveColumnsWithASeparatorAfterTheFifthAndTheLevelOneOnesHidden) {
    std::vector<std::string> identifiers;
    std::vector<std::string> hidden;
    for (const auto& column : adapter_->columnsDictionary.orderedColumns()) {
        identifiers.push_back(column->identifier);
        if (column->hidden) {
            hidden.push_back(column->identifier);
        }
    }
    EXPECT_EQ(identifiers, (std::vector<std::string>{"panel.TimeSales.Time", "panel.TimeSales.Price",
                                                     "panel.TimeSales.Side", "panel.TimeSales.Size",
                                                     "panel.TimeSales.Source",
                                                     ColumnItem::separatorIdentifier, "panel.TimeSales.Buyer",
                                                     "panel.TimeSales.Seller", "panel.TimeSales.Bid",
                                                     "panel.TimeSales.Ask", "panel.TimeSales.BidAsk",
                                                     "panel.TimeSales.BidMPID", "panel.TimeSales.AskMPID"}));
    EXPECT_EQ(hidden, (std::vector<std::string>{"panel.TimeSales.Bid", "panel.TimeSales.Ask",
                                                "panel.TimeSales.BidAsk", "panel.TimeSales.BidMPID",
                                                "panel.TimeSales.AskMPID"}));

    // A column the branding forbids is withheld.
    auto branded = std::make_shared<TimeSalesTableAdapter>(std::vector<F>{F::side, F::bidMPID});
    branded->setUp(false);
    EXPECT_FALSE(branded->columnsDictionary.column("panel.TimeSales.Side"));
    EXPECT_FALSE(branded->columnsDictionary.column("panel.TimeSales.BidMPID"));
    EXPECT_TRUE(branded->columnsDictionary.column("panel.TimeSales.Price"));
}

TEST_F(TimeSalesTableAdapterTest, EachKindOfRowShowsAndSortsOnlyItsOwnColumns) {
    TimeSales trade;
    trade.symbol = symbol(100);
    trade.price = 12.5;
    trade.size = 250;
    trade.sizePrecision = 2;
    trade.source = "XNAS";
    trade.buyer = "B1";
    trade.side = TradeOperation::buy;
    trade.time = "10:15:02";
    // The quote keeps the trade's price, side, size and source, so a blank cell on its row comes
    // from the record's type and not from absent data.
    TimeSales quote = trade;
    quote.type = TimeSalesType::quote;
    quote.bid = 12.4;
    quote.ask = 12.6;
    quote.bidSize = 500;
    quote.askSize = 300;
    // At precision 0 and lots of 100, the sizes 500 and 300 read as 5x3; the trade's precision of
    // 2 turns 250 into 2.50.
    quote.sizePrecision = 0;
    TimeSales nullSide = trade;
    nullSide.side = TradeOperation::null;
    TimeSales inUnits = trade;
    inUnits.showInLots = false;
    const auto row = [&](const TimeSales& record) {
        return adapter_->makeRow(std::make_shared<const TimeSales>(record));
    };
    const auto tradeRow = row(trade);
    const auto quoteRow = row(quote);
    const auto unitsRow = row(inUnits);
    const auto nullSideRow = row(nullSide);
    // This row does not come from makeRow and holds no record, so the column closures must cope
    // with a row of another kind.
    const RowItem foreign;

    struct Case {
        const char* what;
        const RowItem& row;
        F field;
        std::optional<std::string> text;
        std::optional<double> sort;
    };
    // A sort value of -1 stands for an absent value in a column that sorts by number; none means
    // the column gives no number for the row.
    const std::optional<double> none;
    const Case cases[] = {
        {"quote price", *quoteRow, F::price, "", -1},
        {"quote side", *quoteRow, F::side, "", -1},
        {"quote size", *quoteRow, F::size, "", -1},
        {"quote source", *quoteRow, F::source, "", none},
        {"quote bid", *quoteRow, F::bid, "12.40", 12.4},
        {"quote bid x ask, lots of 100", *quoteRow, F::bidxAsk, "5x3", none},
        {"quote buyer (as stored)", *quoteRow, F::buyer, "B1", none},
        {"trade bid", *tradeRow, F::bid, "", -1},
        {"trade ask", *tradeRow, F::ask, "", -1},
        {"trade bid x ask", *tradeRow, F::bidxAsk, "", none},
        {"trade price", *tradeRow, F::price, "12.50", 12.5},
        {"trade side buy", *tradeRow, F::side, "Buy", 0},
        {"trade size in lots", *tradeRow, F::size, "2.50", 2.5},
        {"trade size in units", *unitsRow, F::size, "250.00", 250},
        {"trade side null", *nullSideRow, F::side, "\u2014", -1},
        {"trade source", *tradeRow, F::source, "XNAS", none},
        {"trade time", *tradeRow, F::time, "10:15:02", none},
        {"a row without a record", foreign, F::price, "", -1},
        {"a row without a record", foreign, F::bid, "", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(c.field, c.row), c.text) << c.what;
        EXPECT_EQ(sortValue(c.field, c.row), c.sort) << c.what;
    }
}

TEST(TimeSalesInfoDataTest, RawKeysMatchExactlyAndCaptionsAreTheColumnIdentifiers) {
    EXPECT_EQ(fromRawValue<TimeSalesInfoData>("BIDXASK"), TimeSalesInfoData::bidxAsk);
    EXPECT_EQ(fromRawValue<TimeSalesInfoData>("bidxask"), std::nullopt);
    EXPECT_EQ(fromRawValue<TimeSalesInfoData>("panel.TimeSales.BidAsk"), std::nullopt);
    EXPECT_EQ(captionKey(TimeSalesInfoData::bidxAsk), "panel.TimeSales.BidAsk");
    EXPECT_EQ(captionKey(TimeSalesInfoData::askMPID), "panel.TimeSales.AskMPID");
    // A number cast to the enum without a caption of its own is expected to give an empty key.
    EXPECT_EQ(captionKey(static_cast<TimeSalesInfoData>(12)), "");
}

} // namespace
} // namespace quantelo

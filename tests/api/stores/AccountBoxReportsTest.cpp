/*
 * Checks how AccountBox turns report rows, which map column names to text, into account
 * operations. Two column layouts are covered, each with its own parser, and both return the last
 * row first, so expected indexes run against the input order. Cells are given as malformed, empty
 * or missing text to fix the fallback of each field. Some fields fall back to 0 or -1 and others
 * stay empty, and callers can rely on that difference.
 */
#include "stores/AccountBox.h"

#include "foundation/dates/DateUtils.h"

#include <gtest/gtest.h>

#include <vector>

namespace quantelo {
namespace {

// Fills the rows through the mutableRows member, which must already point to a container when the
// message is default constructed.
ReportTableMessage report(std::vector<ReportTableMessage::Row> rows) {
    ReportTableMessage message;
    *message.mutableRows = std::move(rows);
    return message;
}

TEST(AccountBoxReportsTest, RowsComeLastFirst) {
    const std::vector<ReportTableMessage::Row> rows = {{{"n", "1"}}, {{"n", "2"}}, {{"n", "3"}}};
    const auto reversed = AccountBox::reportRowsReversed(rows);
    ASSERT_EQ(reversed.size(), 3u);
    EXPECT_EQ(reversed.front().at("n"), "3");
    EXPECT_EQ(reversed.back().at("n"), "1");
    const auto operations = AccountBox::operationsFromReport(report(
        {{{"accountoperationid", "1"}}, {{"accountoperationid", "2"}}, {{"accountoperationid", "3"}}}));
    ASSERT_EQ(operations.size(), 3u);
    // The parser applies the same reversal as the plain row helper: id 3 was last in the report
    // and is now first.
    EXPECT_EQ(operations[0].accountOperationID, 3);
    EXPECT_EQ(operations[2].accountOperationID, 1);
}

TEST(AccountBoxReportsTest, LayoutWithNames) {
    const auto operations = AccountBox::operationsFromReport(report({
        {{"account", "ACC"},
         {"operationtype", "Deposit"},
         {"amount", "abc"},
         {"openprice", "abc"},
         {"closeprice", "12.5"},
         {"createdat", "1000"},
         {"valuedate", "0"},
         {"currencyid", "x"},
         {"tradableinstrumentid", ""}},
        {{"operationtype", "deposit"}, {"quantity", "+3"}, {"currencyid", "7"}, {"valuedate", "2000"}},
    }));
    ASSERT_EQ(operations.size(), 2u);
    const auto& second = operations[0]; // the last row first
    // The lower-case "deposit" is not recognised, while "Deposit" in the other row is: names match
    // by exact case.
    EXPECT_EQ(second.operationType, EAccountOperationType::Unknown);
    // A leading plus sign is accepted in a number.
    EXPECT_EQ(second.quantity, 3.0);
    EXPECT_EQ(second.currencyID, 7);
    ASSERT_TRUE(second.valueDate);
    EXPECT_EQ(*second.valueDate, dateFromMilliseconds(2000));
    EXPECT_EQ(second.amount, 0.0); // a missing column
    const auto& first = operations[1];
    EXPECT_EQ(first.accountName, "ACC");
    EXPECT_EQ(first.operationType, EAccountOperationType::Deposit);
    // Unreadable text gives an amount of 0, while the open price below stays empty. Both keep the
    // original text in their string fields.
    EXPECT_EQ(first.amount, 0.0);
    EXPECT_EQ(first.strAmount, "abc");
    EXPECT_FALSE(first.openPrice);
    EXPECT_EQ(first.strOpenPrice, "abc");
    EXPECT_EQ(first.closePrice, 12.5);
    ASSERT_TRUE(first.createdDate);
    EXPECT_EQ(*first.createdDate, dateFromMilliseconds(1000));
    // A time of "0" counts as no date, not as the start of the epoch.
    EXPECT_FALSE(first.valueDate);
    EXPECT_FALSE(first.currencyID);
    // An empty cell gives 0 here, whereas the absent id columns below give -1.
    EXPECT_EQ(first.tradableID, 0);
    EXPECT_EQ(first.accountID, -1);
    EXPECT_EQ(first.operationTypeID, -1);
    EXPECT_FALSE(first.isBuy);
}

TEST(AccountBoxReportsTest, LayoutWithIDs) {
    const auto operations = AccountBox::operationsFromReportWithIDs(report({
        {{"accountid", "12"},
         {"operationtype_name", "Withdraw"},
         {"operationtypeid", "3"},
         {"side", "Buy"},
         {"amount", " 5"},
         {"open_price", "1.5"}},
        {{"operationtype_name", "Funding"}, {"side", "buy"}, {"accountid", "99999999999999999999"}},
        {{"currency_name", "USD"}},
    }));
    ASSERT_EQ(operations.size(), 3u);
    EXPECT_EQ(operations[0].currencyName, "USD");
    EXPECT_EQ(operations[0].accountID, -1);
    EXPECT_EQ(operations[0].isBuy, false);
    EXPECT_EQ(operations[1].operationType, EAccountOperationType::Funding);
    // Twenty digits do not fit in 64 bits, and the result is the same -1 as for the row without
    // the column.
    EXPECT_EQ(operations[1].accountID, -1); // overflow
    // "buy" in lower case does not count as a buy; the row with "Buy" does.
    EXPECT_EQ(operations[1].isBuy, false);
    EXPECT_EQ(operations[2].accountID, 12);
    EXPECT_EQ(operations[2].operationType, EAccountOperationType::Withdraw);
    EXPECT_EQ(operations[2].operationTypeID, 3);
    EXPECT_EQ(operations[2].isBuy, true);
    EXPECT_EQ(operations[2].amount, 0.0); // leading white space
    // This layout spells the column open_price, where the one with names uses openprice.
    EXPECT_EQ(operations[2].openPrice, 1.5);
    EXPECT_FALSE(operations[2].openTime);
}

} // namespace
} // namespace quantelo

// The day's trades and order events in the platform's reports: only the
// requesting login's, only those of the requested period (written in the
// platform's zone), each cell under the scripted header's column.

#include "sim/TradingJournal.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"

#include <gtest/gtest.h>

namespace quantelo::sim {
namespace {

// The two overloads pick the width from the enum: group types become int32_t, message types
// int16_t. A call therefore needs no cast of its own.
int32_t journalRaw(GroupType type) { return static_cast<int32_t>(rawValue(type)); }
int16_t journalRaw(MessageID type) { return static_cast<int16_t>(rawValue(type)); }

// 31.12.2026 12:00:00 UTC, 13:00 in Berlin.
constexpr int64_t kJournalNoon = 1798718400000;
// One day in milliseconds, 86,400,000. The product is computed as int before it widens, which fits
// here, but from 25 days on the same int arithmetic would overflow.
constexpr int64_t kJournalDay = 24 * 3600 * 1000;

// The bounds travel as text, exactly as the caller writes them, such as "31.12.2026 00:00:00".
// Nothing is converted here, so reading them in the journal's zone is left to completeReport.
std::shared_ptr<Message> journalRequest(int32_t report, const std::string& from, const std::string& to) {
    auto request = std::make_shared<Message>(journalRaw(MessageID::reportGroupRequest));
    addMessageType(*request, journalRaw(MessageID::reportGroupRequest));
    setInt32(*request, FieldID::reportId, report);
    // Each bound becomes a key/value group of its own, first fromDate, then toDate.
    for (const auto& [key, value] : {std::pair{"fromDate", from}, std::pair{"toDate", to}}) {
        Group& bean = *request->addGroup(journalRaw(GroupType::keyValueBean));
        setString(bean, FieldID::key, key);
        setString(bean, FieldID::value, value);
    }
    return request;
}

// A scripted answer in two parts: the header in the first, the end in the
// second, each with its scripted lines.
std::vector<std::shared_ptr<Message>>
journalAnswer(const std::vector<std::string>& header,
              const std::vector<std::vector<std::string>>& firstLines = {},
              const std::vector<std::vector<std::string>>& lastLines = {}) {
    std::vector<std::shared_ptr<Message>> parts;
    // The loop value doubles as the end flag, so the parts come out in order: header part with
    // responceEnd false, then the closing part with true.
    for (const bool last : {false, true}) {
        auto part = std::make_shared<Message>(journalRaw(MessageID::reportGroupResponse));
        addMessageType(*part, journalRaw(MessageID::reportGroupResponse));
        setBool(*part, FieldID::responceEnd, last);
        // Both parts get a report group even when they carry no lines. journalLines dereferences
        // the group list of each part without a null check and depends on this.
        Group& report = *part->addGroup(journalRaw(GroupType::reportGroup));
        if (!last) {
            Group& head = *report.addGroup(journalRaw(GroupType::reportHeaderGroup));
            for (const std::string& name : header) {
                setString(*head.addGroup(journalRaw(GroupType::reportColumnGroup)), FieldID::name, name);
            }
        }
        // Both branches are const references of one type, so the loop walks the caller's vector
        // without copying it.
        for (const auto& cells : last ? lastLines : firstLines) {
            setStringArray(*report.addGroup(journalRaw(GroupType::reportLineGroup)), FieldID::content, cells);
        }
        parts.push_back(std::move(part));
    }
    return parts;
}

// Flattens the lines of all parts into rows, in part order and then line order, so a test compares
// content and order but not which part held a row.
std::vector<std::vector<std::string>> journalLines(const std::vector<std::shared_ptr<Message>>& parts) {
    std::vector<std::vector<std::string>> lines;
    for (const auto& part : parts) {
        for (const auto& report : *part->groupsForType(GroupType::reportGroup)) {
            // A part may have no lines at all, as with a header-only answer, hence the null check
            // here.
            if (const auto* found = report->groupsForType(GroupType::reportLineGroup)) {
                for (const auto& line : *found) {
                    lines.push_back(
                        getStringArray(*line, FieldID::content).value_or(std::vector<std::string>{}));
                }
            }
        }
    }
    return lines;
}

// Four trades and three order events around one noon. The account and route templates supply the
// names the reports print: account 1001 appears as DEMO-1001 and route 1 as SIMDEMO.
TradingJournal dayOfTrading() {
    WireTemplate account;
    account.type = static_cast<int32_t>(rawValue(MessageID::accountStatus));
    account.fields = {Field(FieldID::accountId, int32_t{1001}),
                      Field(FieldID::name, std::string("DEMO-1001"))};
    WireTemplate route;
    route.type = static_cast<int32_t>(rawValue(MessageID::route));
    route.fields = {Field(FieldID::routeId, int32_t{1}), Field(FieldID::name, std::string("SIMDEMO"))};
    // The zone decides where a day starts: 31.12.2026 00:00:00 in Berlin is 23:00 UTC on the 30th.
    TradingJournal journal({account, route}, "Europe/Berlin");
    // Trades differ only in id, time and login (the order id follows from the id), so a row
    // missing from a report can only be due to its login or its time.
    const auto trade = [](int64_t id, int64_t time, std::string login) {
        TradingJournal::TradeEntry entry;
        entry.tradeId = id;
        entry.orderId = id + 100;
        entry.time = time;
        entry.login = std::move(login);
        entry.accountId = 1001;
        entry.route = 1;
        entry.tradable = 1001;
        entry.orderType = 1;
        entry.amount = 0.5;
        entry.price = 1.0844;
        return entry;
    };
    journal.addTrade(trade(1, kJournalNoon - kJournalDay, "demo"));
    journal.addTrade(trade(2, kJournalNoon, "demo"));
    // Same moment as trade 2 but under another login; no expected list holds id 3.
    journal.addTrade(trade(3, kJournalNoon, "other"));
    // 23:59:30 in Berlin: still the day of the request's last second.
    journal.addTrade(trade(4, kJournalNoon + 11 * 3600 * 1000 - 30000, "demo"));
    // One entry is reused for all three events, so a field keeps its last value until it is set
    // again. That is why status goes back to 11 after the 80.
    TradingJournal::OrderEntry event;
    event.orderId = 900001;
    event.time = kJournalNoon;
    event.login = "demo";
    event.accountId = 1001;
    event.route = 1;
    event.tradable = 1001;
    event.orderType = 2;
    // With order type 2 and opens false, the order book row is expected to read "Stop loss"; type
    // 1 further down reads "Market".
    event.opens = false;
    event.amount = 1;
    event.price = 1.08;
    event.status = 11;
    journal.addOrderEvent(event);
    event.status = 80; // removed: not an event of the order book
    journal.addOrderEvent(event);
    // A position's close at the market: no price of its own.
    event.orderId = 900002;
    event.orderType = 1;
    event.price.reset();
    event.status = 11;
    journal.addOrderEvent(event);
    return journal;
}

TEST(TradingJournalTest, AReportListsTheLoginsLinesOfThePeriodUnderTheScriptedHeader) {
    const TradingJournal days = dayOfTrading();
    struct Case {
        const char* what;
        int32_t report;
        std::string from;
        std::string to;
        std::vector<std::string> header;
        std::vector<std::vector<std::string>> lines;
    };
    // In the first case the period runs from 23:00:00 UTC on the 30th to 22:59:59 UTC on the 31st.
    // Trade 4, at 22:59:30 UTC, is inside, while trade 1, at noon UTC on the 30th, is outside. A
    // column the journal does not know, "unknown", yields a blank cell.
    const std::vector<Case> cases = {
        {"the day, in Berlin time",
         TradingJournal::kTradesReport,
         "31.12.2026 00:00:00",
         "31.12.2026 23:59:59",
         {"tradeid", "account", "routename", "amount", "price", "unknown"},
         {{"2", "DEMO-1001", "SIMDEMO", "0.5", "1.0844", ""},
          {"4", "DEMO-1001", "SIMDEMO", "0.5", "1.0844", ""}}},
        {"two days",
         TradingJournal::kTradesReport,
         "30.12.2026 00:00:00",
         "31.12.2026 23:59:59",
         {"tradeid"},
         {{"1"}, {"2"}, {"4"}}},
        {"a day without trades",
         TradingJournal::kTradesReport,
         "29.12.2026 00:00:00",
         "29.12.2026 23:59:59",
         {"tradeid"},
         {}},
        {"the order book",
         TradingJournal::kOrderBookReport,
         "31.12.2026 00:00:00",
         "31.12.2026 23:59:59",
         {"order_book_orderid", "order_book_type", "order_book_event", "order_book_price", "order_book_tif"},
         // A price-less event's cell is blank, not "0".
         {{"900001", "Stop loss", "Accepted", "1.08", "Day"}, {"900002", "Market", "Accepted", "", "Day"}}},
        {"another report", 119, "31.12.2026 00:00:00", "31.12.2026 23:59:59", {"tradeid"}, {}},
    };
    for (const Case& test : cases) {
        // completeReport edits the parts in place, so each case builds a fresh answer.
        auto parts = journalAnswer(test.header);
        days.completeReport("demo", *journalRequest(test.report, test.from, test.to), parts);
        EXPECT_EQ(journalLines(parts), test.lines) << test.what;
        // The lines go into the last part, after the header.
        EXPECT_TRUE(parts.front()->groupsForType(GroupType::reportGroup)->size() == 1) << test.what;
    }
}

// The scenario's written lines keep to the period as the journal's do:
// a platform answers only the lines of the period asked for.
TEST(TradingJournalTest, TheScriptedLinesOfAReportKeepToTheRequestedPeriod) {
    const TradingJournal days = dayOfTrading();
    // Scripted time cells hold epoch milliseconds as decimal text, unlike the request's written
    // dates.
    const std::string yesterday = std::to_string(kJournalNoon - kJournalDay);
    const std::string today = std::to_string(kJournalNoon);
    // 00:30 in Berlin on the first of January, still the 31st in UTC.
    const std::string newYear = std::to_string(kJournalNoon + 11 * 3600 * 1000 + 30 * 60 * 1000);
    struct Case {
        const char* what;
        int32_t report;
        std::string from;
        std::string to;
        std::vector<std::string> ids;
    };
    // Scripted lines come first and the journal's follow, without sorting by time across the two.
    // For the 31st, s1 (the 30th) and s3 (the 1st in Berlin) drop out, s2, s4 and s5 stay, then
    // trades 2 and 4 are added.
    const std::vector<Case> cases = {
        {"daily, the scripted day",
         TradingJournal::kTradesReport,
         "31.12.2026 00:00:00",
         "31.12.2026 23:59:59",
         {"s2", "s4", "s5", "2", "4"}},
        {"a range holding the scripted days",
         TradingJournal::kTradesReport,
         "30.12.2026 00:00:00",
         "01.01.2027 23:59:59",
         {"s1", "s2", "s3", "s4", "s5", "1", "2", "4"}},
        {"a range without them",
         TradingJournal::kTradesReport,
         "01.12.2026 00:00:00",
         "29.12.2026 23:59:59",
         {"s4"}},
        {"daily, the next day in Berlin",
         TradingJournal::kTradesReport,
         "01.01.2027 00:00:00",
         "01.01.2027 23:59:59",
         {"s3", "s4"}},
        {"the order book by its own time column",
         TradingJournal::kOrderBookReport,
         "31.12.2026 00:00:00",
         "31.12.2026 23:59:59",
         {"s2", "s4", "s5", "900001", "900002"}},
        {"another report keeps its lines",
         119,
         "01.12.2026 00:00:00",
         "01.12.2026 23:59:59",
         {"s1", "s2", "s3", "s4", "s5"}},
    };
    for (const Case& test : cases) {
        // Report 119 also gets the "time" header, yet its lines all stay: the report id decides
        // whether the period applies, not the presence of a time column.
        const bool orderBook = test.report == TradingJournal::kOrderBookReport;
        const std::vector<std::string> header = {orderBook ? "order_book_orderid" : "tradeid",
                                                 orderBook ? "order_book_datetime" : "time"};
        // A line without a readable time stays: the platform cannot place it.
        auto parts = journalAnswer(header, {{"s1", yesterday}, {"s2", today}, {"s3", newYear}},
                                   {{"s4", "unknown"}, {"s5", today}});
        // Scripted lines sit in both parts, so filtering has to reach both, although only the
        // first carries the header that names the time column.
        days.completeReport("demo", *journalRequest(test.report, test.from, test.to), parts);
        std::vector<std::string> ids;
        for (const auto& line : journalLines(parts)) {
            // The id is the first header column in each case, for scripted and journal lines
            // alike, so the first cell identifies the row.
            ids.push_back(line.front());
        }
        EXPECT_EQ(ids, test.ids) << test.what;
    }
}

} // namespace
} // namespace quantelo::sim

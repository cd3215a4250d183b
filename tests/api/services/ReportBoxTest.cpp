// The report store: the list of reports the user may run (built-in or the
// server's), the request it sends, the parts of a reply joined into one table
// for the request's completion, and requests that cannot be sent.

#include "services/ReportBox.h"

#include "cache/DataCache.h"
#include "cache/StoreContext.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/ReportMessages.h"
#include "platform/NotificationCenter.h"
#include "protocol/SearchCriteria.h"
#include "session/requests/ServerRequests.h"
#include "support/SessionFakes.h"
#include "support/TestPaths.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace quantelo {
namespace {

using test::FakeServer;
using test::RecordingApi;

// A session's cache and request senders, with or without a server.
class ReportStoreContext final : public StoreContext {
public:
    bool finishLoading() const override { return true; }
    std::shared_ptr<DataCache> dataCache() const override { return cache; }
    std::shared_ptr<DataCache> setupDataCache() const override { return cache; }
    // withServer is read at each call, so a test can take the server away between two requests. A
    // null result is the session without a server.
    std::shared_ptr<ServerRequests> requests() const override {
        return withServer ? requestSenders : nullptr;
    }
    std::shared_ptr<Api> quoteApi(std::int32_t) const override { return nullptr; }
    void setValidateMaxLotCloseOrder(bool) const override {}
    void setAllowProtectiveOrders(bool) const override {}
    SerialQueue& tradeQueue() const override { return *test::storeTradeQueue(); }
    std::shared_ptr<NotificationCenter> notifications() const override {
        return NotificationCenter::defaultCenter();
    }

    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<FakeServer> server = std::make_shared<FakeServer>();
    // Built from server, so it has to stay declared after it: members are initialised in
    // declaration order, and higher up it would be handed a pointer not yet set.
    std::shared_ptr<ServerRequests> requestSenders =
        std::make_shared<ServerRequests>(server, ServerRequests::AccountSource{}, nullptr);
    // Atomic because requests() may be called from requester threads as well as from the test's
    // own thread.
    std::atomic<bool> withServer{true};
};

// Makes one entry of the server's list. Each call gives a new object, which lets the list test
// tell by pointer which message an offered item came from.
std::shared_ptr<ReportMessage> serverReport(std::int64_t id, const std::string& name, std::int8_t type,
                                            std::vector<ReportParamGroup> groups = {}) {
    auto report = std::make_shared<ReportMessage>();
    report->reportID = id;
    report->name = name;
    report->type = type;
    report->groups = std::move(groups);
    return report;
}

// Makes one part of a reply. Follow-up parts leave header empty: their cells are then found under
// the column names of the part that brought one.
std::shared_ptr<ReportTableMessage> reportPart(std::int32_t requestID,
                                               std::vector<std::vector<std::string>> rows, bool last,
                                               std::vector<std::string> header = {}) {
    auto part = std::make_shared<ReportTableMessage>();
    part->requestID = requestID;
    part->tmpContentRows = std::move(rows);
    part->isLatestPart = last;
    part->headerRow = std::move(header);
    return part;
}

// What a completion received. A count of 0 means it has not run, which the two empty fields alone
// could not tell from a call that passed neither table nor error.
struct ReportOutcome {
    int calls = 0;
    std::shared_ptr<const ReportTableMessage> table;
    std::optional<std::string> error;
};

// Gives each test a box over a context whose fake server has a trade connection for account 10.
// Requests are read back from trade_, and replies are put in by hand through deliver().
class ReportBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Account 10 is the one the tests send for. Nothing is registered for 20, which the
        // failure test uses as the account without a connection.
        context_->server->tradeApis[10] = trade_;
        // The display names checked by the tests are looked up in the resources of the source
        // tree, so the root has to be set before a test asks for the list.
        LanguageSwitch::setResourceRoot(test::sourceRoot() / "app" / "resources");
    }

    // The completion keeps a reference to outcome, so outcome has to live until the completion has
    // run or can no longer run.
    ReportBox::Completion recordInto(ReportOutcome& outcome) {
        return [&outcome](const std::shared_ptr<const ReportTableMessage>& table,
                          const std::optional<std::string>& error) {
            // Counted rather than flagged, so that a second call for the same request shows as 2.
            ++outcome.calls;
            outcome.table = table;
            outcome.error = error;
        };
    }

    SearchCriteria criteria(std::int64_t id, const std::string& name) {
        SearchCriteria made("UTC");
        made.reportsType = ReportsType{id, name};
        made.setCriteria("1001", SearchCriteria::searchCriteriaLogin);
        return made;
    }

    // The request number of the last report request sent.
    std::int32_t lastRequestID() const {
        const auto sent = trade_->sentMessages();
        // The value -1 stands both for nothing sent and for a message without a request number. A
        // test can assert a positive number before it builds replies with it.
        return sent.empty() ? -1 : getInt32(*sent.back(), FieldID::requestId).value_or(-1);
    }

    // The block holds part by reference and the tests read the outcome on the next line. Both rely
    // on runOnTradeQueue returning after the block has run.
    void deliver(const std::shared_ptr<ReportTableMessage>& part) {
        test::runOnTradeQueue([&] { box_.processReportTableMessage(part); });
    }

    std::shared_ptr<ReportStoreContext> context_ = std::make_shared<ReportStoreContext>();
    std::shared_ptr<RecordingApi> trade_ = RecordingApi::make("trade-10");
    // Takes context_, so it is declared after it. Being last, it is also destroyed first, while
    // the context and the connection still exist.
    ReportBox box_{context_};
};

TEST_F(ReportBoxTest, WithoutTheServersListTheAllowedBuiltInReportsAreOfferedByWireName) {
    // Three names are allowed but two reports come back: "Summary Report" is left out. The names
    // are the wire spellings, including the single "s" in "Commisions".
    context_->cache->allowedReports.set({"Trades Report", "Commisions Report", "Summary Report"});

    const auto items = box_.availableReports();

    // The size is asserted, not just expected, because the checks below index the first two items
    // and would read past a shorter list.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].reportsType.name, "Commisions Report");
    // An id of -1 does not keep a report from being offered; this one is known by its wire name.
    EXPECT_EQ(items[0].reportsType.id, -1);
    // Found under the key whose first letter is the Cyrillic one.
    EXPECT_EQ(items[0].name, "Commissions");
    EXPECT_EQ(items[1].reportsType.name, "Trades Report");
    EXPECT_EQ(items[1].reportsType.id, 117);
    EXPECT_EQ(items[1].name, "Trades");
    for (const auto& item : items) {
        // Built-in reports share one style with both date bounds and no other choices. Items from
        // the server's list carry no style and take their choices from the parameter groups.
        EXPECT_EQ(item.style, ReportStyle::dateFromTo);
        EXPECT_TRUE(item.allowFrom && item.allowTo);
        EXPECT_FALSE(item.allowAccountSelect || item.allowSymbolSelect || item.allowTypes);
    }
    // The question is asked with the exact wire name. The correctly spelled name is refused, so
    // mending the spelling in the table would break the match with the allowed names.
    EXPECT_TRUE(box_.isReportAllowed("Commisions Report"));
    EXPECT_FALSE(box_.isReportAllowed("Commissions Report"));
    EXPECT_FALSE(box_.isReportAllowed("Balance Report"));
}

TEST_F(ReportBoxTest, EveryListedBuiltInReportHasAnEnglishName) {
    for (const auto& report : builtInReports()) {
        // Reports outside the built-in list are passed over, so a missing display key is no
        // failure for them.
        if (!report.inBuiltInList)
            continue;
        ASSERT_TRUE(report.displayKey) << report.type.name;
        const std::string key(*report.displayKey);
        // The check takes a key without a translation to come back unchanged: a result that
        // differs from the key means that a name was found.
        EXPECT_NE(localized(key), key) << report.type.name;
    }
}

TEST_F(ReportBoxTest, TheServersListOffersItsRunnableReportsWithTheirParameters) {
    const std::map<std::string, std::string> kinds{{"0", "All"}, {"1", "Deposits"}};
    // Three of the six are offered. 202 drops out for its even type, the summary for its id
    // although its type is odd, and the last because 2 to the power of 40 does not fit the 32-bit
    // report id of the request. What remains comes back by name: 204, 203, 201, which are entries
    // 4, 3 and 0 here.
    const std::vector<std::shared_ptr<ReportMessage>> reports{
        serverReport(201, "Trades", 1, {{"fromDate", 0, {}}, {"login", 0, {}}}),
        serverReport(202, "Even type", 2, {{"fromDate", 0, {}}}),
        serverReport(summaryReportID, "Summary", 1),
        serverReport(203, "Balance", 3, {{"Types", 0, std::nullopt}, {"instruments", 0, {}}}),
        serverReport(204, "Account operations", 1,
                     {{"Types", 0, kinds}, {"todate", 0, {}}, {"toDate", 0, {}}}),
        serverReport(std::int64_t{1} << 40, "Too wide", 1),
    };
    // The list and the lookup by name are separate fields of the cache, so both are filled, and
    // with the same pointers. A report present in one alone would be a state this test does not
    // cover.
    context_->cache->reportMessages.modify([&](auto& list) { list.assign(reports.begin(), reports.end()); });
    context_->cache->reportMessageByReportName.modify([&](auto& byName) {
        for (const auto& report : reports)
            byName[report->name] = report;
    });
    // The built-in list no longer applies.
    context_->cache->allowedReports.set({"Trades Report"});

    const auto items = box_.availableReports();

    // The flags follow from the groups above: "login" opens the account choice, "instruments" the
    // symbol choice, "fromDate" and the to-dates their bounds. "Types" counts when it brings
    // values, so 204 has it and 203, with none, does not. The source is an index into reports.
    struct Expected {
        std::int64_t id;
        const char* name;
        bool account, symbol, from, to, types;
        std::size_t source;
    };
    const std::vector<Expected> expected{
        {204, "Account operations", false, false, false, true, true, 4},
        {203, "Balance", false, true, false, false, false, 3},
        {201, "Trades", true, false, true, false, false, 0},
    };
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(items[i].reportsType.id, expected[i].id);
        EXPECT_EQ(items[i].name, expected[i].name);
        EXPECT_EQ(items[i].allowAccountSelect, expected[i].account);
        EXPECT_EQ(items[i].allowSymbolSelect, expected[i].symbol);
        EXPECT_EQ(items[i].allowFrom, expected[i].from);
        EXPECT_EQ(items[i].allowTo, expected[i].to);
        EXPECT_EQ(items[i].allowTypes, expected[i].types);
        EXPECT_FALSE(items[i].style);
        // Compared by pointer: the item refers to the server's own message, not to an equal copy.
        EXPECT_EQ(items[i].reportMessage.get(), reports[expected[i].source].get());
    }
    // The first item is 204, whose "Types" group carried this map.
    EXPECT_EQ(items[0].availableTypes, kinds);
    // With a server list present the same question is answered from that list. "Even type" is
    // refused although it is in the cache, and "Trades Report" although allowedReports still names
    // it.
    EXPECT_TRUE(box_.isReportAllowed("Trades"));
    EXPECT_FALSE(box_.isReportAllowed("Even type"));
    EXPECT_FALSE(box_.isReportAllowed("Trades Report"));
}

TEST_F(ReportBoxTest, ThePartsOfAReplyReachTheCompletionOnceAsOneTable) {
    ReportOutcome outcome;
    box_.requestReport(10, criteria(117, "Trades Report"), false, recordInto(outcome));
    const std::int32_t number = lastRequestID();
    // Without a valid number the parts below would belong to no request and the later checks would
    // fail for a misleading reason.
    ASSERT_GT(number, 0);

    // The first part alone names the columns. With 2 + 1 + 1 rows the joined table has four, and
    // "MSFT" in the last row is still found under "Symbol".
    deliver(reportPart(number, {{"1", "EUR/USD"}, {"2", "GBP/USD"}}, false, {"Trade", "Symbol"}));
    deliver(reportPart(number, {{"3", "AAPL"}}, false));
    // Two parts are in but neither is marked last, so nothing has been handed over. They share a
    // request number and therefore count as one collected reply.
    EXPECT_EQ(outcome.calls, 0);
    EXPECT_EQ(box_.collectedReplies(), 1u);
    deliver(reportPart(number, {{"4", "MSFT"}}, true));

    ASSERT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.error);
    ASSERT_TRUE(outcome.table);
    ASSERT_EQ(outcome.table->mutableRows->size(), 4u);
    const std::vector<std::string> trades{"1", "2", "3", "4"};
    for (std::size_t i = 0; i < trades.size(); ++i)
        EXPECT_EQ((*outcome.table->mutableRows)[i].at("Trade"), trades[i]);
    EXPECT_EQ((*outcome.table->mutableRows)[3].at("Symbol"), "MSFT");
    // Handing the table over removes both the completion and the collected parts, so nothing is
    // left under this number.
    EXPECT_EQ(box_.pendingCompletions(), 0u);
    EXPECT_EQ(box_.collectedReplies(), 0u);

    // A late repeat of the last part finds no completion: it stays collected.
    deliver(reportPart(number, {{"5", "IBM"}}, true));
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(box_.collectedReplies(), 1u);
}

TEST_F(ReportBoxTest, ALastPartWithoutACompletionStaysCollected) {
    // Without a completion the request is still sent and gets a number, but there is nobody to
    // hand the table to.
    box_.requestReport(10, criteria(117, "Trades Report"), false);
    const std::int32_t number = lastRequestID();
    deliver(reportPart(number, {{"1"}}, true, {"Trade"}));
    // Parts for a number never requested are collected the same way.
    deliver(reportPart(number + 1000, {{"1"}}, true, {"Trade"}));

    EXPECT_EQ(box_.pendingCompletions(), 0u);
    // One entry is for the request sent without a completion and one for the number that was never
    // requested. Being marked last does not remove either.
    EXPECT_EQ(box_.collectedReplies(), 2u);
}

TEST_F(ReportBoxTest, TheRequestCarriesTheReportTheCriteriaAndTheTechnicalFlag) {
    struct Case {
        bool technical;
        std::int8_t type;
        std::string lang;
    };
    // A technical report goes out with type 1 and an empty language, any other with type 0 and the
    // code of the app's current language.
    for (const Case& c : {Case{true, 1, ""}, Case{false, 0, std::string(AppLocale::current().code())}}) {
        SCOPED_TRACE(c.technical);
        box_.requestReport(10, criteria(141, "Order Book Report"), c.technical);
        const auto sent = trade_->sentMessages();
        ASSERT_FALSE(sent.empty());
        const auto& message = *sent.back();
        EXPECT_EQ(message.type(), static_cast<std::int16_t>(MessageID::reportGroupRequest));
        EXPECT_EQ(getInt32(message, FieldID::reportId), 141);
        EXPECT_EQ(getString(message, FieldID::template_), "Order Book Report");
        EXPECT_EQ(getBool(message, FieldID::technicalReport), c.technical);
        EXPECT_EQ(getInt8(message, FieldID::type), c.type);
        EXPECT_EQ(getString(message, FieldID::lang), c.lang);
    }
    // Each request has a number of its own.
    const auto sent = trade_->sentMessages();
    ASSERT_EQ(sent.size(), 2u);
    // The loop sent the same report twice. Equal numbers would mix the parts of the two replies in
    // one table.
    EXPECT_NE(getInt32(*sent[0], FieldID::requestId), getInt32(*sent[1], FieldID::requestId));
}

TEST_F(ReportBoxTest, ARequestThatCannotBeSentEndsAtOnceWithTheErrorsText) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::int64_t accountID;
        std::int64_t reportID;
    };
    // The first three cases have no usable connection. In the last the connection is up, but the
    // id is too wide: cut to 32 bits, 2 to the power of 40 would become 0 and ask for another
    // report.
    const std::vector<Case> cases{
        {"no server", [this] { context_->withServer = false; }, 10, 117},
        {"no trade connection for the account", [] {}, 20, 117},
        {"trade connection down", [this] { trade_->setConnected(false); }, 10, 117},
        {"report id wider than the field", [] {}, 10, std::int64_t{1} << 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so what an earlier one switched off is restored before the
        // next arranges its own failure.
        context_->withServer = true;
        trade_->setConnected(true);
        c.arrange();
        ReportOutcome outcome;
        box_.requestReport(c.accountID, criteria(c.reportID, "Trades Report"), false, recordInto(outcome));
        // The completion has run by the time requestReport returns, so there is nothing to wait
        // for, and outcome can be local to the loop.
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_FALSE(outcome.table);
        ASSERT_TRUE(outcome.error);
        EXPECT_FALSE(outcome.error->empty());
        // A failed request leaves no completion behind that a later reply could find and call
        // again.
        EXPECT_EQ(box_.pendingCompletions(), 0u);
    }
    EXPECT_TRUE(trade_->sentMessages().empty());
}

TEST_F(ReportBoxTest, RequestsFromOtherThreadsWhileRepliesArriveOnTheTradeQueue) {
    constexpr int requestsPerThread = 40;
    std::atomic<int> completed{0};
    const auto count = [&completed](const std::shared_ptr<const ReportTableMessage>& table,
                                    const std::optional<std::string>&) {
        // Two rows mean that both parts of the reply were joined. A failed request has no table
        // and is not counted, so it shows as a missing completion at the end.
        if (table && table->mutableRows->size() == 2)
            ++completed;
    };
    std::atomic<bool> stop{false};
    // Parts of unrequested numbers keep the trade queue busy meanwhile.
    std::thread replies([&] {
        // The numbers run downwards from -1, so they stay clear of the positive numbers of real
        // requests and cannot complete one.
        for (std::int32_t n = -1; !stop; --n)
            deliver(reportPart(n, {{"x"}}, true, {"C"}));
    });
    std::vector<std::thread> requesters;
    for (int t = 0; t < 3; ++t) {
        requesters.emplace_back([&] {
            for (int i = 0; i < requestsPerThread; ++i) {
                box_.requestReport(10, criteria(117, "Trades Report"), false, count);
                (void)box_.availableReports();
            }
        });
    }
    // The requesters are joined before stop is set, so foreign replies keep arriving until the
    // last request has been made.
    for (auto& thread : requesters)
        thread.join();
    stop = true;
    replies.join();

    // The real replies are delivered after all the requests are out, in two parts for each number
    // found in the sent messages.
    for (const auto& sent : trade_->sentMessages()) {
        const std::int32_t number = getInt32(*sent, FieldID::requestId).value_or(0);
        deliver(reportPart(number, {{"a"}}, false, {"C"}));
        deliver(reportPart(number, {{"b"}}, true));
    }
    // Three threads with 40 requests each make 120 completions. collectedReplies() is not checked,
    // as the parts of the unrequested numbers are still held there.
    EXPECT_EQ(completed.load(), 3 * requestsPerThread);
    EXPECT_EQ(box_.pendingCompletions(), 0u);
}

} // namespace
} // namespace quantelo

// Reports end to end against the simulated platform: the request goes to the
// trade node, which answers in its parts under the request's number, and
// the session's report store hands the joined table to the completion.

#include "services/ReportBox.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "foundation/dates/DateUtils.h"
#include "messages/ReportMessages.h"
#include "protocol/SearchCriteria.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "support/Patience.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

#include <atomic>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

// Runs the real session against a simulator started from the demo scenario. The simulator comes up
// before the session is composed, and the log-on comes last because it needs both.
class ReportSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        SimulatorFixture::SetUp();
        startSimulator(test::scenario("demo.json"));
        composeSession(test::session());
        SimulatorFixture::logOn("demo", "report-test");
    }

    void TearDown() override {
        SimulatorFixture::TearDown();
        // Drained after the base teardown, so that work which the teardown itself put on main_ is
        // run as well.
        main_->drain();
    }
};

TEST_F(ReportSimulatorTest, ADaysReportArrivesAsOneTableAfterItsParts) {
    struct Case {
        std::int64_t id;
        const char* name;
        const char* firstColumn;
        std::size_t columns;
        std::vector<std::string> firstCells;
    };
    // The first cells are compared row by row, in order. They need not be unique: in the order
    // book 7001 stands in three of the five rows and 7002 in two.
    const std::vector<Case> cases{
        {117, "Trades Report", "tradeid", 14, {"5001", "5002", "5003", "5004", "5005"}},
        {141, "Order Book Report", "order_book_orderid", 12, {"7001", "7001", "7002", "7001", "7002"}},
    };
    // The account may arrive some time after the log-on. Reading its id without this wait could go
    // through a null pointer.
    ASSERT_TRUE(waitFor([] { return test::session().dataCache()->mainUsersAccount() != nullptr; }));
    const auto account = test::session().dataCache()->mainUsersAccount()->accountID;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto box = test::session().reportBox();
        ASSERT_NE(box, nullptr);
        // The demo's day of trading is the run's, in the platform's zone.
        SearchCriteria criteria("Europe/Berlin");
        criteria.reportsType = ReportsType{c.id, c.name};
        const Date day = dateFromMilliseconds(sim_->runDayMoment("time.day").value());
        criteria.setFromDate(day);
        // The range ends one second short of the next day: from 00:00:00 it runs to 23:59:59, so a
        // trade at the following midnight stays out.
        criteria.setToDate(day + std::chrono::hours(24) - std::chrono::seconds(1));
        criteria.setLogin(std::to_string(account));

        std::atomic<int> calls{0};
        std::shared_ptr<const ReportTableMessage> table;
        std::optional<std::string> error;
        box->requestReport(account, criteria, false,
                           [&](const std::shared_ptr<const ReportTableMessage>& received,
                               const std::optional<std::string>& failure) {
                               table = received;
                               error = failure;
                               // Raised last, after table and error are stored. The test thread
                               // reads those two once it has seen the count change, so raising it
                               // earlier would let it read them half written.
                               ++calls;
                           });
        ASSERT_TRUE(waitFor([&] { return calls.load() > 0; }, 10s));

        // The wait ends at the first call or later, so the exact count is checked separately to
        // catch a second one.
        EXPECT_EQ(calls.load(), 1);
        EXPECT_FALSE(error);
        ASSERT_TRUE(table);
        EXPECT_EQ(table->headerRow.size(), c.columns);
        ASSERT_EQ(table->mutableRows->size(), c.firstCells.size());
        for (std::size_t i = 0; i < c.firstCells.size(); ++i)
            EXPECT_EQ((*table->mutableRows)[i].at(c.firstColumn), c.firstCells[i]);
        // Both counters back at zero show that the reply was matched to its request and nothing is
        // left for the next case, which uses the session's box again.
        EXPECT_EQ(box->pendingCompletions(), 0u);
        EXPECT_EQ(box->collectedReplies(), 0u);
    }
    // The request went to the trade node with the criteria.
    const auto request = sim_->waitForMessage(sim::MessageMatch::ofType(MessageID::reportGroupRequest),
                                              test::patience(1s), sim::SimRole::tradeNode);
    ASSERT_TRUE(request);
    // Both cases have sent a request of this type by now. The one expected here is the earlier,
    // the first case's 117.
    EXPECT_EQ(getInt32(*request->message, FieldID::reportId), 117);
}

} // namespace
} // namespace quantelo

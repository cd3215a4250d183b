// End to end over the demo scenario: the message log panel, made by the
// registry over the session's panel context, records what the session sends
// and receives while logging is on, under its type filter, and never shows
// the password or a token the platform issued.

#include "ShellTestSupport.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/IQuoteListener.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/KXMessageWrapper.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "controls/buttons/KXAlternativeToggleButton.h"
#include "controls/inputs/KXTextEdit.h"
#include "protocol/ServerInfo.h"
#include "protocol/UserParams.h"
#include "reports/messagelog/FullLoggingRowItem.h"
#include "reports/messagelog/FullLoggingTableAdapter.h"
#include "reports/messagelog/FullLoggingTableViewController.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "session/requests/ServerRequests.h"
#include "shell/PanelContextRoad.h"
#include "shell/PanelKinds.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "trading/Order.h"
#include "workspace/panel/PanelQuoteStore.h"
#include "workspace/panel/PanelRegistry.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

// SetUp writes this value into the scenario's demo user and logs in with it, and the test later
// searches the table's text for it. It has to stay distinctive, since a word that also occurs in
// ordinary log text would make that search fail for no reason.
constexpr const char* kMessageLogPassword = "Pw-7731-msglog";
constexpr std::int32_t kMessageLogRoute = 1;
constexpr std::int64_t kMessageLogEurUsd = 1001;

// Overrides nothing, as the test reads quotes from the log table and needs a listener only to hold
// the subscription.
class QuietQuotes : public IQuoteListener {};

// SetUp brings a session to ready against a simulator and gives the registry a panel context, so a
// test body can start at makePanel. The helpers read the table's rows rather than the session,
// which means they see what is left after the type filter.
class MessageLogSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::shellApplication();
        SimulatorFixture::SetUp();
        // Starts from the session's current timings and changes just the two reconnect values,
        // before connect. The test drops a connection and waits at most 20 s for the session to
        // recover, so these need to stay well below that.
        SessionTimings timings = test::session().timings();
        timings.reconnectTimeout = 1000ms;
        timings.reconnectTimerInterval = 250ms;
        test::session().setTimings(timings);
        startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
            for (auto& user : json["users"]) {
                if (user.value("login", "") == "demo") {
                    user["password"] = kMessageLogPassword;
                }
            }
        }));
        composeSession(test::session());
        UserParams user;
        user.login = "demo";
        user.password = kMessageLogPassword;
        user.appInstallID = "message-log-test";
        test::session().connect(user, ServerInfo(sim_->address(sim::SimRole::entryPoint), sim_->isSecure()),
                                "demo");
        // A fatal failure here makes gtest skip the test body, so the body can rely on a ready
        // session and a registry that has its context.
        ASSERT_TRUE(waitFor([] { return test::session().sessionStatus() == SessionStatus::ready; }, 20s));
        PanelContextParts parts;
        parts.notifications = std::make_shared<NotificationCenter>();
        registerPanelKinds(registry_);
        registry_.setContext(std::make_shared<const PanelContext>(makePanelContext(test::session(), parts)));
    }

    void TearDown() override {
        // Destroys the panel before the base fixture's teardown. Left to the members' own
        // destruction, it would go only after that teardown had run.
        panel_.reset();
        made_.reset();
        SimulatorFixture::TearDown();
    }

    // The fixture keeps ownership through made_, so the returned reference is valid until the next
    // makePanel call or TearDown.
    FullLoggingTableViewController& makePanel() {
        made_ = makePanelController(registry_, FullLoggingTableViewController::kRegistryName);
        panel_.reset();
        auto* panel = dynamic_cast<FullLoggingTableViewController*>(made_.get());
        EXPECT_NE(panel, nullptr);
        panel->resize(1000, 400);
        panel->loadViewIfNeeded();
        return *panel;
    }
    // toggleLogging takes no argument, so the button is brought to the wanted state first. It is
    // flipped only when it differs: asking for on when it is already on would otherwise turn it
    // off.
    static void setLogging(FullLoggingTableViewController& panel, bool on) {
        if (panel.btnLoggingToggle->onState() != on) {
            panel.btnLoggingToggle->toggleState();
        }
        panel.toggleLogging();
    }
    // Lets what the session logged so far reach the table: the trade queue
    // logs the connections' traffic and posts the records when its item
    // ends, which the first wait lets happen; the second runs those posts.
    void settle(FullLoggingTableViewController& panel) {
        waitFor([] { return true; });
        waitFor([] { return true; });
        panel.flushPendingRows();
    }
    static std::vector<std::shared_ptr<const KXMessageWrapper>>
    records(const FullLoggingTableViewController& panel) {
        std::vector<std::shared_ptr<const KXMessageWrapper>> out;
        for (const auto& row : panel.adapter()->arrayRowItems) {
            out.push_back(FullLoggingRowItem::wrapperOf(*row));
        }
        return out;
    }
    // Every text every row shows.
    static std::string allTexts(FullLoggingTableViewController& panel) {
        std::string joined;
        for (const auto& row : panel.adapter()->arrayRowItems) {
            for (const char* key : FullLoggingTableAdapter::kColumnKeys) {
                const auto column = panel.adapter()->columnsDictionary.column(key);
                if (CellItem* cell = row->cellFor(*column)) {
                    joined += cell->stringValue().value_or("");
                    // The line break keeps cells apart, so a search can't match across two of
                    // them: "ab" followed by "cd" must not read as "abcd".
                    joined += '\n';
                }
            }
        }
        return joined;
    }
    // Collects the tokens from messages the simulator received, so these are the ones the client
    // sent back to it. Empty ones are left out because std::string::find reports an empty string
    // as found in any text, which would fail the later check.
    std::set<std::string> issuedTokens() const {
        std::set<std::string> tokens;
        for (const auto& received : sim_->received()) {
            if (auto token = getString(*received.message, FieldID::accessToken); token && !token->empty()) {
                tokens.insert(*token);
            }
        }
        return tokens;
    }

    PanelRegistry registry_;
    std::unique_ptr<BaseViewController> made_;
    std::unique_ptr<BaseViewController> panel_;
};

TEST_F(MessageLogSimulatorTest, LoggedTrafficShowsWithoutSecretsAndFollowsTheTypeFilter) {
    FullLoggingTableViewController& panel = makePanel();
    const auto quotes = std::make_shared<QuietQuotes>();
    const PanelContext& context = registry_.context();
    setLogging(panel, true);
    ASSERT_TRUE(test::session().loggingMode());
    const SymbolID eurUsd(kMessageLogRoute, kMessageLogEurUsd);
    context.quotes->subscribe(KXSubscriptionType::quoteLevel1, eurUsd, quotes);
    // The quote is set only once the simulator lists a subscriber for the symbol, so that there is
    // someone to send it to.
    context.quotes->scheduleSubscriptionUpdate();
    ASSERT_TRUE(waitFor(
        [&] { return !sim_->quoteSubscribers(kMessageLogRoute, kMessageLogEurUsd, 1).empty(); }, 10s));
    sim_->setQuote(kMessageLogRoute, kMessageLogEurUsd, 1.1, 1.1002);
    // A received quote row, shown within a second of its arrival (the
    // panel's tick is 500 ms; a loaded machine may delay the quote itself).
    std::optional<double> lag;
    // Polled by waitFor. Each poll flushes first, so a waiting row is seen without the panel's
    // tick. The direction test passes over the client's own outgoing quote requests, and "uote"
    // matches both "quote" and "Quote".
    const auto quoteShown = [&] {
        panel.flushPendingRows();
        for (const auto& record : records(panel)) {
            if (record->messageDirection() == KXMessageWrapperDirection::input &&
                toString(record->messageID()).find("uote") != std::string_view::npos) {
                // Seconds as a double, shifted by a constant to the base that creationTime counts
                // from. With now at 800000000.4 and a record created at 800000000.1, lag is 0.3
                // and passes the 1.0 limit.
                const double now =
                    std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
                        .count() -
                    978307200.0;
                lag = now - record->creationTime();
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(waitFor(quoteShown, 10s)) << allTexts(panel);
    // lag holds a value here, since quoteShown sets it before returning true.
    EXPECT_LT(*lag, 1.0);

    // A dropped trade connection: the reconnection's token logon is logged.
    for (const auto& connection : sim_->connections()) {
        if (connection.open && connection.role == sim::SimRole::tradeNode) {
            sim_->closeConnection(connection.id);
        }
    }
    // Logging began after the first login, so a logon row with a token comes from the
    // reconnection. Finding it isn't enough: the result stays false until the session is ready
    // again, which the orders below need.
    const auto loggedOnAgain = [&] {
        panel.flushPendingRows();
        for (const auto& record : records(panel)) {
            if (record->messageID() == MessageID::logon &&
                record->messageDirection() == KXMessageWrapperDirection::output &&
                record->message()->fieldByID(FieldID::accessToken) != nullptr) {
                return test::session().sessionStatus() == SessionStatus::ready;
            }
        }
        return false;
    };
    ASSERT_TRUE(waitFor(loggedOnAgain, 20s)) << "no token logon logged";
    const std::string texts = allTexts(panel);
    // Proves that the text includes a logon row, so the searches for secrets below can't pass
    // merely because nothing was logged.
    EXPECT_NE(texts.find("logon[42]="), std::string::npos);
    EXPECT_EQ(texts.find(kMessageLogPassword), std::string::npos) << "the password shows";
    const auto tokens = issuedTokens();
    // With no tokens the loop would check nothing and still pass.
    ASSERT_FALSE(tokens.empty());
    for (const std::string& token : tokens) {
        EXPECT_EQ(texts.find(token), std::string::npos) << "a token shows";
    }

    // Type 73 after a restart: an order placed shows its newOrder row only.
    setLogging(panel, false);
    // Set while logging is off, so the restart below begins with the filter in place.
    panel.tfMessageTypes->setText(QStringLiteral("73"));
    // What was logged before logging stopped reaches the table first, so the
    // clear takes it too.
    settle(panel);
    panel.clearLogs();
    ASSERT_TRUE(waitFor([&] { return records(panel).empty(); }));
    setLogging(panel, true);
    const auto account = test::session().dataCache()->mainUsersAccount();
    ASSERT_NE(account, nullptr);
    Order order;
    order.symbolID = eurUsd;
    order.accountID = account->accountID;
    order.operationType = MarketOperationType::buy;
    order.orderType = OrderType::market;
    order.validity = OrderValidity::day;
    order.setAmount(Decimal(1));
    test::session().requests()->placeOrder(order);
    ASSERT_TRUE(waitFor([&] { return receivedCount(MessageID::newOrder) >= 1; }, 10s));
    settle(panel);
    const auto filtered = records(panel);
    // Exactly one row shows that the filter kept out the other traffic, including any replies to
    // the order.
    ASSERT_EQ(filtered.size(), 1u) << allTexts(panel);
    EXPECT_EQ(filtered.front()->messageID(), MessageID::newOrder);
    EXPECT_EQ(filtered.front()->messageDirection(), KXMessageWrapperDirection::output);

    // Stopped: nothing more.
    setLogging(panel, false);
    EXPECT_FALSE(test::session().loggingMode());
    test::session().requests()->placeOrder(order);
    // The count runs over the whole test, so the second order makes it 2. Waiting for its arrival
    // shows that the order really was sent, and that the missing row is due to logging being off.
    ASSERT_TRUE(waitFor([&] { return receivedCount(MessageID::newOrder) >= 2; }, 10s));
    settle(panel);
    // The remaining row is the first order's: stopping leaves the rows already shown in place.
    EXPECT_EQ(records(panel).size(), 1u);
    context.quotes->unsubscribe(KXSubscriptionType::quoteLevel1, eurUsd, quotes);
}

} // namespace
} // namespace quantelo

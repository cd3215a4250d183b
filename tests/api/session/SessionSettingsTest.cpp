/*
 * Checks that what a session hands out (settings, trading context, order type settings, protocol
 * version source, connection observers) answers from that session while it lives and falls back to
 * fixed answers once it is gone. The tests write through the session and read through an object
 * obtained from it earlier, so a value copied when that object was made would show as a failure.
 * Where lifetime or isolation matters, sessions sit in an inner block or in a unique_ptr, which
 * lets the test end one at a chosen point and keep asking the objects that outlive it. No platform
 * is started and no logon is made.
 */
#include "cache/DataCache.h"
#include "cache/QuoteBox.h"
#include "codec/requests/RequestContext.h"
#include "codec/transport/MessageLogSink.h"
#include "codec/transport/SocketEvents.h"
#include "codec/wire/ProtocolVersionSource.h"
#include "foundation/numbers/FormattingSettings.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/OrderTypeSettings.h"
#include "instruments/SymbolEnvironment.h"
#include "messages/LogonMessage.h"
#include "session/Session.h"
#include "session/settings/PlugSettings.h"
#include "support/TestSession.h"
#include "trading/TradingContext.h"
#include "trading/TradingRequestContext.h"

#include <gtest/gtest.h>

#include <cmath>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

TEST(SessionSettingsTest, DefaultsToPlugSettingsAndSwitchesToInstalledObject) {
    Session session;
    ASSERT_NE(session.settings(), nullptr);
    EXPECT_FALSE(session.settings()->disableRegionalFormattingNumbers());

    // The flag is set to the opposite of the default just checked, so a true answer can come from
    // this object alone, and a false one after it is cleared shows the default is back.
    auto custom = std::make_shared<PlugSettings>();
    custom->setDisableRegionalFormattingNumbers(true);
    session.setSettings(custom);
    EXPECT_TRUE(session.settings()->disableRegionalFormattingNumbers());

    // Clearing the installed object falls back to the library's default.
    session.setSettings(nullptr);
    ASSERT_NE(session.settings(), nullptr);
    EXPECT_FALSE(session.settings()->disableRegionalFormattingNumbers());
}

// How numbers print belongs to the process (the shell installs the user's
// settings): neither a session being made or going nor its settings change it.
TEST(SessionSettingsTest, ASessionLeavesNumberFormattingAsItIs) {
    // Taken before the session exists, so the later comparisons cover its construction, its
    // settings and its destruction.
    const auto before = FormattingSettings::installed();
    const auto regional = [] { return NumberFormatting::numberLocale().has_value(); };
    // A precondition: had the process no number locale to begin with, a session that switched it
    // off would go unnoticed below.
    EXPECT_TRUE(regional());
    {
        Session session;
        auto custom = std::make_shared<PlugSettings>();
        // Of the two flags set here, this one would make the check of regional() fail if
        // installing session settings also changed the process.
        custom->setDisableRegionalFormattingNumbers(true);
        custom->setShowQuantityInLots(true);
        session.setSettings(custom);
        EXPECT_TRUE(regional());
        EXPECT_EQ(FormattingSettings::installed(), before);
    }
    // Compared again after the closing brace, since the session's destructor could also have
    // touched the process-wide settings.
    EXPECT_EQ(FormattingSettings::installed(), before);
}

// A new session, before the application installs settings of its own,
// answers the terminal's values.
TEST(SessionSettingsTest, ANewSessionAnswersTheTerminalsDefaults) {
    Session session;
    const auto settings = session.settings();
    ASSERT_NE(settings, nullptr);
    const std::pair<const char*, bool> flags[] = {
        {"showQuantityInLots", true},
        {"showQuantityInAbsolute", true},
        {"priceInOffset", false},
        {"useStopLimitInsteadStop", false},
        {"futuresInsteadOfSpot", false},
        {"allowLackOfMargin", true},
        {"allowFastReconnect", false},
        {"showPasswordNotValidAttempt", true},
        {"disableRegionalFormattingNumbers", false},
    };
    // Keyed by the same names as the table above. A new flag needs a row in both: at() throws for
    // a name that is missing here, while a name present here alone is never compared.
    const std::map<std::string, bool> actual{
        {"showQuantityInLots", settings->showQuantityInLots()},
        {"showQuantityInAbsolute", settings->showQuantityInAbsolute()},
        {"priceInOffset", settings->priceInOffset()},
        {"useStopLimitInsteadStop", settings->useStopLimitInsteadStop()},
        {"futuresInsteadOfSpot", settings->futuresInsteadOfSpot()},
        {"allowLackOfMargin", settings->allowLackOfMargin()},
        {"allowFastReconnect", settings->allowFastReconnect()},
        {"showPasswordNotValidAttempt", settings->showPasswordNotValidAttempt()},
        {"disableRegionalFormattingNumbers", settings->disableRegionalFormattingNumbers()},
    };
    for (const auto& [name, expected] : flags)
        EXPECT_EQ(actual.at(name), expected) << name;
    EXPECT_EQ(settings->offsetType(), OffsetType::ticks);
    EXPECT_EQ(settings->limitOffsetTicks(), Decimal(1000));
    EXPECT_EQ(settings->serverCheckDuration(), 30.0);
    EXPECT_EQ(settings->uniqueFingerprint(), "");
}

// Answers true for the stop-limit flag and false for the other four, so a true read through the
// session's order type settings can be traced to this object.
class StopLimitSettings final : public ICommonSettings {
public:
    bool disableRegionalFormattingNumbers() const override { return false; }
    bool showQuantityInLots() const override { return false; }
    bool futuresInsteadOfSpot() const override { return false; }
    bool showPasswordNotValidAttempt() const override { return false; }
    bool useStopLimitInsteadStop() const override { return true; }
};

TEST(SessionSettingsTest, RecordsReadTheSessionThroughItsOwnAnswers) {
    // Declared outside the block so that both objects outlive the session and can be asked again
    // after it has been destroyed.
    std::shared_ptr<const OrderTypeSettings> orderTypes;
    std::shared_ptr<const TradingContext> context;
    {
        Session session;
        context = session.tradingContext();
        ASSERT_TRUE(context);
        EXPECT_EQ(session.symbolEnvironment()->trading(), context) << "the one its symbols carry";
        orderTypes = session.symbolEnvironment()->orderTypes();
        // The baseline for the next two lines: the same object, not fetched again, must go from
        // false to true when the settings are swapped.
        EXPECT_FALSE(orderTypes->useStopLimitInsteadStop());
        session.setSettings(std::make_shared<StopLimitSettings>());
        EXPECT_TRUE(orderTypes->useStopLimitInsteadStop()) << "read at every call";

        EXPECT_FALSE(context->isReady());
        EXPECT_FALSE(context->isTradingUnlocked());
        session.setIsTradingUnlocked(true);
        EXPECT_TRUE(context->isTradingUnlocked());
        SettingsRules rules;
        rules.allowProtectiveOrders = true;
        session.setSettingsRules(rules);
        EXPECT_TRUE(context->allowProtectiveOrders());
        EXPECT_FALSE(context->userID());
        auto user = std::make_shared<UserMessage>();
        user->userId = 42;
        session.dataCache()->user.set(user);
        EXPECT_EQ(context->userID(), 42);
        // 1.25 has an exact binary form, so plain equality is enough. No rate is set for USD to
        // USD: the 1.0 below is the answer for a currency against itself.
        session.quoteBox().setCrossRate("EUR", "USD", 1.25);
        EXPECT_EQ(context->crossRate("EUR", "USD"), 1.25);
        EXPECT_EQ(context->crossRate("USD", "USD"), 1.0);
    }
    // By now the flags read true, the user was 42 and the rate 1.25, so the off, empty and NaN
    // answers from here on cannot be values left over from before the session ended.
    EXPECT_FALSE(orderTypes->useStopLimitInsteadStop()) << "kept past its session: off";
    EXPECT_FALSE(context->isTradingUnlocked()) << "kept past its session: no session";
    EXPECT_FALSE(context->allowProtectiveOrders());
    EXPECT_FALSE(context->userID());
    // NaN is unequal even to itself, so an equality check could not confirm it.
    EXPECT_TRUE(std::isnan(context->crossRate("EUR", "USD")));
}

// Two sessions in one process: each one's trading context answers from that
// session alone, whichever was made last or goes first.
TEST(SessionSettingsTest, EachSessionsTradingContextAnswersFromItself) {
    // Held by pointer so that the older session can be ended while the newer one lives; locals
    // would go in reverse order of their making.
    auto first = std::make_unique<Session>();
    auto second = std::make_unique<Session>();
    const auto firsts = first->tradingContext();
    const auto seconds = second->tradingContext();
    ASSERT_NE(firsts, seconds);
    first->setIsTradingUnlocked(true);
    first->setSessionStatus(SessionStatus::ready);
    auto user = std::make_shared<UserMessage>();
    user->userId = 7;
    first->dataCache()->user.set(user);
    EXPECT_TRUE(firsts->isTradingUnlocked());
    EXPECT_TRUE(firsts->isReady());
    EXPECT_EQ(firsts->userID(), 7);
    EXPECT_FALSE(seconds->isTradingUnlocked()) << "the other session is still locked";
    EXPECT_FALSE(seconds->isReady());
    EXPECT_FALSE(seconds->userID());

    // Must come before the first session goes: a context still locked would answer false whether
    // or not it had lost its session.
    second->setIsTradingUnlocked(true);
    first.reset();
    EXPECT_TRUE(seconds->isTradingUnlocked()) << "an older session going leaves the other's answers";
    EXPECT_FALSE(firsts->isTradingUnlocked()) << "kept past its session: no session";

    // A symbol built without a context reads the context of no session.
    EXPECT_EQ(TradingContext::of(nullptr), TradingContext::none());
    EXPECT_FALSE(TradingContext::none()->isReady());
}

// Each session's connections encode at the protocol version its own server
// announced; a source kept past its session answers the starting version.
TEST(SessionSettingsTest, EachSessionsConnectionsEncodeAtItsOwnServersVersion) {
    auto first = std::make_unique<Session>();
    auto second = std::make_unique<Session>();
    const auto firsts = first->connectionObservers().protocolVersion;
    const auto seconds = second->connectionObservers().protocolVersion;
    ASSERT_TRUE(firsts && seconds);
    EXPECT_TRUE(firsts->isAtMost(1, 14)) << "a session starts from 1.14";
    first->setServerProtocol(ServerProtocol(1, 15));
    // Together with the next line this pins the version: above 1.14 and no higher than 1.15.
    EXPECT_FALSE(firsts->isAtMost(1, 14));
    EXPECT_TRUE(firsts->isAtMost(1, 15));
    EXPECT_TRUE(seconds->isAtMost(1, 14)) << "the other session's server is still 1.14";
    first.reset();
    // This was false while the session lived at 1.15, so true here means the announced version is
    // no longer used.
    EXPECT_TRUE(firsts->isAtMost(1, 14));
}

// Compares addresses: code that calls test::session() anew in each statement relies on reaching
// the same session.
TEST(SessionSettingsTest, SharedSessionIsOneObject) { EXPECT_EQ(&test::session(), &test::session()); }

// Each session's connections record to that session's message log, whatever
// other session lives beside it, and an observer kept past its session does
// nothing.
TEST(SessionSettingsTest, EachSessionsConnectionsRecordToItsOwnMessageLog) {
    auto first = std::make_unique<Session>();
    auto second = std::make_unique<Session>();
    const ConnectionObservers firsts = first->connectionObservers();
    const ConnectionObservers seconds = second->connectionObservers();
    ASSERT_TRUE(firsts.messageLog && firsts.pinningFailure);
    EXPECT_NE(firsts.messageLog, seconds.messageLog);

    // Recording is switched on for one session at a time, first one and then the other, so a flag
    // shared between them would fail in either half.
    first->setLoggingEnabled(true);
    EXPECT_TRUE(firsts.messageLog->loggingMode());
    EXPECT_FALSE(seconds.messageLog->loggingMode()) << "the other session does not record";
    first->setLoggingEnabled(false);
    second->setLoggingEnabled(true);
    EXPECT_FALSE(firsts.messageLog->loggingMode());
    EXPECT_TRUE(seconds.messageLog->loggingMode());
    second->setLoggingEnabled(false);

    second.reset();
    EXPECT_FALSE(seconds.messageLog->loggingMode());
    // This call and the next have no expectation of their own: they must simply return. Their
    // session is already destroyed, so an observer that still reached into it would be using freed
    // memory.
    seconds.messageLog->addMessageWrapper(nullptr);
    seconds.pinningFailure->pinningFailed();
    EXPECT_FALSE(first->hasServer());
}

} // namespace
} // namespace quantelo

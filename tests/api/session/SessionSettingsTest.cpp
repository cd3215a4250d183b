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

    auto custom = std::make_shared<PlugSettings>();
    custom->setDisableRegionalFormattingNumbers(true);
    session.setSettings(custom);
    EXPECT_TRUE(session.settings()->disableRegionalFormattingNumbers());

    // Clearing the installed object falls back to the library's default.
    session.setSettings(nullptr);
    ASSERT_NE(session.settings(), nullptr);
    EXPECT_FALSE(session.settings()->disableRegionalFormattingNumbers());
}

// Number formatting keeps its locale between changes: the session's regional
// flag, set on its settings object or by installing another, is seen at the
// next number.
TEST(SessionSettingsTest, TheRegionalFlagReachesNumberFormattingAtOnce) {
    Session session;
    const auto regional = [] { return NumberFormatting::numberLocale().has_value(); };
    EXPECT_TRUE(regional());
    auto custom = std::make_shared<PlugSettings>();
    session.setSettings(custom);
    EXPECT_TRUE(regional());
    custom->setDisableRegionalFormattingNumbers(true);
    EXPECT_FALSE(regional()) << "the flag set on the installed object";
    EXPECT_EQ(NumberFormatting::formatLocalized(2, 2, 1234.5), "1234.50");
    custom->setDisableRegionalFormattingNumbers(false);
    EXPECT_TRUE(regional());
    auto plain = std::make_shared<PlugSettings>();
    plain->setDisableRegionalFormattingNumbers(true);
    EXPECT_TRUE(regional()) << "another object's flag";
    session.setSettings(plain);
    EXPECT_FALSE(regional()) << "an object installed with the flag set";
    session.setSettings(nullptr);
    EXPECT_TRUE(regional()) << "the library's default";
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

class StopLimitSettings final : public ICommonSettings {
public:
    bool disableRegionalFormattingNumbers() const override { return false; }
    bool showQuantityInLots() const override { return false; }
    bool futuresInsteadOfSpot() const override { return false; }
    bool showPasswordNotValidAttempt() const override { return false; }
    bool useStopLimitInsteadStop() const override { return true; }
};

TEST(SessionSettingsTest, RecordsReadTheSessionThroughItsInstalledAnswers) {
    const auto before = TradingContext::installed();
    std::shared_ptr<const OrderTypeSettings> orderTypes;
    {
        Session session;
        const auto context = TradingContext::installed();
        orderTypes = session.symbolEnvironment()->orderTypes();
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
        session.quoteBox().setCrossRate("EUR", "USD", 1.25);
        EXPECT_EQ(context->crossRate("EUR", "USD"), 1.25);
        EXPECT_EQ(context->crossRate("USD", "USD"), 1.0);
    }
    EXPECT_EQ(TradingContext::installed(), before) << "the answers of before are back";
    EXPECT_FALSE(orderTypes->useStopLimitInsteadStop()) << "kept past its session: off";
}

// What every lower layer reads of a session, as the objects answering now.
std::vector<const void*> installedAnswers() {
    return {FormattingSettings::installed().get(), TradingContext::installed().get()};
}

// A test's short-lived session must not leave the long-lived one without its
// answers (its settings, contexts), whichever of them goes first.
TEST(SessionSettingsTest, ASessionGoingPutsBackTheAnswersBeforeIt) {
    const auto before = installedAnswers();
    auto first = std::make_unique<Session>();
    const auto firsts = installedAnswers();
    for (std::size_t i = 0; i < firsts.size(); ++i) {
        EXPECT_NE(firsts[i], before[i]) << "answer " << i << " is the first session's";
    }
    {
        Session second;
        EXPECT_NE(installedAnswers(), firsts) << "the newest session answers";
    }
    EXPECT_EQ(installedAnswers(), firsts) << "the first session answers again";

    auto third = std::make_unique<Session>();
    const auto thirds = installedAnswers();
    first.reset();
    EXPECT_EQ(installedAnswers(), thirds) << "an older session going leaves the newest one's answers";
    third.reset();
    EXPECT_EQ(installedAnswers(), before) << "the answers of before every session are back";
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
    EXPECT_FALSE(firsts->isAtMost(1, 14));
    EXPECT_TRUE(firsts->isAtMost(1, 15));
    EXPECT_TRUE(seconds->isAtMost(1, 14)) << "the other session's server is still 1.14";
    first.reset();
    EXPECT_TRUE(firsts->isAtMost(1, 14));
}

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
    seconds.messageLog->addMessageWrapper(nullptr);
    seconds.pinningFailure->pinningFailed();
    EXPECT_FALSE(first->hasServer());
}

} // namespace
} // namespace quantelo

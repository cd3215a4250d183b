#include "CodecTestHelpers.h"
#include "MessageBuilderTestHelpers.h"

#include "codec/requests/MessageBuilderSupport.h"
#include "foundation/locale/LanguageSwitch.h"
#include "protocol/LogonEnums.h"
#include "protocol/UserParams.h"
#include "session/Session.h"
#include "support/TestSession.h"

namespace quantelo {
namespace {

using namespace buildertest;

class FingerprintSettings final : public ICommonSettings {
public:
    bool disableRegionalFormattingNumbers() const override { return false; }
    bool showQuantityInLots() const override { return false; }
    bool futuresInsteadOfSpot() const override { return false; }
    bool showPasswordNotValidAttempt() const override { return false; }
    std::string uniqueFingerprint() const override { return "fp-42"; }
};

class MessageBuilderLogonTest : public ::testing::Test {
protected:
    static UserParams minimalUser() {
        UserParams user;
        user.login = "trader";
        user.brandingKey = "brand-key";
        user.password = "secret";
        user.customerNo = " \n\t";
        user.appInstallID = "install-1";
        return user;
    }

    // The builder a session's connections have: it reads the session's choices.
    MessageBuilder builder{test::session().requestContext()};
};

TEST_F(MessageBuilderLogonTest, PasswordLogonCarriesEveryFieldInOrder) {
    test::session().setUnsecureConnect(true);
    test::session().setSettings(std::make_shared<FingerprintSettings>());
    UserParams user = minimalUser();
    user.customerNo = "C-77";
    user.deviceId = "device-9";
    user.fcmToken = "push-token";
    user.extResource = ExtResource::dravik; // the resource whose logon carries the fingerprint
    const std::string buildDate = messagebuilder::buildDateText().value();

    // Protection mode 3 leaves the protected texts as they are, so they can be read back.
    auto message = builder.logonWithPassword(
        user, std::string("123456"), 3, 3, "key", std::string("terminal"), std::string("sms"),
        std::string("code by text"), std::string("tok-1"), ChannelSecurity::tls);
    EXPECT_EQ(message->_type(), 42);
    expectFields(*message, {
                               {FieldID::messageType, int16_t{42}},
                               {FieldID::brandingKey, std::string("brand-key")},
                               {FieldID::unsecureDeviceAccepted, true},
                               {FieldID::lightSubs, false},
                               {FieldID::login, std::string("trader")},
                               {FieldID::externalAccount, std::string("C-77")},
                               {FieldID::connectionMode, int32_t{3}},
                               {FieldID::mobileDeviceId, std::string("device-9")},
                               {FieldID::appInstallID, std::string("install-1")},
                               {FieldID::pushNotificationToken, std::string("push-token")},
                               {FieldID::clientType, int32_t{18}},
                               {FieldID::none, int8_t{1}},
                               {FieldID::dateOfBuild, buildDate},
                               {FieldID::source, std::string("terminal")},
                               {FieldID::fingerprint, std::string("fp-42")},
                               {FieldID::extResource, int8_t{5}},
                               {FieldID::verificationDescription, std::string("code by text")},
                               {FieldID::verificationType, std::string("sms")},
                               {FieldID::id, int64_t{3}},
                               {FieldID::password, std::string("secret")},
                               {FieldID::verificationPassword, std::string("123456")},
                               {FieldID::tokenId, std::string("tok-1")},
                           });
    EXPECT_EQ(message->fieldByID(FieldID::password)->kind(), IField::Kind::password);
    EXPECT_EQ(message->fieldByID(FieldID::verificationPassword)->kind(), IField::Kind::password);
    EXPECT_EQ(message->fullDescription().find("secret"), std::string::npos);
    expectRoundTrip(*message);
}

TEST_F(MessageBuilderLogonTest, MinimalLogonLeavesOptionalFieldsOut) {
    // Blank customer number, no device, no push token, connection mode 1, empty source.
    auto message = builder.logon(minimalUser(), 1, std::string(), 3, "key", ChannelSecurity::tls);
    const std::vector<FieldID> expected = {
        FieldID::brandingKey,  FieldID::lightSubs,  FieldID::login,       FieldID::connectionMode,
        FieldID::appInstallID, FieldID::clientType, FieldID::dateOfBuild, FieldID::extResource};
    EXPECT_EQ(fieldIDs(*message), expected);
    EXPECT_EQ(getInt8(*message, FieldID::extResource), 0);
    expectRoundTrip(*message);

    // A source of one blank is sent; mode 2 adds `none`.
    auto withSource = builder.logon(minimalUser(), 2, std::string(" "), 3, "key", ChannelSecurity::tls);
    EXPECT_EQ(getString(*withSource, FieldID::source), " ");
    EXPECT_EQ(getInt8(*withSource, FieldID::none), 1);
}

TEST_F(MessageBuilderLogonTest, ExternalResourceBytes) {
    struct Case {
        ExtResource resource;
        int8_t byte;
        bool fingerprint;
    };
    const Case cases[] = {{ExtResource::NONE, 0, false},
                          {ExtResource::quillon, 3, false},
                          {ExtResource::dravik, 5, true},
                          {ExtResource::melisto, 6, false},
                          {ExtResource::tarvex, 8, false}};
    for (const Case& c : cases) {
        UserParams user = minimalUser();
        user.extResource = c.resource;
        auto logon = builder.logon(user, 0, std::nullopt, 3, "k", ChannelSecurity::tls);
        EXPECT_EQ(getInt8(*logon, FieldID::extResource), c.byte);
        EXPECT_EQ(logon->fieldByID(FieldID::fingerprint) != nullptr, c.fingerprint) << int(c.byte);

        auto oneTime = builder.oneTimePassword(c.resource);
        auto unlock = builder.tradingUnlock("pin", "k", 3, c.resource, ChannelSecurity::tls);
        for (const auto& message : {oneTime, unlock}) {
            if (c.resource == ExtResource::NONE)
                EXPECT_EQ(message->fieldByID(FieldID::extResource), nullptr);
            else
                EXPECT_EQ(getInt8(*message, FieldID::extResource), c.byte);
        }
        expectRoundTrip(*unlock);
    }
}

TEST_F(MessageBuilderLogonTest, SecretsInTheClearNeedTLS) {
    const UserParams user = minimalUser();
    using Build = std::function<void(ChannelSecurity)>;
    struct Case {
        const char* name;
        Build build;
        bool allowedWithoutTLS;
    };
    const Case cases[] = {
        {"logon, mode 3", [&](ChannelSecurity s) { builder.logon(user, 2, std::nullopt, 3, "k", s); }, false},
        {"logon, mode -1", [&](ChannelSecurity s) { builder.logon(user, 2, std::nullopt, -1, "k", s); },
         false},
        {"logon, mode 1",
         [&](ChannelSecurity s) { builder.logon(user, 2, std::nullopt, 1, "0123456789abcdef", s); }, true},
        {"password logon, mode 3",
         [&](ChannelSecurity s) {
             builder.logonWithPassword(user, std::nullopt, 2, 3, "k", std::nullopt, std::nullopt,
                                       std::nullopt, std::nullopt, s);
         },
         false},
        {"password logon, mode 2",
         [&](ChannelSecurity s) {
             builder.logonWithPassword(user, std::nullopt, 2, 2, "0123456789abcdef", std::nullopt,
                                       std::nullopt, std::nullopt, std::nullopt, s);
         },
         true},
        {"token logon",
         [&](ChannelSecurity s) { builder.tokenLogon(user, 2, std::nullopt, 1, "k", "tok", s); }, false},
        {"password change",
         [&](ChannelSecurity s) { builder.changePassword("new", "old", std::nullopt, 7, std::nullopt, s); },
         false},
        {"trading password change",
         [&](ChannelSecurity s) { builder.changeTradingPassword("new", "old", s); }, false},
        {"password from recovery",
         [&](ChannelSecurity s) { builder.changeRecoveryPassword("code", "me", "new", s); }, false},
        {"trading unlock, mode 5",
         [&](ChannelSecurity s) { builder.tradingUnlock("pin", "k", 5, ExtResource::NONE, s); }, false},
        {"trading unlock, mode 1",
         [&](ChannelSecurity s) {
             builder.tradingUnlock("pin", "0123456789abcdef", 1, ExtResource::NONE, s);
         },
         true},
    };
    for (const Case& c : cases) {
        EXPECT_NO_THROW(c.build(ChannelSecurity::tls)) << c.name;
        // A connection the user configured as not secure carries every secret.
        EXPECT_NO_THROW(c.build(ChannelSecurity::plainChosenByUser)) << c.name;
        if (c.allowedWithoutTLS) {
            EXPECT_NO_THROW(c.build(ChannelSecurity::plain)) << c.name;
            continue;
        }
        try {
            c.build(ChannelSecurity::plain);
            ADD_FAILURE() << c.name << " was built without TLS";
        } catch (const MessageBuilderError& error) {
            EXPECT_EQ(error.code(), MessageBuilderError::Code::secretInClear) << c.name;
        }
    }
}

TEST_F(MessageBuilderLogonTest, TokenLogonAddsTheTokenToThePlainLogon) {
    auto message =
        builder.tokenLogon(minimalUser(), 5, std::nullopt, 3, "k", "access-1", ChannelSecurity::tls);
    const auto ids = fieldIDs(*message);
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.back(), FieldID::accessToken);
    EXPECT_EQ(message->fieldByID(FieldID::password), nullptr);
    EXPECT_EQ(message->fieldByID(FieldID::accessToken)->kind(), IField::Kind::password);
    expectRoundTrip(*message);
}

TEST_F(MessageBuilderLogonTest, PasswordAndRecoveryRequests) {
    auto recovery = builder.recoveryPassword("me", "me@example.org");
    expectFields(*recovery, {{FieldID::messageType, int16_t{460}},
                             {FieldID::login, std::string("me")},
                             {FieldID::email, std::string("me@example.org")},
                             {FieldID::protocolId, std::string("1.14")},
                             {FieldID::clientType, int32_t{18}}});

    auto fromRecovery = builder.changeRecoveryPassword("R-1", "me", "new", ChannelSecurity::tls);
    expectFields(*fromRecovery, {{FieldID::messageType, int16_t{461}},
                                 {FieldID::login, std::string("me")},
                                 {FieldID::password, std::string("new")},
                                 {FieldID::key, std::string("R-1")},
                                 {FieldID::protocolId, std::string("1.14")},
                                 {FieldID::clientType, int32_t{18}}});
    EXPECT_EQ(fromRecovery->fieldByID(FieldID::key)->kind(), IField::Kind::password);
    EXPECT_EQ(fromRecovery->description().find("R-1"), std::string::npos);

    auto change =
        builder.changePassword("new", "old", std::string("otp"), 7, std::string("tok"), ChannelSecurity::tls);
    expectFields(*change, {{FieldID::messageType, int16_t{64}},
                           {FieldID::userId, int32_t{7}},
                           {FieldID::password, std::string("old")},
                           {FieldID::newPassword, std::string("new")},
                           {FieldID::maxFieldIndex, int32_t{908}},
                           {FieldID::protocolId, std::string("1.14")},
                           {FieldID::clientType, int32_t{18}},
                           {FieldID::accessToken, std::string("tok")},
                           {FieldID::verificationPassword, std::string("otp")}});

    auto trading = builder.changeTradingPassword("new", "old", ChannelSecurity::tls);
    expectFields(*trading, {{FieldID::messageType, int16_t{440}},
                            {FieldID::password, std::string("old")},
                            {FieldID::newPassword, std::string("new")},
                            {FieldID::verificationPassword, std::string("new")}});

    auto verification = builder.verification("me");
    expectFields(*verification, {{FieldID::messageType, int16_t{444}},
                                 {FieldID::login, std::string("me")},
                                 {FieldID::maxFieldIndex, int32_t{908}},
                                 {FieldID::protocolId, std::string("1.14")}});

    for (const auto& message : {recovery, fromRecovery, change, trading, verification})
        expectRoundTrip(*message);
}

TEST_F(MessageBuilderLogonTest, LogoutAndInitialData) {
    EXPECT_EQ(getString(*builder.logout(std::string("bye")), FieldID::text), "bye");
    auto logout = builder.logout();
    EXPECT_EQ(getString(*logout, FieldID::text), localized("event_disconnect"));
    expectRoundTrip(*logout);

    auto bare = builder.initDataRequest({}, {}, std::nullopt, true);
    EXPECT_EQ(fieldIDs(*bare), (std::vector<FieldID>{FieldID::lightSubs, FieldID::maxFieldIndex}));
    const auto bareGroups = groups(*bare, GroupType::initDataRequestInstrumentGroup);
    ASSERT_EQ(bareGroups.size(), 1u);
    EXPECT_TRUE(bareGroups[0]->groupByID().empty());
    expectRoundTrip(*bare);

    auto full = builder.initDataRequest({11, 12}, {"EURUSD"}, std::vector<int32_t>{5, 6}, false);
    expectFields(*full, {{FieldID::messageType, int16_t{428}},
                         {FieldID::messageCodes, std::vector<int32_t>{5, 6}},
                         {FieldID::isAllowListedMessage, false},
                         {FieldID::lightSubs, false},
                         {FieldID::maxFieldIndex, int32_t{908}}});
    const auto outer = groups(*full, GroupType::initDataRequestInstrumentGroup);
    ASSERT_EQ(outer.size(), 1u);
    const auto ids = groups(*outer[0], GroupType::forKeyValueGroupBean);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(getInt32(*ids[0], FieldID::instrumentId), 11);
    EXPECT_EQ(getInt32(*ids[1], FieldID::instrumentId), 12);
    const auto names = groups(*outer[0], GroupType::instrumentNamesGroup);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(getString(*names[0], FieldID::name), "EURUSD");
    expectRoundTrip(*full);
}

// The most ids an initial-data request carries is what the smaller group
// layout holds: one id more no longer encodes there.
TEST_F(MessageBuilderLogonTest, TheInitialDataRequestCarriesAtMostItsCapOfIDs) {
    std::vector<int32_t> ids(MessageBuilder::kMaxInitDataInstrumentIDs);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        ids[i] = -2'000'000'000 + static_cast<int32_t>(i);
    }
    for (const auto& [major, minor] : {std::pair{1, 14}, std::pair{1, 15}}) {
        SCOPED_TRACE(std::to_string(major) + "." + std::to_string(minor));
        expectRoundTrip(*builder.initDataRequest(ids, {}, std::nullopt, false),
                        FixedProtocolVersion(major, minor));
    }
    ids.push_back(7);
    EXPECT_ANY_THROW((void)builder.initDataRequest(ids, {}, std::nullopt, false)
                         ->encode(MessageBuilder::kMaxFieldIndex, FixedProtocolVersion(1, 15)));
}

TEST(MessageBuilderBuildDateTest, CompilerDateBecomesEnglishText) {
    using messagebuilder::buildDateTextFrom;
    EXPECT_EQ(buildDateTextFrom("Dec  6 2026"), "Dec 6 2026");
    EXPECT_EQ(buildDateTextFrom("Jan 16 2025"), "Jan 16 2025");
    EXPECT_EQ(buildDateTextFrom("Foo 16 2025"), std::nullopt);
    EXPECT_EQ(buildDateTextFrom("Jan 00 2025"), std::nullopt);
    EXPECT_EQ(buildDateTextFrom("Jan 16 20x5"), std::nullopt);
    EXPECT_EQ(buildDateTextFrom(""), std::nullopt);
    EXPECT_TRUE(messagebuilder::buildDateText().has_value());
}

} // namespace
} // namespace quantelo

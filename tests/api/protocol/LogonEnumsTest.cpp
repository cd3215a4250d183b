#include "protocol/LogonEnums.h"

#include "protocol/EnumCoding.h"

#include "EnumTestSupport.h"

#include <nlohmann/json.hpp>

namespace quantelo {
namespace {

using test::IntCase;

const std::vector<IntCase> kVerificationTypeExpected = {
    {"AUTH_TYPE_NONE", 0},
    {"AUTH_TYPE_SMS_ONE_TIME_PASS", 1},
    {"AUTH_TYPE_EMAIL_ONE_TIME_PASS", 2},
    {"AUTH_TYPE_FIXED_PASS", 3},
    {"AUTH_TYPE_TOKEN", 4},
    {"AUTH_TYPE_SMS_PLUS_EMAIL_ONE_TIME_PASS", 5},
    {"VERIFICATION_DIALOG_TYPE", 6},
    {"ACTIVATION_DIALOG_TYPE", 7},
};

const std::vector<IntCase> kExtResourceExpected = {
    {"NONE", 0}, {"quillon", 3}, {"dravik", 5}, {"melisto", 6}, {"tarvex", 8},
};

const std::vector<IntCase> kOwnerTypeExpected = {
    {"OWNER_SETTINGS", 0},
    {"OWNER_USER_GROUP", 1},
    {"OWNER_USER", 2},
    {"OWNER_BRANDING", 3},
    {"OWNER_ACCOUNT", 4},
    {"OWNER_INSTRUMENT_GROUP", 5},
    {"OWNER_INSTRUMENT", 6},
    {"OWNER_SUBSCRIBE", 7},
    {"OWNER_INSTRUMENT_PART", 8},
    {"OWNER_SCHEDULER_TASK", 9},
    {"OWNER_COMMISSION_PLAN", 10},
    {"OWNER_EXT_FIELD", 11},
    {"OWNER_ACCOUNT_OPERATION", 12},
    {"OWNER_BLACK_LIST", 13},
    {"OWNER_POSITION", 14},
    {"OWNER_ORDER", 15},
    {"OWNER_SERVER", 16},
    {"OWNER_REPORT", 17},
    {"OWNER_TRADE", 18},
    {"OWNER_ALERT", 19},
    {"OWNER_DIALOG", 20},
    {"OWNER_NOTIFICATION", 21},
    {"OWNER_EXT_ORD", 22},
    {"OWNER_MAIL_CONFIGURATION", 23},
    {"OWNER_MAIL_PATTERN_TYPE", 24},
    {"OWNER_MAIL_PATTERN_DATA", 25},
    {"OWNER_NEWS", 26},
    {"OWNER_PAMM_MASTER", 27},
    {"OWNER_PAMM_LINK", 28},
    {"OWNER_PAMM_SHARE", 29},
    {"OWNER_MIRROR_LINK", 30},
    {"OWNER_DB_SETTINGS", 31},
    {"OWNER_BROKER_MESSAGE", 32},
    {"OWNER_SMS_CONFIGURATION", 33},
    {"OWNER_SMS_PATTERN_TYPE", 34},
    {"OWNER_SMS_PATTERN_DATA", 35},
    {"OWNER_ACCOUNT_OPERATION_REQUEST", 36},
    {"OWNER_EXTERNAL_FEED", 37},
    {"OWNER_ACCOUNT_OPERATION_TYPE", 38},
    {"OWNER_ORDER_STATE", 39},
    {"OWNER_INVESTOR", 40},
    {"OWNER_TRADING_SESSION", 41},
    {"OWNER_CROSS_RATE", 42},
    {"OWNER_HOLIDAY", 43},
    {"OWNER_INSTRUMENT_CONTRACT", 44},
    {"OWNER_SWAP_PLAN", 45},
    {"OWNER_SPREAD_PLAN", 46},
    {"OWNER_AUTOBROKER", 47},
};

const std::vector<IntCase> kRuleIndexExpected = {
    {"name", 0},
    {"value", 1},
};
TEST(LogonEnumsTest, TablesRoundTripAndGapsGiveNothing) {
    test::expectIntegerTable<VerificationType>(kVerificationTypeExpected);
    test::expectIntegerTable<ExtResource>(kExtResourceExpected);
    test::expectIntegerTable<OwnerType>(kOwnerTypeExpected);
    test::expectIntegerTable<RuleIndex>(kRuleIndexExpected);
}

TEST(LogonEnumsTest, EdgeValues) {
    EXPECT_FALSE(fromRaw<VerificationType>(8));
    EXPECT_FALSE(fromRaw<VerificationType>(-1));
    EXPECT_EQ(fromRaw<VerificationType>(7), VerificationType::ACTIVATION_DIALOG_TYPE);

    for (int raw : {1, 2, 4, 7, -1, 9})
        EXPECT_FALSE(fromRaw<ExtResource>(raw)) << raw;
    EXPECT_EQ(fromRaw<ExtResource>(8), ExtResource::tarvex);
    EXPECT_EQ(fromRaw<ExtResource>(0), ExtResource::NONE);

    EXPECT_EQ(fromRaw<OwnerType>(4), OwnerType::OWNER_ACCOUNT);
    EXPECT_EQ(fromRaw<OwnerType>(6), OwnerType::OWNER_INSTRUMENT);
    EXPECT_EQ(fromRaw<OwnerType>(47), OwnerType::OWNER_AUTOBROKER);
    EXPECT_FALSE(fromRaw<OwnerType>(48));
}

// A record that stores the resource, as the server settings do.
struct StoredSetting {
    std::optional<ExtResource> externalResource;
};

StoredSetting readSetting(const nlohmann::json& j) {
    StoredSetting s;
    if (j.contains("externalResource"))
        s.externalResource = j.at("externalResource").get<ExtResource>();
    return s;
}

TEST(LogonEnumsTest, ExtResourceCodesAsItsRawInteger) {
    nlohmann::json j = ExtResource::melisto;
    EXPECT_EQ(j, nlohmann::json(6));
    EXPECT_EQ(j.dump(), "6");

    for (auto value : {ExtResource::NONE, ExtResource::quillon, ExtResource::dravik, ExtResource::melisto,
                       ExtResource::tarvex}) {
        nlohmann::json round = {{"externalResource", value}};
        EXPECT_EQ(readSetting(nlohmann::json::parse(round.dump())).externalResource, value);
    }
    EXPECT_FALSE(readSetting(nlohmann::json::object()).externalResource.has_value());

    // A stored value that names no case, or is no integer, fails the record.
    for (const char* stored : {"4", "-1", "9", "18446744073709551615", "\"6\"", "6.5", "null", "true"}) {
        const auto record = nlohmann::json::parse(std::string("{\"externalResource\":") + stored + "}");
        EXPECT_THROW(readSetting(record), DataCorruptedError) << stored;
    }
}

} // namespace
} // namespace quantelo

#include "protocol/LogonEnums.h"

#include "protocol/EnumCoding.h"
#include "protocol/EnumTable.h"

namespace quantelo {

namespace {

constexpr EnumCase<VerificationType> kVerificationTypeCases[] = {
    {VerificationType::AUTH_TYPE_NONE, "AUTH_TYPE_NONE"},
    {VerificationType::AUTH_TYPE_SMS_ONE_TIME_PASS, "AUTH_TYPE_SMS_ONE_TIME_PASS"},
    {VerificationType::AUTH_TYPE_EMAIL_ONE_TIME_PASS, "AUTH_TYPE_EMAIL_ONE_TIME_PASS"},
    {VerificationType::AUTH_TYPE_FIXED_PASS, "AUTH_TYPE_FIXED_PASS"},
    {VerificationType::AUTH_TYPE_TOKEN, "AUTH_TYPE_TOKEN"},
    {VerificationType::AUTH_TYPE_SMS_PLUS_EMAIL_ONE_TIME_PASS, "AUTH_TYPE_SMS_PLUS_EMAIL_ONE_TIME_PASS"},
    {VerificationType::VERIFICATION_DIALOG_TYPE, "VERIFICATION_DIALOG_TYPE"},
    {VerificationType::ACTIVATION_DIALOG_TYPE, "ACTIVATION_DIALOG_TYPE"},
};

constexpr EnumCase<ExtResource> kExtResourceCases[] = {
    {ExtResource::NONE, "NONE"},       {ExtResource::quillon, "quillon"}, {ExtResource::dravik, "dravik"},
    {ExtResource::melisto, "melisto"}, {ExtResource::tarvex, "tarvex"},
};

constexpr EnumCase<OwnerType> kOwnerTypeCases[] = {
    {OwnerType::OWNER_SETTINGS, "OWNER_SETTINGS"},
    {OwnerType::OWNER_USER_GROUP, "OWNER_USER_GROUP"},
    {OwnerType::OWNER_USER, "OWNER_USER"},
    {OwnerType::OWNER_BRANDING, "OWNER_BRANDING"},
    {OwnerType::OWNER_ACCOUNT, "OWNER_ACCOUNT"},
    {OwnerType::OWNER_INSTRUMENT_GROUP, "OWNER_INSTRUMENT_GROUP"},
    {OwnerType::OWNER_INSTRUMENT, "OWNER_INSTRUMENT"},
    {OwnerType::OWNER_SUBSCRIBE, "OWNER_SUBSCRIBE"},
    {OwnerType::OWNER_INSTRUMENT_PART, "OWNER_INSTRUMENT_PART"},
    {OwnerType::OWNER_SCHEDULER_TASK, "OWNER_SCHEDULER_TASK"},
    {OwnerType::OWNER_COMMISSION_PLAN, "OWNER_COMMISSION_PLAN"},
    {OwnerType::OWNER_EXT_FIELD, "OWNER_EXT_FIELD"},
    {OwnerType::OWNER_ACCOUNT_OPERATION, "OWNER_ACCOUNT_OPERATION"},
    {OwnerType::OWNER_BLACK_LIST, "OWNER_BLACK_LIST"},
    {OwnerType::OWNER_POSITION, "OWNER_POSITION"},
    {OwnerType::OWNER_ORDER, "OWNER_ORDER"},
    {OwnerType::OWNER_SERVER, "OWNER_SERVER"},
    {OwnerType::OWNER_REPORT, "OWNER_REPORT"},
    {OwnerType::OWNER_TRADE, "OWNER_TRADE"},
    {OwnerType::OWNER_ALERT, "OWNER_ALERT"},
    {OwnerType::OWNER_DIALOG, "OWNER_DIALOG"},
    {OwnerType::OWNER_NOTIFICATION, "OWNER_NOTIFICATION"},
    {OwnerType::OWNER_EXT_ORD, "OWNER_EXT_ORD"},
    {OwnerType::OWNER_MAIL_CONFIGURATION, "OWNER_MAIL_CONFIGURATION"},
    {OwnerType::OWNER_MAIL_PATTERN_TYPE, "OWNER_MAIL_PATTERN_TYPE"},
    {OwnerType::OWNER_MAIL_PATTERN_DATA, "OWNER_MAIL_PATTERN_DATA"},
    {OwnerType::OWNER_NEWS, "OWNER_NEWS"},
    {OwnerType::OWNER_PAMM_MASTER, "OWNER_PAMM_MASTER"},
    {OwnerType::OWNER_PAMM_LINK, "OWNER_PAMM_LINK"},
    {OwnerType::OWNER_PAMM_SHARE, "OWNER_PAMM_SHARE"},
    {OwnerType::OWNER_MIRROR_LINK, "OWNER_MIRROR_LINK"},
    {OwnerType::OWNER_DB_SETTINGS, "OWNER_DB_SETTINGS"},
    {OwnerType::OWNER_BROKER_MESSAGE, "OWNER_BROKER_MESSAGE"},
    {OwnerType::OWNER_SMS_CONFIGURATION, "OWNER_SMS_CONFIGURATION"},
    {OwnerType::OWNER_SMS_PATTERN_TYPE, "OWNER_SMS_PATTERN_TYPE"},
    {OwnerType::OWNER_SMS_PATTERN_DATA, "OWNER_SMS_PATTERN_DATA"},
    {OwnerType::OWNER_ACCOUNT_OPERATION_REQUEST, "OWNER_ACCOUNT_OPERATION_REQUEST"},
    {OwnerType::OWNER_EXTERNAL_FEED, "OWNER_EXTERNAL_FEED"},
    {OwnerType::OWNER_ACCOUNT_OPERATION_TYPE, "OWNER_ACCOUNT_OPERATION_TYPE"},
    {OwnerType::OWNER_ORDER_STATE, "OWNER_ORDER_STATE"},
    {OwnerType::OWNER_INVESTOR, "OWNER_INVESTOR"},
    {OwnerType::OWNER_TRADING_SESSION, "OWNER_TRADING_SESSION"},
    {OwnerType::OWNER_CROSS_RATE, "OWNER_CROSS_RATE"},
    {OwnerType::OWNER_HOLIDAY, "OWNER_HOLIDAY"},
    {OwnerType::OWNER_INSTRUMENT_CONTRACT, "OWNER_INSTRUMENT_CONTRACT"},
    {OwnerType::OWNER_SWAP_PLAN, "OWNER_SWAP_PLAN"},
    {OwnerType::OWNER_SPREAD_PLAN, "OWNER_SPREAD_PLAN"},
    {OwnerType::OWNER_AUTOBROKER, "OWNER_AUTOBROKER"},
};

constexpr EnumCase<RuleIndex> kRuleIndexCases[] = {
    {RuleIndex::name, "name"},
    {RuleIndex::value, "value"},
};

} // namespace

QUANTELO_DEFINE_PROTOCOL_ENUM(VerificationType, kVerificationTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(ExtResource, kExtResourceCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(OwnerType, kOwnerTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(RuleIndex, kRuleIndexCases)

void to_json(nlohmann::json& out, ExtResource value) { encodeRawValue(out, value); }

void from_json(const nlohmann::json& in, ExtResource& value) {
    value = decodeRawValue<ExtResource>(in, "ExtResource");
}

} // namespace quantelo

#pragma once

// The enumerations of logon and rule messages: verification kinds, outside authentication resources, rule
// owners and rule parts.

#include "protocol/EnumForm.h"

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

namespace quantelo {

// The kind of additional verification or dialog that the server asks for.
enum class VerificationType : std::int8_t {
    AUTH_TYPE_NONE = 0,
    AUTH_TYPE_SMS_ONE_TIME_PASS = 1,
    AUTH_TYPE_EMAIL_ONE_TIME_PASS = 2,
    AUTH_TYPE_FIXED_PASS = 3,
    AUTH_TYPE_TOKEN = 4,
    AUTH_TYPE_SMS_PLUS_EMAIL_ONE_TIME_PASS = 5,
    VERIFICATION_DIALOG_TYPE = 6,
    ACTIVATION_DIALOG_TYPE = 7,
};
QUANTELO_PROTOCOL_ENUM(VerificationType)

// An outside resource through which a user authenticates.
enum class ExtResource : std::int64_t {
    NONE = 0,
    quillon = 3,
    dravik = 5,
    melisto = 6,
    tarvex = 8,
};
QUANTELO_PROTOCOL_ENUM(ExtResource)

// Coded as its raw integer inside encoded records (the server settings). Reading
// a value that names no case throws DataCorruptedError (protocol/EnumCoding.h).
void to_json(nlohmann::json& out, ExtResource value);
void from_json(const nlohmann::json& in, ExtResource& value);

// The kind of object that a rule record belongs to (raw value = position).
enum class OwnerType : std::int64_t {
    OWNER_SETTINGS = 0,
    OWNER_USER_GROUP = 1,
    OWNER_USER = 2,
    OWNER_BRANDING = 3,
    OWNER_ACCOUNT = 4,
    OWNER_INSTRUMENT_GROUP = 5,
    OWNER_INSTRUMENT = 6,
    OWNER_SUBSCRIBE = 7,
    OWNER_INSTRUMENT_PART = 8,
    OWNER_SCHEDULER_TASK = 9,
    OWNER_COMMISSION_PLAN = 10,
    OWNER_EXT_FIELD = 11,
    OWNER_ACCOUNT_OPERATION = 12,
    OWNER_BLACK_LIST = 13,
    OWNER_POSITION = 14,
    OWNER_ORDER = 15,
    OWNER_SERVER = 16,
    OWNER_REPORT = 17,
    OWNER_TRADE = 18,
    OWNER_ALERT = 19,
    OWNER_DIALOG = 20,
    OWNER_NOTIFICATION = 21,
    OWNER_EXT_ORD = 22,
    OWNER_MAIL_CONFIGURATION = 23,
    OWNER_MAIL_PATTERN_TYPE = 24,
    OWNER_MAIL_PATTERN_DATA = 25,
    OWNER_NEWS = 26,
    OWNER_PAMM_MASTER = 27,
    OWNER_PAMM_LINK = 28,
    OWNER_PAMM_SHARE = 29,
    OWNER_MIRROR_LINK = 30,
    OWNER_DB_SETTINGS = 31,
    OWNER_BROKER_MESSAGE = 32,
    OWNER_SMS_CONFIGURATION = 33,
    OWNER_SMS_PATTERN_TYPE = 34,
    OWNER_SMS_PATTERN_DATA = 35,
    OWNER_ACCOUNT_OPERATION_REQUEST = 36,
    OWNER_EXTERNAL_FEED = 37,
    OWNER_ACCOUNT_OPERATION_TYPE = 38,
    OWNER_ORDER_STATE = 39,
    OWNER_INVESTOR = 40,
    OWNER_TRADING_SESSION = 41,
    OWNER_CROSS_RATE = 42,
    OWNER_HOLIDAY = 43,
    OWNER_INSTRUMENT_CONTRACT = 44,
    OWNER_SWAP_PLAN = 45,
    OWNER_SPREAD_PLAN = 46,
    OWNER_AUTOBROKER = 47,
};
QUANTELO_PROTOCOL_ENUM(OwnerType)

// The two parts of a rule record.
enum class RuleIndex : std::int64_t {
    name = 0,
    value = 1,
};
QUANTELO_PROTOCOL_ENUM(RuleIndex)

} // namespace quantelo

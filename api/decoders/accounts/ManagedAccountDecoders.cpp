/*
 * Decodes the two managed-account messages, each a few header fields followed by a list with one
 * entry per nested group element: sub-accounts for a MAM group, investors for a PAMM account.
 * Every field read has a fallback, so a missing value shows up as its default and not as absent.
 */
#include "decoders/accounts/ManagedAccountDecoders.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "decoders/framework/DecoderSupport.h"

namespace quantelo {

using namespace decoding;

namespace {

// The management fee type stays a number, so a value unknown to the terminal is passed on
// unchanged, and a missing one reads as 0.
MamSubAccountGroup decodeSubAccount(const FieldOwner& element) {
    MamSubAccountGroup subAccount;
    subAccount.managementFeeType = readOr<std::int8_t>(element, FieldID::mamAccountManagementFeeType, 0);
    subAccount.accountID = readOr<std::int32_t>(element, FieldID::accountId, 0);
    subAccount.managementFee = readOr<double>(element, FieldID::mamAccountManagementFee, 0.0);
    subAccount.performanceFee = readOr<double>(element, FieldID::mamAccountPerformanceFee, 0.0);
    return subAccount;
}

} // namespace

std::shared_ptr<MamGroupMessage> MamGroupMessageDecoder::decode(const Message& message) {
    auto group = std::make_shared<MamGroupMessage>();
    group->assetID = readOr<std::int32_t>(message, FieldID::assetId, 0);
    group->isActivateFee = readOr<bool>(message, FieldID::activateMamFee, false);
    group->mamGroupID = readOr<std::int64_t>(message, FieldID::id, 0);
    group->counterAccountID = readOr<std::int32_t>(message, FieldID::counterAccountId, 0);
    group->userID = readOr<std::int32_t>(message, FieldID::userId, 0);
    // `decodeGroups` gives an empty list when the message has no sub-account groups, so callers
    // can loop over it without a presence check.
    group->mamSubgroups = decodeGroups(message, GroupType::MAMSubaccountGroup, decodeSubAccount);
    return group;
}

std::shared_ptr<PammAccountStatusMessage> PammAccountStatusMessageDecoder::decode(const Message& message) {
    auto status = std::make_shared<PammAccountStatusMessage>();
    status->accountID = readOr<std::int32_t>(message, FieldID::accountId, 0);
    status->currency = readOr<std::string>(message, FieldID::currency, {});
    status->mode =
        readEnum<PammStatusMode, std::int8_t>(message, FieldID::type).value_or(PammStatusMode::initial);
    status->investors = decodeGroups(message, GroupType::pammInvestor, PammInvestorGroupDecoder::decode);
    return status;
}

// The investor is identified by the element's `accountId`, and several members come from
// general-purpose fields: `joinPrice` from `openPrice`, `exitAmount` from `filledAmount`.
PammInvestorGroup PammInvestorGroupDecoder::decode(const FieldOwner& element) {
    PammInvestorGroup investor;
    investor.investorID = readOr<std::int32_t>(element, FieldID::accountId, 0);
    investor.investorName = readOr<std::string>(element, FieldID::name, {});
    investor.email = readOr<std::string>(element, FieldID::email, {});
    investor.joinDate = readOr<std::int64_t>(element, FieldID::date, -1);
    // With -1 as the fallback, an investor without a close time can be told from one whose time
    // was sent as 0; test for -1 before treating either date as a time.
    investor.exitDate = readOr<std::int64_t>(element, FieldID::closeTime, -1);
    investor.shareCount = readOr<std::int64_t>(element, FieldID::numberOfShares, 0);
    investor.joinPrice = readOr<double>(element, FieldID::openPrice, 0.0);
    investor.joinAmount = readOr<double>(element, FieldID::amount, 0.0);
    investor.exitAmount = readOr<double>(element, FieldID::filledAmount, 0.0);
    investor.reinvestCycles = readOr<std::int32_t>(element, FieldID::reinvestCycles, 0);
    investor.reinvestProfit = readOr<bool>(element, FieldID::reinvestProfit, false);
    return investor;
}

} // namespace quantelo

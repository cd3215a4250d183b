/*
 * Builds one AccountMessage from an account state message: the scalar fields are copied first,
 * then the nested groups go to the asset and statistic decoders, which read one group element per
 * call. Nearly all scalars use `read`, so a value the server did not send stays absent and can be
 * told from a sent 0. Nothing is kept between calls; each message fills a newly made object.
 */
#include "decoders/accounts/AccountMessageDecoder.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "decoders/accounts/AccountOperationDecoders.h"
#include "decoders/accounts/AssetAccountDecoders.h"
#include "decoders/framework/DecoderSupport.h"
#include "decoders/framework/OptionalGroupLists.h"

#include <string_view>

namespace quantelo {

using namespace decoding;

namespace {

// The comma-separated names, empty pieces dropped, blanks kept.
std::vector<std::string> splitNames(std::string_view text) {
    // For "A,,B" the first pass keeps "A" and leaves ",B", the second finds an empty piece and
    // drops it, and the third finds no comma and keeps "B". Names are not trimmed, so "A, B" gives
    // "A" and " B".
    std::vector<std::string> names;
    while (!text.empty()) {
        const auto comma = text.find(',');
        const auto piece = text.substr(0, comma);
        if (!piece.empty())
            names.emplace_back(piece);
        // The last piece has no comma after it. Without this exit `npos + 1` would wrap to 0,
        // remove nothing and repeat the same piece forever.
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return names;
}

void readExtendedAccountFields(const FieldOwner& owner,
                               std::map<AccountExternalFieldType, std::string>& fields) {
    // Without a key-value group the map is left as it was; with one, its old content is replaced,
    // even if no key in the group is known.
    const auto* groups = owner.groupsForType(GroupType::keyValueBean);
    if (!groups)
        return;
    fields.clear();
    for (const auto& element : *groups) {
        // The pointer is null when the element has no key, so it is checked before it is
        // dereferenced.
        const std::string* key = element->getIf<std::string>(FieldID::key);
        const auto type =
            fromRaw<AccountExternalFieldType>(key ? std::string_view(*key) : std::string_view());
        if (!type)
            continue;
        // A known key without a value is stored with empty text, which also overwrites an earlier
        // element of the same key.
        fields.insert_or_assign(*type, readOr<std::string>(*element, FieldID::value, {}));
    }
}

} // namespace

std::shared_ptr<AccountMessage> AccountMessageDecoder::decode(const Message& message) {
    auto account = std::make_shared<AccountMessage>();
    // The account id is the one plain number here with a fallback: a message without it gives
    // account 0, not an absent id.
    account->accountId = readOr<std::int32_t>(message, FieldID::accountId, 0);
    account->name = read<std::string>(message, FieldID::name);
    account->aliasName = read<std::string>(message, FieldID::alias);
    account->tradingLevel = read<double>(message, FieldID::tradingLevel);
    account->warningLevel = read<double>(message, FieldID::warningLevel);
    account->stopOutLevel = read<double>(message, FieldID::stopOutLevel);
    account->commissionPlanId = read<std::int32_t>(message, FieldID::commissionPlanId);
    account->spreadPlanId = read<std::int32_t>(message, FieldID::spreadPlanId);
    account->accountState = read<std::int8_t>(message, FieldID::accountState);
    // The raw number is kept beside the converted state, so a number that matches no AccountState
    // is still readable in `accountState`. The check keeps an absent number from being
    // dereferenced.
    if (account->accountState)
        account->state = fromRaw<AccountState>(*account->accountState);
    account->leverage = read<double>(message, FieldID::leverage);
    account->userId = read<std::int32_t>(message, FieldID::userId);
    account->groupId = read<std::int32_t>(message, FieldID::groupId);
    account->userLogin = read<std::string>(message, FieldID::login);
    account->crossRatesPlanID = read<std::int64_t>(message, FieldID::crossPlanID);
    account->accountVisibilityFlag = read<std::int32_t>(message, FieldID::accountVisibilityFlag);
    account->email = read<std::string>(message, FieldID::email);
    account->firstName = read<std::string>(message, FieldID::firstName);
    account->lastName = read<std::string>(message, FieldID::lastName);
    account->phone = read<std::string>(message, FieldID::phone);
    account->riskPlanID = read<std::int64_t>(message, FieldID::riskPlanID);
    account->dailyLossLimit = read<double>(message, FieldID::dailyLossLimit);
    account->weeklyLossLimit = read<double>(message, FieldID::maxWeeklyLossLimit);
    account->maxPositions = read<std::int32_t>(message, FieldID::maxPositions);
    account->maxPendingOrders = read<std::int32_t>(message, FieldID::maxPendingOrders);
    account->maxOrderCapital = read<double>(message, FieldID::maxOrderCapital);
    account->interestPlanId = read<std::int64_t>(message, FieldID::interestsOnBalancePlanID);
    account->totalMaxPositionQty = read<double>(message, FieldID::totalMaxPositionQty);
    account->maxUnrealizedLossLimit = read<double>(message, FieldID::maxUnrealizedLossLimit);
    account->tradeRouteNames = read<std::vector<std::string>>(message, FieldID::tradeRouteList);
    account->waivedMargin = read<double>(message, FieldID::waivedMargin);
    account->custodialPlanID = read<std::int64_t>(message, FieldID::custodialPlanID);
    account->dayTraderPattern = read<bool>(message, FieldID::dayTraderPattern);
    account->dayTraderPatternProtection = read<bool>(message, FieldID::dayTraderPatternProtection);
    account->availableDayTrades = read<std::int32_t>(message, FieldID::availableDayTrades);
    account->maxRelativeDrawdownLevel = read<double>(message, FieldID::calculatedDrawdown);
    account->lossLimitPerTrade = read<double>(message, FieldID::lossLimitPerTrade);
    account->fundingRateMarkupPlanID = read<std::int64_t>(message, FieldID::fundingRateMarkupPlanID);
    // The same `type` byte is read again below for `instrumentType`, so a change to how it is read
    // here has to be weighed against that field too.
    readEnumIfPresent<AccountMode, std::int8_t>(message, FieldID::type, account->mode);
    readEnumIfPresent<AccountType, std::int8_t>(message, FieldID::accountType, account->accountType);
    readEnumIfPresent<AccountTradingStatus, std::int8_t>(message, FieldID::accountTradeStatus,
                                                         account->tradingStatus);
    account->maxTrailingDrawdown = read<double>(message, FieldID::maxTrailingDrawdown);
    account->maxOrderAmount = read<std::int32_t>(message, FieldID::maxOrderAmount);
    account->maxOrdersPerDay = read<std::int32_t>(message, FieldID::maxOrdersPerDay);
    readEnumIfPresent<StopTradingReason, std::int8_t>(message, FieldID::stopTradingReason,
                                                      account->stopTradingReason);
    // This list arrives as one text and has to be split, unlike `tradeRouteNames`, which is read
    // as a list. An absent field skips the assignment; an empty text assigns an empty list.
    if (const std::string* names = message.getIf<std::string>(FieldID::assetSharesNames))
        account->assetSharesNames = splitNames(*names);
    account->instrumentType =
        readEnum<KXInstrumentType, std::int8_t>(message, FieldID::type).value_or(KXInstrumentType::unknown);

    // The lambda picks the one-argument overload, which stamps the balance with the local clock.
    // `AssetBalanceGroupDecoder::decode` is overloaded, so its bare name would not say which one
    // to call.
    account->assetBalances = decodeGroupsIfAny(message, GroupType::assetBalance, [](const FieldOwner& e) {
        return AssetBalanceGroupDecoder::decode(e);
    });
    account->assetAccounts =
        decodeGroupsIfAny(message, GroupType::assetAccount, AssetAccountGroupDecoder::decode);
    account->statistics =
        decodeGroupsIfAny(message, GroupType::statisticGroup, StatisticGroupDecoder::decode);
    readExtendedAccountFields(message, account->extendedFields);
    return account;
}

// The type and the projected balance stay absent when not sent. The totals use `decodeGroups`, so
// without operation groups the list is empty, whereas the account's own lists above are left
// absent in that case.
StatisticGroup StatisticGroupDecoder::decode(const FieldOwner& element) {
    StatisticGroup statistic;
    statistic.type = read<std::int8_t>(element, FieldID::type);
    statistic.beginProjectedBalance = read<double>(element, FieldID::beginProjectedBalance);
    statistic.accountOperations = decodeGroups(element, GroupType::accountOperationStatisticGroup,
                                               AccountOperationStatisticGroupDecoder::decode);
    return statistic;
}

} // namespace quantelo

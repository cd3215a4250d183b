/*
 * Decodes the account messages that report single events (an operation, a margin call, a
 * close-account answer, a risk warning) and the per-type totals nested in account statistics. The
 * message decoders give a fallback to every field, so their results have no absent values and a
 * missing number looks like a sent default. The totals decoder instead keeps missing values
 * absent.
 */
#include "decoders/accounts/AccountOperationDecoders.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "decoders/framework/DecoderSupport.h"

#include <string_view>

namespace quantelo {

using namespace decoding;

namespace {

// The trailing space is part of the match: a text with the colon but no space after it keeps its
// prefix.
constexpr std::string_view kRiskWarningPrefix = "Risk rule warning: ";

// `text` without any occurrence of `part`, in one pass from the start.
std::string removingAll(const std::string& text, std::string_view part) {
    // `part` must not be empty, or `find` would match at `from` each time and the loop would never
    // advance. Removed text is not scanned again: taking "ab" out of "aabb" copies "a", skips to
    // index 3, copies "b" and returns "ab".
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, from)) {
        out.append(text, from, at - from);
        from = at + part.size();
    }
    // Copies what follows the last match, or the whole text if there was none. After a match at
    // the very end `from` equals the size, which `append` accepts and adds nothing.
    out.append(text, from);
    return out;
}

} // namespace

std::shared_ptr<AccountOperationMessage> AccountOperationMessageDecoder::decode(const Message& message) {
    auto operation = std::make_shared<AccountOperationMessage>();
    operation->id = readOr<std::int64_t>(message, FieldID::accauntOperationId, 0);
    operation->accountID = readOr<std::int32_t>(message, FieldID::accountId, 0);
    operation->createdDate = readOr<std::int64_t>(message, FieldID::createdAt, -1);
    operation->amount = readOr<double>(message, FieldID::amount, 0.0);
    operation->comment = readOr<std::string>(message, FieldID::comment, {});
    operation->balance = readOr<double>(message, FieldID::balance, 0.0);
    operation->settlementDate = readOr<std::int64_t>(message, FieldID::settlementDate, -1);
    operation->currency = readOr<std::string>(message, FieldID::currency, {});
    operation->operationType = readOr<std::int8_t>(message, FieldID::operationType, 0);
    // This has to follow the 8-bit read, since it overwrites it. With 5 in the 8-bit field, a
    // 16-bit 300 gives 300, while a 16-bit 0 or -1 leaves 5.
    if (const auto code = read<std::int16_t>(message, FieldID::operationType2); code && *code > 0)
        operation->operationType = *code;
    operation->tradableID = readOr<std::int64_t>(message, FieldID::tradableInstrumentId, -1);
    operation->instrumentName = readOr<std::string>(message, FieldID::instrumentName, {});
    operation->quantity = readOr<double>(message, FieldID::totalQuantity, 0.0);
    operation->openPrice = readOr<double>(message, FieldID::openPrice, 0.0);
    operation->closePrice = readOr<double>(message, FieldID::price, 0.0);
    operation->isBuy = readOr<bool>(message, FieldID::isBuy, false);
    operation->productType =
        readEnum<ProductType, std::int8_t>(message, FieldID::productType).value_or(ProductType::general);
    operation->isRemoved = readOr<bool>(message, FieldID::isRemoved, false);
    return operation;
}

// A message without the flag reads as `isMarginCall` false, and a missing stop-out type as 0.
std::shared_ptr<MarginCallMessage> MarginCallMessageDecoder::decode(const Message& message) {
    auto call = std::make_shared<MarginCallMessage>();
    call->accountID = readOr<std::int32_t>(message, FieldID::accountId, 0);
    call->balance = readOr<double>(message, FieldID::balance, 0.0);
    call->usedMargin = readOr<double>(message, FieldID::usedMargin, 0.0);
    call->assetID = readOr<std::int32_t>(message, FieldID::assetId, 0);
    call->isMarginCall = readOr<bool>(message, FieldID::isMarginCall, false);
    call->stopOutType = readOr<std::int32_t>(message, FieldID::stopoutType, 0);
    return call;
}

std::shared_ptr<CloseAccountResponseMessage>
CloseAccountResponseMessageDecoder::decode(const Message& message) {
    auto response = std::make_shared<CloseAccountResponseMessage>();
    response->userID = readOr<std::int32_t>(message, FieldID::userId, 0);
    response->closeAccountRequestID = readOr<std::int32_t>(message, FieldID::closeAccountRequestID, 0);
    response->status = readOr<std::int32_t>(message, FieldID::status, 0);
    return response;
}

std::shared_ptr<RiskWarnMessage> RiskWarnMessageDecoder::decode(const Message& message) {
    auto warning = std::make_shared<RiskWarnMessage>();
    warning->text = removingAll(readOr<std::string>(message, FieldID::text, {}), kRiskWarningPrefix);
    warning->accountId = readOr<std::int32_t>(message, FieldID::accountId, 0);
    warning->type = readOr<std::int8_t>(message, FieldID::type, 0);
    return warning;
}

// The 16-bit code is kept as sent, including 0 and negative values, which the operation decoder
// above would pass over in favour of the 8-bit code.
AccountOperationStatisticGroup AccountOperationStatisticGroupDecoder::decode(const FieldOwner& element) {
    AccountOperationStatisticGroup total;
    total.operationType = read<std::int16_t>(element, FieldID::operationType2);
    total.amount = read<double>(element, FieldID::amount);
    return total;
}

} // namespace quantelo

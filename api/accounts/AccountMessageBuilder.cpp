/*
 * Packs one account operation into a request message: the type is reduced to a byte, the decimal
 * amount to a double, and the filled message goes back to the caller.
 */
#include "accounts/AccountMessageBuilder.h"

#include "accounts/EAccountOperationType.h"
#include "codec/requests/MessageBuilderSupport.h"
#include "foundation/numbers/Decimal.h"

namespace quantelo {

using namespace messagebuilder;

namespace {

// The cast keeps only what fits a signed byte, so enum values must stay within -128 to 127, and no
// known type may use -1.
std::int8_t accountOperationByte(EAccountOperationType type) {
    return type == EAccountOperationType::Unknown ? -1 : static_cast<std::int8_t>(type);
}

} // namespace

std::shared_ptr<Message> AccountMessageBuilder::accountOperation(EAccountOperationType type,
                                                                 std::int32_t accountID, std::int32_t assetID,
                                                                 const Decimal& amount,
                                                                 const std::string& comment) const {
    auto message = makeRequest(MessageID::accountOperation);
    setInt8(*message, FieldID::operationType, accountOperationByte(type));
    setInt32(*message, FieldID::accountId, accountID);
    setInt32(*message, FieldID::assetId, assetID);
    // The message field is a double, so the Decimal is converted here, at the last step before the
    // wire.
    setDouble(*message, FieldID::amount, wireDouble(amount));
    setString(*message, FieldID::comment, comment);
    return message;
}

} // namespace quantelo

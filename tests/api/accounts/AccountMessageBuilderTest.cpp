/*
 * Checks the account-operation message that AccountMessageBuilder builds: which fields it holds,
 * their values and integer types, and that it passes the shared round-trip check. The same call is
 * repeated for several operation types, so between cases the operationType byte is what changes.
 */
#include "api/codec/MessageBuilderTestHelpers.h"

#include "accounts/AccountMessageBuilder.h"
#include "accounts/EAccountOperationType.h"
#include "foundation/numbers/Decimal.h"

#include <utility>

namespace quantelo {
namespace {

using namespace buildertest;

TEST(AccountMessageBuilderTest, AccountOperations) {
    const AccountMessageBuilder builder;
    // Unknown is sent as -1, so the byte has to be signed.
    const std::pair<EAccountOperationType, int8_t> cases[] = {{EAccountOperationType::Unknown, -1},
                                                              {EAccountOperationType::Trading, 1},
                                                              {EAccountOperationType::Deposit, 4},
                                                              {EAccountOperationType::Funding, 9}};
    for (const auto& [type, byte] : cases) {
        auto message = builder.accountOperation(type, 31, 840, Decimal::fromString("100.25"), "top up");
        // The amount goes in as a Decimal and is expected as a double; 100.25 has an exact binary
        // form.
        expectFields(*message, {{FieldID::messageType, int16_t{76}},
                                {FieldID::operationType, byte},
                                {FieldID::accountId, int32_t{31}},
                                {FieldID::assetId, int32_t{840}},
                                {FieldID::amount, 100.25},
                                {FieldID::comment, std::string("top up")}});
        expectRoundTrip(*message);
    }
}

} // namespace
} // namespace quantelo

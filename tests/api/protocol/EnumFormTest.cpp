#include "protocol/AccountEnums.h"
#include "protocol/EnumTable.h"
#include "protocol/KXEBusinessReject.h"
#include "protocol/OrderEnums.h"

#include "EnumTestSupport.h"

#include <cstdint>
#include <unordered_map>

namespace quantelo {
namespace {

TEST(EnumFormTest, ConversionAcceptsAnyIntegerWidthWithoutWrapping) {
    // -1 reaches the same case from every signed width.
    EXPECT_EQ(fromRaw<AccountOperationType>(std::int8_t{-1}), AccountOperationType::ACC_OP_NULL);
    EXPECT_EQ(fromRaw<AccountOperationType>(std::int16_t{-1}), AccountOperationType::ACC_OP_NULL);
    EXPECT_EQ(fromRaw<AccountOperationType>(std::int64_t{-1}), AccountOperationType::ACC_OP_NULL);
    // An unsigned value is taken as it is, never as a negative number.
    EXPECT_FALSE(fromRaw<AccountOperationType>(std::uint16_t{0xFFFF}));
    EXPECT_FALSE(fromRaw<AccountOperationType>(std::uint64_t{0xFFFF'FFFF'FFFF'FFFFull}));
    // A value beyond the Int16 raw type that would wrap onto a case gives nothing.
    EXPECT_FALSE(fromRaw<AccountOperationType>(65536 + 1));
    EXPECT_EQ(fromRaw<AccountOperationType>(std::uint8_t{107}), AccountOperationType::ACC_OP_FUNDING_MARKUP);
}

TEST(EnumFormTest, CaseNamesAndValuesThatAreNoCase) {
    EXPECT_EQ(caseName(OrderType::stopLimitInsteadStop), "stopLimitInsteadStop");
    EXPECT_EQ(caseName(OrderStatus::new_), "new"); // the protocol's name, not the C++ spelling
    EXPECT_EQ(caseName(KXEBusinessReject::WRING_MESSAGE_FORMAT), "WRING_MESSAGE_FORMAT");
    // A value forced out of range has no name (and no text raw value).
    EXPECT_EQ(caseName(static_cast<OrderType>(7)), "");
    EXPECT_EQ(caseName(static_cast<KXEBusinessReject>(-5)), "");
    EXPECT_EQ(rawValue(static_cast<AccountExternalFieldType>(9)), "");
    EXPECT_EQ(caseName(static_cast<AccountRiskType>(2)), "");
}

TEST(EnumFormTest, EqualityAndHashingGoByValue) {
    std::unordered_map<StopTradingReason, int> counts;
    counts[*fromRaw<StopTradingReason>(11)] += 1;
    counts[StopTradingReason::stopTradingRelativeDrawdownLevel] += 1;
    counts[StopTradingReason::unknown] += 1;
    EXPECT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[StopTradingReason::stopTradingRelativeDrawdownLevel], 2);

    std::unordered_map<AccountRiskType, int> risk{{AccountRiskType::percentage, 1},
                                                  {AccountRiskType::realValue, 2}};
    EXPECT_EQ(risk.at(AccountRiskType::realValue), 2);
}

TEST(EnumFormTest, TextComparisonFoldsLetterCase) {
    using enum_table::equalsIgnoringCase;
    const struct {
        std::string_view a, b;
        bool equal;
    } table[] = {
        {"ca_url", "CA_URL", true},
        {"ca_url", "ca_url", true},
        {"", "", true},
        {"ca_url", "", false},
        {"ca_url", "ca_ur", false},
        {"a1_b", "A1_B", true},
        {"a@", "A`", false}, // neighbours of the letter ranges are not letters
        {"[", "{", false},
        {"straße", "STRASSE", true},
        {"Ärger", "äRGER", true},
        {"ca_url", "ca_\xC3\xBArl", false},
        {"ca_url", "ca_url\xFF", false},
    };
    for (const auto& row : table)
        EXPECT_EQ(equalsIgnoringCase(row.a, row.b), row.equal) << row.a << " / " << row.b;
}

} // namespace
} // namespace quantelo

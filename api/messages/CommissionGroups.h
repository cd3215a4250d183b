#pragma once

// The entries of the plans that price an account's trading: commission plans,
// cross-rate markups, cross rates, custodial fees, funding-rate markups,
// interest on balance and spreads, and the commissions of a margin check.
// Each record is created with these defaults, then filled by its group decoder.

#include "messages/IMessage.h"
#include "protocol/AccountEnums.h"
#include "protocol/AssetEnums.h"
#include "protocol/EnumForm.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

// One value tier of a commission.
struct CommissionValueGroup {
    OperationType operationType = OperationType::null;
    std::int64_t fromAmount = 0;
    std::int64_t toAmount = 0;
    // NaN when not set.
    double minValue = std::numeric_limits<double>::quiet_NaN();
    // NaN when not set.
    double maxValue = std::numeric_limits<double>::quiet_NaN();
    double minTradeValue = 0.0;
    double finalValue = 0.0;
    // An amount or a percentage, by the commission's payment type.
    double value = 0.0;
};

// One commission of a commission level.
struct CommissionGroup {
    KXCommissionType type = KXCommissionType::perLot;
    CommissionPaymentType paymentType = CommissionPaymentType::absolute;
    std::int64_t counterAccountID = 0;
    bool isActivateIb = false;
    std::string applyOperationType;
    std::int64_t assetID = 0;
    std::vector<CommissionValueGroup> values;
};

// The commissions of one level of a commission plan: an instrument type (or
// one instrument of it) for one kind of account operation.
struct CommissionLevelGroup {
    std::int64_t instrumentTypeId = -1;
    // Absent: the level covers the whole instrument type.
    std::optional<std::int32_t> instrumentId;
    AccountOperationType type = AccountOperationType::ACC_OP_NULL;
    std::int64_t assetID = 0;
    std::vector<CommissionGroup> commissionGroups;
    std::string specifiedCurrency;
    std::optional<std::string> shortDescription;
};

// One commission that an order would cost, from the reply to a margin check.
struct CommissionResponseGroup {
    std::optional<KXCommissionType> commissionType;
    std::optional<double> amount;
    // The asset the amount is in.
    std::optional<std::int32_t> assetID;
};

// The markup of one currency pair.
struct CrossPlanEntryGroup {
    std::string exp1;
    std::string exp2;
    double markup = 0.0;
};

// The cross-rate markups of one instrument type.
struct MarkupEntryGroup {
    MarkupFormulaType markupFormulaType = MarkupFormulaType::onOpenOnClose;
    std::int64_t instrumentTypeID = 0;
    std::vector<CrossPlanEntryGroup> crossPlans;
};

// One cross rate between two assets.
struct CrossRateGroup {
    double price = 0.0;
    std::int64_t assetID1 = 0;
    std::int64_t assetID2 = 0;
};

// The unit of a custodial fee. Every raw value but 0 reads as `none`.
enum class CustodialMeasureType : std::int32_t {
    none = -1,
    basicPoint = 0,
};
QUANTELO_PROTOCOL_ENUM(CustodialMeasureType)

// "bp" for basicPoint; empty for none.
std::string_view unitSuffix(CustodialMeasureType type) noexcept;

// One custodial fee rule.
struct CustodialGroup {
    std::optional<std::int32_t> instrumentTypeId;
    std::optional<std::int32_t> instrumentId;
    double fee = 0.0;
    CustodialMeasureType measureType = CustodialMeasureType::none;
};

// One entry of a funding-rate markup plan; a message record of its own.
class FundingRateMarkupEntryGroup : public IMessage {
public:
    std::optional<std::int32_t> instrumentTypeID;
    std::optional<std::int32_t> instrumentID;
    // 0 a fixed percentage, 1 a percentage of the funding rate; -1 not set.
    std::int32_t markupType = -1;
    // -1.0 when not set.
    double markupValue = -1.0;
};

// The interest rate on the balance in one asset.
struct InterestsOnBalancePlanGroup {
    std::int64_t assetID = 0;
    double interest = 0.0;
};

// One level of a spread plan.
struct SpreadLevelGroup {
    std::int64_t spreadLevelId = 0;
    std::int64_t instrumentTypeId = 0;
    std::optional<std::int32_t> instrumentId;
    double spread = 0.0;
    double bidShift = 0.0;
    double askShift = 0.0;
    SpreadMode spreadMode = SpreadMode::notFixed;
    SpreadMeasure spreadMeasure = SpreadMeasure::pips;
};

} // namespace quantelo

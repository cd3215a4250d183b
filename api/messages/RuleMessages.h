#pragma once

// One rule of the user's rule set, and the reply to a margin check of an order.

#include "messages/IMessage.h"
#include "messages/MarginGroups.h"
#include "protocol/LogonEnums.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quantelo {

// One rule: a name of the rule set ("FUNCTION_TRADING", "VISIBILITY_ROUTE", …),
// its value as text and the object it belongs to. The rule savers of the
// accounts model read the value through the parsing methods below; list rules
// separate their items with "|".
class RuleMessage : public IMessage {
public:
    OwnerType ownerType = OwnerType::OWNER_ACCOUNT;
    std::string name;
    std::string value;
    std::int64_t ownerId = 0;

    // True exactly when the value is the text "1".
    bool boolValue() const;
    // The value cut at every "|", empty pieces kept (an empty value is one
    // empty piece).
    std::vector<std::string> stringValues() const;
    // The pieces that are whole base-10 integers (an optional sign, then
    // digits only) within 64 signed bits, in order; the others are skipped.
    std::vector<std::int64_t> integerValues() const;
    // The pieces that the C library reads whole as a double in the C locale
    // (decimal or hexadecimal, exponent, infinity and not-a-number words), in
    // order; empty pieces and pieces starting with white space are skipped.
    std::vector<double> doubleValues() const;
    // "ruleName: NAME, value:VALUE, ownerType:CASE, ownerID:ID".
    std::string ruleDescription() const;
};

// The margins, swaps and commissions an order would cost, one group per side
// of the order, in the order received.
class CheckMarginResponse : public IMessage {
public:
    std::vector<MarginGroup> marginGroups;
};

} // namespace quantelo

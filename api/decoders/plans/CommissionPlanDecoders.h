#pragma once

// The commission, cross-rate markup and custodial plans, with the entries they
// are made of.

#include "messages/PlanMessages.h"

#include <memory>

namespace quantelo {

class FieldOwner;
class Message;

// The plan id is 0 and the counter account -1 when not sent. A level sent
// with instrument id -1 covers its whole instrument type, as one without an
// instrument id does. A withdrawal charge kind that names no case (a negative
// byte included) stays absent.
class CommissionPlanMessageDecoder {
public:
    static std::shared_ptr<CommissionPlanMessage> decode(const Message& message);
};

// One level; its instrument type is 0 when not sent, and an operation type
// that names no case is ACC_OP_NULL.
class CommissionLevelGroupDecoder {
public:
    static CommissionLevelGroup decode(const FieldOwner& element);
};

// One commission: perLot when no type is sent, absolute when no payment type
// is sent, null for a number that names no case. Its asset stays 0.
class CommissionGroupDecoder {
public:
    static CommissionGroup decode(const FieldOwner& element);
};

// One tier: the minimum and maximum are NaN when not sent.
class CommissionValueGroupDecoder {
public:
    static CommissionValueGroup decode(const FieldOwner& element);
};

class CrossRatePlanMessageDecoder {
public:
    static std::shared_ptr<CrossRatePlanMessage> decode(const Message& message);
};

// The markups of one instrument type; a formula that is not sent or names no
// case is none.
class MarkupEntryGroupDecoder {
public:
    static MarkupEntryGroup decode(const FieldOwner& element);
};

// The plan id is 0 when not sent; a fee's unit is basicPoint for 0 and none
// otherwise.
class CustodialPlanMessageDecoder {
public:
    static std::shared_ptr<CustodialPlanMessage> decode(const Message& message);
};

} // namespace quantelo

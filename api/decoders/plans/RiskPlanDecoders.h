#pragma once

// The risk, spread, funding-rate markup and interest-on-balance plans, with
// the entries they are made of.

#include "messages/PlanMessages.h"

#include <memory>

namespace quantelo {

class FieldOwner;
class Message;

class RiskPlanMessageDecoder {
public:
    static std::shared_ptr<RiskPlanMessage> decode(const Message& message);
};

// One rule; its scope ids are -1 when not sent. A margin type or margin mode
// that names no case (a negative margin-mode byte included) stays absent; a
// leverage element without its value adds no leverage.
class RiskPlanEntryGroupDecoder {
public:
    static RiskPlanEntryGroup decode(const FieldOwner& element);
};

// The margin-call sizes of one expiry; each absent when not sent.
class MarginCoefficientGroupDecoder {
public:
    static MarginCoefficientGroup decode(const FieldOwner& element);
};

// The levels are absent when the message has no level group at all; a level
// sent with instrument id -1 has none.
class SpreadPlanMessageDecoder {
public:
    static std::shared_ptr<SpreadPlanMessage> decode(const Message& message);
};

// One level: notFixed and pips when mode and measure are not sent, null when
// they name no case.
class SpreadLevelGroupDecoder {
public:
    static SpreadLevelGroup decode(const FieldOwner& element);
};

// The plan id is -1 when not sent; an entry without its markup type or value
// is left out.
class FundingRateMarkupPlanMessageDecoder {
public:
    static std::shared_ptr<FundingRateMarkupPlanMessage> decode(const Message& message);
};

class InterestsOnBalancePlanMessageDecoder {
public:
    static std::shared_ptr<InterestsOnBalancePlanMessage> decode(const Message& message);
};

} // namespace quantelo

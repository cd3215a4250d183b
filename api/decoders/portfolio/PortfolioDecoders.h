#pragma once

// Portfolio management: systems, investors, models, subscriptions,
// cancellations and real-time and investing statistics. A missing field
// leaves its property absent, as does a status or type that names no case; a
// list is set (possibly empty) exactly when its group type is present.

#include "messages/PortfolioMessages.h"
#include "messages/PortfolioStatisticsGroups.h"

#include <memory>

namespace quantelo {

class FieldOwner;
class Message;

class PortfolioSystemMessageDecoder {
public:
    static std::shared_ptr<PortfolioSystemMessage> decode(const Message& message);
};

class PortfolioInvestorMessageDecoder {
public:
    static std::shared_ptr<PortfolioInsvestorMessage> decode(const Message& message);
};

// Each instrument entry always names an instrument (0 for a missing id).
class PortfolioModelMessageDecoder {
public:
    static std::shared_ptr<PortfolioModelMessage> decode(const Message& message);
};

class PortfolioModelSubscribeMessageDecoder {
public:
    static std::shared_ptr<PortfolioModelSubscribeMessage> decode(const Message& message);
};

// The request id is always set, holding nothing when the message has none.
class CancelPortfolioModelMessageDecoder {
public:
    static std::shared_ptr<CancelPortfolioModelMessage> decode(const Message& message);
};

class PortfolioRealtimeStatisticsDecoder {
public:
    static std::shared_ptr<PortfolioRealtimeStatisticsMessage> decode(const Message& message);
};

class InvestingStatisticsResponseMessageDecoder {
public:
    static std::shared_ptr<InvestingStatisticsResponseMessage> decode(const Message& message);
};

// One instrument's return on one day; always names an instrument (0 for a
// missing id), missing numbers are 0.
class PercentInstrumentRouteDayEntryGroupDecoder {
public:
    static PercentInstrumentRouteDayEntryGroup decode(const FieldOwner& element);
};

// One day's percentage; missing numbers are 0.
class PercentDayEntryGroupDecoder {
public:
    static PercentDayEntryGroup decode(const FieldOwner& element);
};

} // namespace quantelo

#pragma once

// The messages of portfolio management, in which an account invests in a
// model portfolio of a portfolio system: the system, the assignment of an
// account to a model, the model and its instruments, subscriptions and
// cancellations of models, and the statistics of a portfolio and of an
// account's investing. Nearly every field is optional: absent means the
// message did not carry it, and an absent list (the group was not sent) is not
// the same as an empty one.

#include "messages/IMessage.h"
#include "messages/PortfolioStatisticsGroups.h"
#include "protocol/PortfolioEnums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

class PortfolioSystemMessage : public IMessage {
public:
    std::optional<std::int32_t> portfolioSystemID;
    std::optional<PortfolioSystemStatus> status;
    std::optional<std::string> login;
    std::optional<std::string> name;
};

// The assignment of an account to a model portfolio.
class PortfolioInsvestorMessage : public IMessage {
public:
    std::optional<std::int32_t> portfolioSystemID;
    std::optional<PortfolioInvestorStatus> status;
    std::optional<std::int32_t> modelID;
    std::optional<std::int32_t> accountID;
};

// One model portfolio with the weights of its instruments.
class PortfolioModelMessage : public IMessage {
public:
    std::optional<std::int32_t> portfolioModelID;
    std::optional<std::int32_t> portfolioSystemID;
    std::optional<std::string> name;
    std::optional<std::string> overview;
    std::optional<double> percent;
    std::optional<std::vector<PortfolioModelInstrumentEntryGroup>> modelGroups;
};

// The server's answer about a model subscription of an account.
class PortfolioModelSubscribeMessage : public IMessage {
public:
    std::optional<PortfolioInvestorStatus> status;
    std::optional<std::int32_t> accountID;
    std::optional<std::int32_t> modelID;
};

// The cancellation of a model portfolio.
class CancelPortfolioModelMessage : public IMessage {
public:
    std::optional<std::int32_t> portfolioModelID;
    // Unset on a new message; a decoded one holds the request id, or nothing
    // when the message carried none.
    std::optional<std::optional<std::int32_t>> requestID;
};

// The real-time statistics of one account's portfolio.
class PortfolioRealtimeStatisticsMessage : public IMessage {
public:
    std::optional<std::int32_t> accountID;
    std::optional<PortfolioRequestType> type;
    std::optional<double> totalReturn;
    std::optional<std::vector<PercentInstrumentRouteDayEntryGroup>> percentInstrumentRouteDayEntryGroups;
};

// The daily percentages of an account's investing.
class InvestingStatisticsResponseMessage : public IMessage {
public:
    std::optional<std::vector<PercentDayEntryGroup>> percentDayEntryGroup;
};

// The answer to a request for the performance statistics of a portfolio; the
// portfolio store hands it to the completion kept under its requestID.
class PortfolioStatisticsResponseMessage : public IMessage {
public:
    std::optional<std::int32_t> requestID;
    std::optional<std::vector<AbsoluteDayEntryGroup>> absoluteDayEntryGroups;
    std::optional<std::vector<PercentDayEntryGroup>> percentDayEntryGroups;
    std::optional<std::vector<PercentAbsoluteDayEntryGroup>> percentAbsoluteDayEntryGroups;
    // Per month: its figures and its best and worst day.
    std::optional<std::vector<PortfolioMonthlyStatisticGroup>> portfolioMonthlyStatisticGroups;
    std::optional<std::vector<PercentInstrumentRouteDayEntryGroup>> percentInstrumentRouteDayEntryGroups;
    // Per instrument: its best and worst entry.
    std::optional<std::vector<PortfolioMonthlyInstrumentReturnStatisticEntryGroup>>
        portfolioMonthlyInstrumentReturnStatistic;
    std::optional<std::vector<PercentDayTypeEntryGroup>> percentDayTypeEntryGroup;
};

} // namespace quantelo

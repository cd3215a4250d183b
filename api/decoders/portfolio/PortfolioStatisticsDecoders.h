#pragma once

// The performance statistics of a portfolio: day, month and instrument
// entries. A list is set (possibly empty) exactly when its group type is
// present. The monthly and per-instrument records pick their best and worst
// entries out of a list by the entry's type: a later entry of a type replaces
// an earlier one, entries of no known type are dropped.

#include "messages/PortfolioMessages.h"
#include "messages/PortfolioStatisticsGroups.h"

#include <memory>

namespace quantelo {

class FieldOwner;
class Message;

class PortfolioStatisticsResponseMessageDecoder {
public:
    static std::shared_ptr<PortfolioStatisticsResponseMessage> decode(const Message& message);
};

// A month's figures (from the first percent-and-amount entry only) and its
// best and worst day.
class PortfolioMonthlyStatisticGroupDecoder {
public:
    static PortfolioMonthlyStatisticGroup decode(const FieldOwner& element);
};

// An instrument (always named; 0 for a missing id) and its best and worst entry.
class PortfolioMonthlyInstrumentReturnStatisticEntryGroupDecoder {
public:
    static PortfolioMonthlyInstrumentReturnStatisticEntryGroup decode(const FieldOwner& element);
};

// A day's percentage and amount (0 when missing) marked best or worst (absent
// when the type names neither).
class PercentAbsoluteDayTypeEntryGroupDecoder {
public:
    static PercentAbsoluteDayTypeGroup decode(const FieldOwner& element);
};

// A day's percentage (0 when missing) marked best or worst (absent when the
// type names neither).
class PercentDayTypeEntryGroupDecoder {
public:
    static PercentDayTypeEntryGroup decode(const FieldOwner& element);
};

} // namespace quantelo

#pragma once

#include "messages/IMessage.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace quantelo {

class SymbolInfo;

enum class EFundingRateMarkupType : std::int32_t {
    fixedPercent = 0,
    percentFromFundingRate = 1,
};

// The case of a raw value; none for any other.
std::optional<EFundingRateMarkupType> fundingRateMarkupTypeFromRaw(std::int32_t raw);

// One markup of a funding-rate markup plan, for an instrument, an instrument
// group or the whole plan.
class FundingRateMarkupEntry : public IMessage {
public:
    std::optional<std::int32_t> instrumentTypeID;
    std::optional<std::int32_t> instrumentID;
    EFundingRateMarkupType markupType = EFundingRateMarkupType::fixedPercent;
    double markupValue = 0.0;
};

// The markups on funding rates of an account's plan.
class FundingRateMarkupPlan : public IMessage {
public:
    std::int64_t id = -1;
    std::optional<std::string> name;
    std::map<std::int32_t, FundingRateMarkupEntry> instrumentIdByMarkupDictionary;
    std::map<std::int32_t, FundingRateMarkupEntry> instrumentGroupIdByMarkupDictionary;
    std::optional<FundingRateMarkupEntry> defaultEntry;

    // The entry of the symbol's instrument, else of its instrument group, else
    // the default. A symbol without an instrument, or whose group id does not
    // fit 32 bits, has only the default.
    std::optional<FundingRateMarkupEntry> entryForSymbol(const SymbolInfo& symbol) const;
};

} // namespace quantelo

#pragma once

#include "protocol/InstrumentEnums.h"
#include "session/connection/RequestIdentifier.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quantelo {

// The parameters of one instrument search or list request. Two requests are
// the same request when their search text, exchanges, instrument types, asset
// name and the two flags that change the answer (checkDataCache and
// allowFakeOptionSeries) are equal; the display settings and the request
// identifier take no part. A value; safe to copy between threads.
class InstrumentListRequestParams {
public:
    InstrumentListRequestParams() = default;
    InstrumentListRequestParams(std::string searchText,
                                std::optional<std::set<KXInstrumentType>> instrumentTypeList,
                                std::optional<std::set<std::string>> exchangeList, std::string dateFormat,
                                bool useLongCP, std::string optionSeparator, bool optionUseDesk,
                                bool allowFakeOptionSeries, std::optional<std::string> assetName,
                                std::optional<RequestIdentifier> requestIdentifier, bool checkDataCache);

    bool allowFakeOptionSeries = false;
    std::string searchText;
    std::optional<std::string> assetName;
    // The request id sent with the request, with its sequence ids.
    std::optional<RequestIdentifier> requestIdentifier;
    std::optional<std::set<KXInstrumentType>> instrumentTypeList;
    std::optional<std::set<std::string>> exchangeList;
    // Carried for the caller's display of series and strikes.
    std::string dateFormat;
    bool useLongCP = false;
    std::string optionSeparator;
    bool optionUseDesk = false;
    // Leave out the instruments the cache already holds.
    bool checkDataCache = false;

    // The raw values 0 to 16 of every instrument type but `unknown`.
    static const std::vector<std::int8_t>& allInstrumentTypeCodes();

    friend bool operator==(const InstrumentListRequestParams& a, const InstrumentListRequestParams& b);
    std::size_t hash() const;
};

} // namespace quantelo

template <>
struct std::hash<quantelo::InstrumentListRequestParams> {
    std::size_t operator()(const quantelo::InstrumentListRequestParams& params) const noexcept {
        return params.hash();
    }
};

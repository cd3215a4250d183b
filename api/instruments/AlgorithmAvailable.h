#pragma once

#include "instruments/AlgorithmTimeRange.h"
#include "messages/IMessage.h"
#include "protocol/ScannerEnums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// One scanner algorithm the server offers, as the scanner store keeps it: the
// announcement's fields with its time ranges read into known units.
class AlgorithmAvailable : public IMessage {
public:
    std::int64_t id = -1;
    AlgorithmType type = AlgorithmType::none;
    // The panels list algorithms by this name.
    std::string name;
    AlgorithmStatus status = AlgorithmStatus::inactive;
    std::int32_t countryID = -1;
    AlgorithmContainerType containerType = AlgorithmContainerType::none;
    std::optional<std::string> filterName;
    std::vector<AlgorithmTimeRange> timeRanges;
    std::vector<std::int32_t> routeIDs;
    std::vector<std::int32_t> instrumentGroupIDs;
};

} // namespace quantelo

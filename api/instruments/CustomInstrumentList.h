#pragma once

#include "foundation/text/ByteBuffer.h"
#include "messages/InstrumentMessages.h"
#include "protocol/RouteEnums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// A server-defined list of instruments (a thematic list, a sector or industry,
// a heat map or an index chart) with its localized names.
class CustomInstrumentList {
public:
    std::int64_t id = 0;
    std::string name;
    std::string overview;
    std::optional<Bytes> imageData;
    InstrumentLocalizationMap localizationMap;
    std::vector<std::int64_t> tradableIDs;
    CustomInstrumentListType type = CustomInstrumentListType::thematicList;

    // The texts of the application's current language, else the list's own.
    std::string localizedName() const;
    std::string localizedOverview() const;
};

} // namespace quantelo

#pragma once

#include "foundation/text/ByteBuffer.h"
#include "messages/InstrumentLocalizationGroup.h"
#include "protocol/RouteEnums.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// A server-defined list of instruments (thematic list, sector or industry
// definition, heat-map or index list) with its localised names. Instruments
// name their industry and sector by the id of such a list.
struct CustomInstrumentList {
    std::int64_t id = 0;
    std::string name;
    std::string overview;
    std::optional<Bytes> imageData;
    // Localised names by two-letter language code.
    std::map<std::string, InstrumentLocalizationGroup> localizationMap;
    std::vector<std::int64_t> tradableIDs;
    CustomInstrumentListType type = CustomInstrumentListType::thematicList;
};

} // namespace quantelo

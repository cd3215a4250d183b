#pragma once

#include <string>
#include <unordered_map>

namespace quantelo {

// The broker's extra named attributes of an instrument or contract: the
// attribute's name as the server sends it (the raw text of an instrument
// external field, e.g. "lotSize") to its value. Read a known field with
// externalFieldText (protocol/InstrumentExternalFieldEnums.h), which matches the
// name without regard to letter case.
using ExtendedFields = std::unordered_map<std::string, std::string>;

} // namespace quantelo

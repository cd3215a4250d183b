#pragma once

#include "protocol/SymbolID.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace quantelo {

class IntellisenseObject;
class SymbolInfo;

// The row of an options underlier in the instrument selector's suggestions,
// with its series rows beneath. Filled by the instrument search; drawn by the
// suggestion pop-up. Main thread only.
class UnderlierObject {
public:
    QString name;
    QString description;
    // The country number (the row's flag), 0 when none is known.
    std::int32_t countryID = 0;
    // The underlier's own symbol: its contract when known, else one built from the option.
    std::shared_ptr<const SymbolInfo> symbol;
    // The series rows by series name, and in display order.
    std::map<QString, std::shared_ptr<IntellisenseObject>> series;
    std::vector<std::shared_ptr<IntellisenseObject>> subObjects;
    bool isOpen = false;
};

} // namespace quantelo

#pragma once

#include "protocol/SymbolID.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace quantelo {

class IntellisenseObject;
class SymbolInfo;

// The row of an option series in the instrument selector's suggestions, with
// its contract rows beneath. While its contracts are fetched (inProgress) the
// pop-up shows a spinner in place of its chevron. Main thread only.
class SerieObject {
public:
    // The option's series name, "" without one.
    QString name;
    QString overview;
    // The maturity date (milliseconds since 1970) of the symbol that made it; the sort key.
    std::int64_t expDate = -1;
    bool isOpen = false;
    bool inProgress = false;
    // The contracts already listed, and their rows in display order.
    std::unordered_set<SymbolID> subObjectsSet;
    std::vector<std::shared_ptr<IntellisenseObject>> subObjects;
    // The series placeholder received while no contract of the series is listed.
    std::shared_ptr<const SymbolInfo> stub;
};

} // namespace quantelo

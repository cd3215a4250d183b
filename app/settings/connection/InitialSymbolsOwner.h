#pragma once

// Something that shows instruments which should be requested again at the
// next start (a panel's selected instrument).

#include "protocol/SymbolID.h"

#include <vector>

namespace quantelo {

class InitialSymbolsOwner {
public:
    virtual ~InitialSymbolsOwner() = default;
    virtual std::vector<SymbolID> initialSymbols() const = 0;
};

} // namespace quantelo

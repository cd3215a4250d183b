#pragma once

#include "foundation/numbers/Decimal.h"

#include <string>

namespace quantelo {

// The settings of an option analysis: the yearly risk-free rate r of the
// pricing formulas, as a fraction (0.05 = 5 %), and a name the caller keeps
// with them (the library never reads it).
class IOptionSettings {
public:
    virtual ~IOptionSettings() = default;
    virtual Decimal riskFreeRate() const = 0;
    virtual const std::string& name() const = 0;
    virtual void setName(std::string name) = 0;
};

} // namespace quantelo

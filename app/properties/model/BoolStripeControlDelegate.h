#pragma once

#include <cstdint>

namespace quantelo {

// Told each change of a BoolStripeControl's pair.
class BoolStripeControlDelegate {
public:
    virtual ~BoolStripeControlDelegate() = default;
    virtual void boolStripeValueDidChange(bool state, std::int64_t number) = 0;
};

} // namespace quantelo

#pragma once

#include <memory>

#include "messages/OptionContractGroup.h"

namespace quantelo {

// One row of an option chain: the strike with the put and the call contract at
// it. The rows share the contract records of their expiration (null: no
// contract on that side). Filled and read by the one option chain that owns it.
struct OptionStrikeLayer {
    std::shared_ptr<OptionContractGroup> putGroup;
    std::shared_ptr<OptionContractGroup> callGroup;
    double strike = 0;
};

} // namespace quantelo

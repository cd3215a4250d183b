#pragma once

#include <nlohmann/json.hpp>

namespace quantelo::sim {

// Generated items appended to a scenario's initial transfer, for logons at
// scale: accounts of the demo user (each with an asset account of 1,000),
// instruments on route 1, and working limit orders spread over both.
struct BulkTransfer {
    int accounts = 0;
    int instruments = 0;
    int orders = 0;
    int firstAccountId = 20'000;
    int firstInstrumentId = 1'000'000;
    int firstTradableId = 2'000'000;
    int firstOrderId = 100'000;
    // The tradable id of every order when no instruments are generated.
    int orderTradableId = 1001;
};

// Appends the items to `transfer` (the scenario's "transfer" array):
// instruments first, then accounts, then orders.
void appendBulkTransfer(nlohmann::ordered_json& transfer, const BulkTransfer& bulk);

} // namespace quantelo::sim

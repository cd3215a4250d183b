/*
 * Fills a scenario's initial transfer with generated instruments, accounts and working orders,
 * each pushed as a JSON object with a type and its fields. Ids are the configured first id plus
 * the loop index, so the same settings give the same items each time. Orders come last because
 * they refer to the ids of the other two kinds. A count of zero or less adds nothing of its kind.
 */
#include "sim/BulkTransfer.h"

#include <string>

namespace quantelo::sim {

void appendBulkTransfer(nlohmann::ordered_json& transfer, const BulkTransfer& bulk) {
    for (int i = 0; i < bulk.instruments; ++i) {
        // The JSON library turns a brace list of pairs that start with a string into an object and
        // other lists into arrays, so {1} becomes the array [1].
        transfer.push_back({{"type", "instrument"},
                            {"fields",
                             {{"type", 1},
                              {"instrumentId", bulk.firstInstrumentId + i},
                              {"tradableInstrumentId", bulk.firstTradableId + i},
                              {"instrumentTypeId", 1},
                              {"name", "BULK" + std::to_string(i)},
                              {"description", "Bulk instrument"},
                              {"routeIDs", {1}},
                              {"tradeRouteIDs", {1}},
                              {"pointSize", 0.0001},
                              {"lotSize", 1},
                              {"lotStep", 1},
                              {"minimalLot", 1},
                              {"maxLot", 1000},
                              {"tickCost", 1.0},
                              {"tradeMode", 1},
                              {"tradeSessionId", 1},
                              {"tradingExchange", "SIM"},
                              {"marketDataExchange", "SIM"},
                              {"quotingType", 1}}}});
    }
    for (int i = 0; i < bulk.accounts; ++i) {
        const int id = bulk.firstAccountId + i;
        transfer.push_back(
            {{"type", "accountStatus"},
             {"fields",
              {{"accountId", id},
               {"name", "BULK-" + std::to_string(id)},
               {"userId", 7},
               {"login", "demo"},
               {"accountType", 1},
               {"accountState", 1},
               {"leverage", 1.0},
               {"tradeRouteList", {"SIMDEMO"}}}},
             {"groups", {{{"type", "assetAccount"}, {"fields", {{"assetId", 1}, {"balance", 1000.0}}}}}}});
    }
    for (int i = 0; i < bulk.orders; ++i) {
        const int id = bulk.firstOrderId + i;
        // Orders go round the instruments by remainder: with 3 instruments, order 4 gets
        // firstTradableId + 1. The count is tested first because a remainder by zero is undefined.
        // The accountId below wraps the same way and falls back on firstAccountId when no accounts
        // are generated.
        const int tradable =
            bulk.instruments > 0 ? bulk.firstTradableId + i % bulk.instruments : bulk.orderTradableId;
        transfer.push_back(
            {{"type", "openOrder"},
             {"fields",
              {{"orderId", id},
               {"clientOrderId", "BULK-" + std::to_string(id)},
               {"accountId", bulk.firstAccountId + (bulk.accounts > 0 ? i % bulk.accounts : 0)},
               {"tradableInstrumentId", tradable},
               {"routeId", 1},
               {"amount", 1.0},
               {"price", 1.0},
               {"orderType", 3},
               {"operationType", 0},
               {"validity", 2},
               {"orderStatus", 10},
               {"isOpen", true},
               {"createdAt", 1797413400000},
               {"login", "demo"}}}});
    }
}

} // namespace quantelo::sim

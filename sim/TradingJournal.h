#pragma once

#include "sim/WireTemplate.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
class Message;
}

namespace quantelo::sim {

// What the trade node did since it started: every trade it sent and every
// order event it reported, as the trades report (id 117) and the order book
// report (id 141) list them. A request for either report gets the scenario's
// written lines and, after them, the journal's lines of the requesting login,
// each only when its time lies in the request's period ("fromDate" and
// "toDate", written in the platform's time zone). Runs on the simulator's
// thread only.
class TradingJournal {
public:
    static constexpr int32_t kTradesReport = 117;
    static constexpr int32_t kOrderBookReport = 141;

    // The transfer names the accounts, routes and instruments that the
    // report lines name; `timeZone` is the zone of the requests' dates.
    TradingJournal(const std::vector<WireTemplate>& transfer, std::string timeZone);

    struct TradeEntry {
        int64_t tradeId = 0;
        int64_t orderId = 0;
        int64_t time = 0;
        std::string login;
        std::optional<int32_t> accountId;
        int32_t route = 0;
        int64_t tradable = 0;
        bool buy = true;
        int8_t orderType = 0;
        bool opens = true;
        double amount = 0;
        double price = 0;
        // The commission charged and the rebates credited, as the trade
        // message carries them, and the profit realised.
        double commission = 0;
        double rebates = 0;
        double profit = 0;
    };
    struct OrderEntry {
        int64_t orderId = 0;
        int64_t time = 0;
        std::string login;
        std::optional<int32_t> accountId;
        int32_t route = 0;
        int64_t tradable = 0;
        bool buy = true;
        int8_t orderType = 0;
        bool opens = true;
        double amount = 0;
        std::optional<double> price;
        std::optional<double> stopPrice;
        int32_t status = 0;
        int8_t validity = 1;
        std::optional<int64_t> expireAt;
    };

    void addTrade(TradeEntry trade);
    // Events the order book report does not list (a removal) are left out.
    void addOrderEvent(OrderEntry event);

    // Keeps the scripted answer of a report request to the lines of its
    // period (by their "time" or "order_book_datetime" cell) and adds the
    // journal's lines of the login: into the answer's last part, each line
    // with the cells of the answer's header. Nothing for another request or
    // report, or an answer without its last part.
    void completeReport(const std::string& login, const Message& request,
                        std::vector<std::shared_ptr<Message>>& replies) const;

    // The cells of a line by column name.
    std::map<std::string, std::string> tradeCells(const TradeEntry& trade) const;
    std::map<std::string, std::string> orderCells(const OrderEntry& event) const;

private:
    std::string accountName(const std::optional<int32_t>& accountId) const;
    std::string routeName(int32_t route) const;
    std::string instrumentName(int64_t tradable) const;

    std::string timeZone_;
    std::map<int32_t, std::string> accounts_;
    std::map<int32_t, std::string> routes_;
    std::map<int64_t, std::string> instruments_;
    std::vector<TradeEntry> trades_;
    std::vector<OrderEntry> orders_;
};

} // namespace quantelo::sim

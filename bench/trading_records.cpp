// Applying an order message to an order: the common fields through
// updateFromMessage and the order's decimal fields, each message double
// turned into a decimal rounded half away from zero to 10 places and stored
// with its double twin. ns per message, and per single conversion.
#include "messages/MarketOperationMessages.h"
#include "trading/OperationTicks.h"
#include "trading/Order.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

using quantelo::Decimal;
using quantelo::Order;
using quantelo::OrderMessage;
using quantelo::OperationTicks::decimalFromMessage;

std::array<OrderMessage, 8> messages() {
    const double prices[] = {1.08523, 152.37, 0.00012345, 43210.5, 99.99, 1.2, 7.125, 3999.75};
    std::array<OrderMessage, 8> list;
    for (std::size_t i = 0; i < list.size(); ++i) {
        OrderMessage& m = list[i];
        const double p = prices[i];
        m.orderId = static_cast<std::int64_t>(1000 + i);
        m.amount = 0.1 * static_cast<double>(i + 1);
        m.price = p;
        m.filledAmount = 0.05 * static_cast<double>(i);
        m.lastAmount = 0.01 * static_cast<double>(i);
        m.disclosedAmount = 0.02;
        m.stopPrice = p * 0.99;
        m.lastPrice = p * 1.001;
        m.stopLossPrice = p * 0.98;
        m.slLimitPrice = p * 0.975;
        m.takeProfitPrice = p * 1.03;
        m.trailingOffset = 25;
    }
    return list;
}

// The order's decimal fields of one message: 10 conversions, each stored with
// its double twin (20 values).
void applyDecimals(Order& order, const OrderMessage& m) {
    order.updateFromMessage(m); // amount and price
    order.setFilledAmount(decimalFromMessage(*m.filledAmount));
    order.setLastAmount(decimalFromMessage(*m.lastAmount));
    order.setDisclosedAmount(decimalFromMessage(*m.disclosedAmount));
    order.setPrice2(decimalFromMessage(*m.stopPrice));
    order.lastPrice = *m.lastPrice;
    order.stopLossPrice = decimalFromMessage(*m.stopLossPrice);
    order.slPriceDouble = order.stopLossPrice->doubleValue();
    order.slLimitPrice = decimalFromMessage(*m.slLimitPrice);
    order.slLimitPriceDouble = order.slLimitPrice->doubleValue();
    order.takeProfitPrice = decimalFromMessage(*m.takeProfitPrice);
    order.tpPriceDouble = order.takeProfitPrice->doubleValue();
    order.trailingOffset = decimalFromMessage(*m.trailingOffset);
}

void BM_ApplyOrderMessageDecimals(benchmark::State& state) {
    const auto list = messages();
    Order order;
    std::size_t i = 0;
    for (auto _ : state) {
        applyDecimals(order, list[i++ & 7]);
        benchmark::DoNotOptimize(order);
    }
}
BENCHMARK(BM_ApplyOrderMessageDecimals);

void BM_MessageDoubleToDecimal(benchmark::State& state) {
    const double values[] = {1.08523, 152.37, 0.00012345, 43210.5, 99.99, 1.2, 7.125, 3999.75};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(decimalFromMessage(values[i++ & 7]));
    }
}
BENCHMARK(BM_MessageDoubleToDecimal);

} // namespace

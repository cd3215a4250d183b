// The instrument part of an initial transfer: 10,000 instrument messages, 200
// of them option underliers with two expirations and ten option contracts each
// (2,000 contracts in all), from the wire bytes (cut in 64 KiB chunks) to
// typed messages through the trade connection's catalogue, and from the
// generic messages alone. Reports the time per transfer and the heap
// allocations per transfer and per instrument.

#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageDecoder.h"
#include "codec/wire/MessageID.h"
#include "decoders/DecoderCatalogue.h"
#include "messages/IMessage.h"

#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// Builds one long run of encoded instrument frames, then times two ways of turning it into typed
// messages. transferBytes makes the bytes on first use from fillInstrument and, for the
// underliers, fillOptions; both benchmarks share the result. The wire benchmark feeds slices to a
// MessageDecoder and hands the generic messages to typedAll, while the typed one decodes up front
// and repeats only typedAll. Both read g_allocations once their input is ready and again after the
// loop, and report turns the difference into counters.
constexpr int kInstruments = 10'000;
// The underliers are the instruments with index 0 to 199, so they sit together at the head of the
// transfer.
constexpr int kUnderliers = 200;
constexpr int kExpirationsPerUnderlier = 2;
constexpr int kContractsPerExpiration = 5;
// Counts bytes without regard to frames, so a frame can begin in one slice and end in the next.
constexpr std::size_t kChunk = 64 * 1024;

// The fields every instrument carries.
void fillInstrument(Message& m, int i) {
    m.addField(Field(FieldID::messageType, static_cast<int16_t>(MessageID::instrument)));
    // Indexes 0, 3, 6 and so on get 1 and the rest get 2, which makes 3,334 of the first kind and
    // 6,666 of the second.
    m.addField(Field(FieldID::type, int8_t{static_cast<int8_t>(i % 3 == 0 ? 1 : 2)}));
    m.addField(Field(FieldID::instrumentId, int32_t{100'000 + i}));
    // Instruments take 5,000,000 to 5,009,999. fillOptions numbers its expirations from 9,000,000
    // and its contracts from 20,000,000, so the three ranges do not meet.
    m.addField(Field(FieldID::tradableInstrumentId, int64_t{5'000'000 + i}));
    m.addField(Field(FieldID::instrumentTypeId, int32_t{i % 40}));
    m.addField(Field(FieldID::name, "SYM" + std::to_string(i)));
    m.addField(Field(FieldID::description, "Instrument number " + std::to_string(i)));
    m.addField(Field(FieldID::routeIDs, std::vector<int32_t>{1, 2}));
    m.addField(Field(FieldID::tradeRouteIDs, std::vector<int32_t>{2}));
    m.addField(Field(FieldID::pointSize, 0.01));
    m.addField(Field(FieldID::lotSize, int64_t{100}));
    m.addField(Field(FieldID::lotStep, 1.0));
    m.addField(Field(FieldID::minimalLot, 1.0));
    m.addField(Field(FieldID::maxLot, int32_t{1'000'000}));
    m.addField(Field(FieldID::barsType, int8_t{1}));
    m.addField(Field(FieldID::tradeMode, int8_t{1}));
    m.addField(Field(FieldID::tickCost, 1.0));
    m.addField(Field(FieldID::swapMeasure, int32_t{0}));
    m.addField(Field(FieldID::tradeSessionId, int32_t{3}));
    m.addField(Field(FieldID::tradingExchange, "NASDAQ"));
    m.addField(Field(FieldID::marketDataExchange, "NASDAQ"));
    m.addField(Field(FieldID::tradingPositionType, int8_t{0}));
    m.addField(Field(FieldID::tradeSessionStatusId, int32_t{6}));
    m.addField(Field(FieldID::exchangeSessionName, "Regular"));
    // The base keeps the text at 12 characters for every index: instrument 7 gives US1000000007.
    m.addField(Field(FieldID::iSIN, "US" + std::to_string(1'000'000'000 + i)));
    m.addField(Field(FieldID::countryId, int32_t{840}));
    m.addField(Field(FieldID::assetName, "USD"));
    const auto extra = m.addGroup(rawValue(GroupType::keyValueBean));
    extra->addField(Field(FieldID::key, "Symbol"));
    extra->addField(Field(FieldID::value, "SYM" + std::to_string(i)));
}

// An option underlier: its expirations and their option contracts.
// The prefix and the number.
std::string numbered(const char* prefix, std::int64_t number) {
    std::string text = prefix;
    text += std::to_string(number);
    return text;
}

void fillOptions(Message& m, int underlier) {
    for (int e = 0; e < kExpirationsPerUnderlier; ++e) {
        // Unique for each underlier and expiration as long as there are at most ten expirations:
        // underlier 199 with e = 1 gives 1991.
        const int64_t contract = int64_t{underlier} * 10 + e;
        const auto expiration = m.addGroup(rawValue(GroupType::expiration));
        expiration->addField(Field(FieldID::tradableInstrumentId, int64_t{9'000'000} + contract));
        // The step does not fit a 32-bit int, so its literal has a 64-bit type and the product
        // with e is computed in 64 bits.
        expiration->addField(DateField(FieldID::lastTradeDate, 1'734'000'000'000 + e * 2'592'000'000));
        expiration->addField(DateField(FieldID::settlementDate, 1'734'100'000'000 + e * 2'592'000'000));
        expiration->addField(Field(FieldID::contractID, contract));
        expiration->addField(Field(FieldID::name, numbered("M", e)));
        expiration->addField(Field(FieldID::lotSize, int64_t{100}));
        expiration->addField(Field(FieldID::pointSize, 0.05));
        expiration->addField(Field(FieldID::tickCost, 5.0));
        for (int c = 0; c < kContractsPerExpiration; ++c) {
            // Contracts are added to the message itself, beside their expiration and not inside
            // it. The shared contractID is what ties the two, and each expiration comes before its
            // own contracts.
            const auto option = m.addGroup(rawValue(GroupType::optionContract));
            // Leaves two digits for c: contract 1991 with c = 4 gives 20,199,104.
            option->addField(Field(FieldID::tradableInstrumentId, int64_t{20'000'000} + contract * 100 + c));
            // Built in steps to give, for contract 1991 and c = 4, the name C1991-4.
            std::string name = numbered("C", contract);
            name += '-';
            name += std::to_string(c);
            option->addField(Field(FieldID::name, name));
            option->addField(Field(FieldID::strikePrice, 100.0 + c * 5));
            option->addField(Field(FieldID::optionType, int8_t{static_cast<int8_t>(c % 2)}));
            option->addField(Field(FieldID::contractID, contract));
            option->addField(Field(FieldID::tradeSessionStatusId, int32_t{6}));
            option->addField(Field(FieldID::optionContractId, contract * 100 + c));
        }
    }
}

// The whole transfer as the bytes the trade connection receives.
const Bytes& transferBytes() {
    // The lambda runs on the first call only and later calls return the same buffer. Callers must
    // make that first call before they read the allocation counter, or the encoding would be
    // counted too.
    static const Bytes bytes = [] {
        Bytes out;
        for (int i = 0; i < kInstruments; ++i) {
            Message message;
            fillInstrument(message, i);
            if (i < kUnderliers)
                fillOptions(message, i);
            const Bytes frame = message.encode(908, startingProtocolVersion());
            // Frames follow one another with nothing between them, so finding where each ends is
            // left to the decoder.
            out.insert(out.end(), frame.begin(), frame.end());
        }
        return out;
    }();
    return bytes;
}

// Keeps the input order and gives one typed message for each generic one. Each message must have a
// known type and a decoder for the trade connection, since both lookups are dereferenced directly;
// transferBytes writes instrument messages only.
std::vector<std::shared_ptr<IMessage>> typedAll(const std::vector<std::shared_ptr<Message>>& messages) {
    std::vector<std::shared_ptr<IMessage>> typed;
    typed.reserve(messages.size());
    for (const auto& message : messages) {
        const auto type = messageIDFromRaw(static_cast<uint16_t>(message->type()));
        const auto match = findConnectionDecoder(ConnectionKind::trade, *type);
        typed.push_back(match->decode(*message));
    }
    return typed;
}

// The count covers all iterations, so it is divided by them first: 1,500,000 allocations over 3
// iterations are 500,000 per transfer and 50 per instrument. The MB counter uses 1,000,000 bytes.
void report(benchmark::State& state, uint64_t allocations) {
    const double perTransfer = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["allocs/transfer"] = perTransfer;
    state.counters["allocs/instrument"] = perTransfer / kInstruments;
    state.counters["MB"] = static_cast<double>(transferBytes().size()) / 1e6;
    state.SetItemsProcessed(state.iterations() * kInstruments);
}

// Wire bytes -> generic messages -> typed messages, all kept to the end.
void BM_TransferWireToTyped(benchmark::State& state) {
    const Bytes& bytes = transferBytes();
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        // A new decoder for each transfer, but one for all its slices, so that a frame cut by a
        // slice's end can be completed by the next call.
        MessageDecoder decoder;
        std::vector<std::shared_ptr<Message>> messages;
        messages.reserve(kInstruments);
        for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
            // The last slice is usually shorter, and min keeps the read inside the buffer.
            auto result = decoder.decode(bytes.data() + at, std::min(kChunk, bytes.size() - at));
            for (auto& message : result.messages)
                messages.push_back(std::move(message));
        }
        // The generic and typed messages are both alive here and are released at the end of the
        // pass, so the measured time includes freeing them.
        auto typed = typedAll(messages);
        benchmark::DoNotOptimize(typed.data());
    }
    report(state, g_allocations.load() - before);
}

// Generic messages -> typed messages only.
void BM_TransferTyped(benchmark::State& state) {
    MessageDecoder decoder;
    // Decoded in one call, before the counter is read and the loop starts, so neither the time nor
    // the allocations include it. typedAll takes the messages as const, so the same ones serve
    // every pass.
    const auto messages = decoder.decode(transferBytes()).messages;
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        auto typed = typedAll(messages);
        benchmark::DoNotOptimize(typed.data());
    }
    report(state, g_allocations.load() - before);
}

BENCHMARK(BM_TransferWireToTyped)->Name("InstrumentTransfer/WireToTyped")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransferTyped)->Name("InstrumentTransfer/Typed")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quantelo

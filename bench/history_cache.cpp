// The history disk cache and the parse of history answers.
//
// DiskCache/saveMergeRead saves 100,000 bar records in two neighbouring halves
// (the second save merges the first into one file) and reads them all back,
// as a history node hands them over and a series takes them: records in one
// block. Its anchor, DiskCache/plainFiles, writes and reads the same bytes
// with plain file calls: the first half, the merged file, and one read of the
// whole merged file. DiskCache/barWorkOnly, for reading the figures, is the
// bar work on either side of the cache, with no file at all: the bars written
// into records as an answer's parse does, and every record read back out as a
// bar as the series does.
//
// HistoryAnswer/parseToBars cuts 100 history answer frames of 1,000 bar
// records each into messages and turns every record into a bar, as a history
// node does, fed in the 64 KiB chunks a connection reads, each chunk's
// messages released after it. Its decoder is set up as a history connection's
// (answers keep their bodies and are read in place). Its anchor,
// HistoryAnswer/decodeOnly, is the codec's decode of the same frames alone, in
// the same chunks, by a decoder as it comes (every record made).

#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/IField.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageDecoder.h"
#include "codec/wire/MessageID.h"
#include "decoders/quotes/PriceMessageDecoders.h"
#include "history/bars/BarRecords.h"
#include "history/cache/FileSavingWrapper.h"
#include "history/loader/HistoryLoaderNode.h"

#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace quantelo {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kCacheRecords = 99'999; // the most one merged file holds
constexpr std::int64_t kFirstHalf = 50'000;
constexpr int kAnswerFrames = 100;
constexpr int kRecordsPerFrame = 1'000;

BaseInterval benchBar(std::int64_t index) {
    BaseInterval bar(1);
    bar.open = 1.0 + static_cast<double>(index % 100) * 0.01;
    bar.high = bar.open + 0.05;
    bar.low = bar.open - 0.05;
    bar.close = bar.open + 0.01;
    bar.leftTimeTicks = index * 60'000;
    bar.volume = 10;
    bar.ticks = 5;
    return bar;
}

BarRecords benchBars(std::int64_t from, std::int64_t count) {
    BarRecords bars(1, QuoteBarType::trade);
    bars.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i)
        bars.append(benchBar(from + i));
    return bars;
}

fs::path benchFolder() {
    auto folder = fs::temp_directory_path() / ("quantelo-history-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void BM_SaveMergeRead(benchmark::State& state) {
    const auto folder = benchFolder();
    auto master = std::make_shared<HistoryFilesSavingMaster>(folder);
    const auto first = benchBars(0, kFirstHalf);
    const auto second = benchBars(kFirstHalf, kCacheRecords - kFirstHalf);
    const std::int64_t mid = kFirstHalf * 60'000;
    const std::int64_t end = kCacheRecords * 60'000;
    for (auto _ : state) {
        FileSavingWrapper cache(SymbolID(1, 42), 1, QuoteBarType::trade, "Bench", master);
        cache.save(first, {0, mid});
        cache.save(second, {mid, end});
        auto bars = cache.readBars(0, end);
        if (bars.size() != static_cast<std::size_t>(kCacheRecords))
            state.SkipWithError("lost bars");
        benchmark::DoNotOptimize(bars.bytes().data());
        state.PauseTiming();
        cache.clearAll();
        state.ResumeTiming();
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_SaveMergeRead)->Name("DiskCache/saveMergeRead")->Unit(benchmark::kMillisecond);

void BM_PlainFiles(benchmark::State& state) {
    const auto folder = benchFolder();
    const std::string firstBytes(benchBars(0, kFirstHalf).bytes());
    std::string allBytes = firstBytes;
    allBytes += benchBars(kFirstHalf, kCacheRecords - kFirstHalf).bytes();
    for (auto _ : state) {
        {
            std::ofstream out(folder / "first", std::ios::binary | std::ios::trunc);
            out.write(firstBytes.data(), static_cast<std::streamsize>(firstBytes.size()));
        }
        {
            std::ofstream out(folder / "merged", std::ios::binary | std::ios::trunc);
            out.write(allBytes.data(), static_cast<std::streamsize>(allBytes.size()));
        }
        std::ifstream in(folder / "merged", std::ios::binary | std::ios::ate);
        std::string back(static_cast<std::size_t>(in.tellg()), '\0');
        in.seekg(0);
        in.read(back.data(), static_cast<std::streamsize>(back.size()));
        benchmark::DoNotOptimize(back.data());
        state.PauseTiming();
        fs::remove(folder / "first");
        fs::remove(folder / "merged");
        state.ResumeTiming();
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_PlainFiles)->Name("DiskCache/plainFiles")->Unit(benchmark::kMillisecond);

// For reading the figures: every bar written into a record (as the parse of
// an answer does) and every record read back out as a bar (as the series
// takes them), no files.
void BM_BarWorkOnly(benchmark::State& state) {
    std::vector<BaseInterval> source;
    source.reserve(static_cast<std::size_t>(kCacheRecords));
    for (std::int64_t i = 0; i < kCacheRecords; ++i)
        source.push_back(benchBar(i));
    for (auto _ : state) {
        BarRecords records(1, QuoteBarType::trade);
        for (const auto& bar : source)
            records.append(bar);
        double sum = 0;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const BaseInterval bar = records.bar(i);
            sum += bar.close + static_cast<double>(bar.leftTimeTicks);
        }
        if (records.size() != static_cast<std::size_t>(kCacheRecords))
            state.SkipWithError("lost bars");
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BarWorkOnly)->Name("DiskCache/barWorkOnly")->Unit(benchmark::kMillisecond);

Bytes answerStream() {
    Bytes stream;
    std::int64_t time = 1'700'000'000'000;
    for (int frame = 0; frame < kAnswerFrames; ++frame) {
        Message message;
        message.addField(Field(FieldID::messageType, static_cast<int16_t>(MessageID::historyFilesResponse)));
        message.addField(Field(FieldID::requestId, int32_t{0}));
        for (int i = 0; i < kRecordsPerFrame; ++i, time += 60'000) {
            auto group = message.addGroup(static_cast<int32_t>(GroupType::quoteBar));
            group->addField(DateField(FieldID::timestamp, time));
            group->addField(Field(FieldID::open, 1.0841));
            group->addField(Field(FieldID::high, 1.0855));
            group->addField(Field(FieldID::low, 1.0832));
            group->addField(Field(FieldID::previousClosePrice, 1.0847));
            group->addField(Field(FieldID::ticks, int64_t{42}));
            group->addField(Field(FieldID::volume, 1'250.0));
        }
        if (frame + 1 == kAnswerFrames)
            message.addField(Field(FieldID::responceEnd, true));
        const Bytes bytes = message.encode(908, startingProtocolVersion());
        stream.insert(stream.end(), bytes.begin(), bytes.end());
    }
    return stream;
}

// The stream in the chunks a connection's socket reads.
constexpr std::size_t kAnswerChunk = 64 * 1024;

template <class Handle>
std::size_t decodeAnswerChunks(const Bytes& stream, bool asHistoryConnection, Handle&& handle) {
    MessageDecoder decoder;
    if (asHistoryConnection)
        decoder.keepBodiesOf(static_cast<std::int16_t>(MessageID::historyFilesResponse));
    std::size_t frames = 0;
    for (std::size_t offset = 0; offset < stream.size(); offset += kAnswerChunk) {
        const std::size_t size = std::min(kAnswerChunk, stream.size() - offset);
        auto result = decoder.decode(stream.data() + offset, size);
        frames += result.messages.size();
        for (const auto& message : result.messages)
            handle(*message);
    }
    return frames;
}

void BM_DecodeOnly(benchmark::State& state) {
    const Bytes stream = answerStream();
    for (auto _ : state) {
        const auto frames = decodeAnswerChunks(
            stream, false, [](const Message& message) { benchmark::DoNotOptimize(&message); });
        if (frames != static_cast<std::size_t>(kAnswerFrames))
            state.SkipWithError("lost frames");
    }
}
BENCHMARK(BM_DecodeOnly)->Name("HistoryAnswer/decodeOnly")->Unit(benchmark::kMillisecond);

// For reading the figures: the cut of the same frames by a history
// connection's decoder alone (bodies kept, nothing read from them).
void BM_KeptDecodeOnly(benchmark::State& state) {
    const Bytes stream = answerStream();
    for (auto _ : state) {
        const auto frames = decodeAnswerChunks(
            stream, true, [](const Message& message) { benchmark::DoNotOptimize(&message); });
        if (frames != static_cast<std::size_t>(kAnswerFrames))
            state.SkipWithError("lost frames");
    }
}
BENCHMARK(BM_KeptDecodeOnly)->Name("HistoryAnswer/keptDecodeOnly")->Unit(benchmark::kMillisecond);

void BM_ParseToBars(benchmark::State& state) {
    const Bytes stream = answerStream();
    for (auto _ : state) {
        // Not reserved: a node does not know how many bars an answer brings.
        BarRecords bars(1, QuoteBarType::trade);
        std::optional<std::uint16_t> subID;
        std::int64_t subIDDate = -1;
        decodeAnswerChunks(stream, true, [&](const Message& message) {
            HistoryLoaderNode::appendBarsOfAnswer(message, 1, QuoteBarType::trade, bars, subID, subIDDate);
        });
        if (bars.size() != static_cast<std::size_t>(kAnswerFrames * kRecordsPerFrame))
            state.SkipWithError("lost bars");
        benchmark::DoNotOptimize(bars.bytes().data());
    }
}
BENCHMARK(BM_ParseToBars)->Name("HistoryAnswer/parseToBars")->Unit(benchmark::kMillisecond);

const std::vector<quantelo::bench::RatioPair> kHistoryRatios = {
    {"DiskCache/saveMergeRead", "DiskCache/plainFiles"},
    {"HistoryAnswer/parseToBars", "HistoryAnswer/decodeOnly"},
};

} // namespace
} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kHistoryRatios)

// Splitting a 50 MB error log into upload records: LogBox::splitLogRecords
// against a hand-written scanner that finds the same time stamps and writes the
// same JSON texts (without masking). Reports MB/s and the peak heap the call
// holds over the file's size.

#include "BenchRatios.h"

#include "services/LogBox.h"

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

// ---- heap accounting: bytes held now and the peak since the last reset

namespace {

// Sizes are malloc_usable_size figures, which may exceed what was asked for. The counters are
// atomic because any thread may allocate, and constant-initialised, so allocations made by static
// constructors count too.
std::atomic<std::size_t> g_heldBytes{0};
std::atomic<std::size_t> g_peakBytes{0};

void noteAllocation(void* pointer) {
    if (pointer == nullptr) {
        return;
    }
    // fetch_add returns the total before this block, so its size is added again: 1000 held plus a
    // 24-byte block gives 1024.
    const std::size_t held = g_heldBytes.fetch_add(malloc_usable_size(pointer)) + malloc_usable_size(pointer);
    std::size_t peak = g_peakBytes.load();
    // A failed exchange reloads peak, so the loop ends once this thread has stored its total or
    // another has stored one at least as high.
    while (held > peak && !g_peakBytes.compare_exchange_weak(peak, held)) {
    }
}

void noteRelease(void* pointer) {
    if (pointer != nullptr) {
        g_heldBytes.fetch_sub(malloc_usable_size(pointer));
    }
}

} // namespace

// GCC 12 takes the std::free below for the release of what its own
// operator new gave, not of this replacement's std::malloc.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    // malloc may answer null for zero bytes, which would be taken for a failure here, while
    // operator new owes its caller a non-null pointer.
    void* pointer = std::malloc(size == 0 ? 1 : size);
    if (pointer == nullptr) {
        throw std::bad_alloc();
    }
    noteAllocation(pointer);
    return pointer;
}
void* operator new[](std::size_t size) { return ::operator new(size); }
// std::stable_sort's buffer comes from the nothrow form and goes back through
// the plain delete: both must be this replacement's.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    void* pointer = std::malloc(size == 0 ? 1 : size);
    if (pointer != nullptr) {
        noteAllocation(pointer);
    }
    return pointer;
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return ::operator new(size, tag);
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept { ::operator delete(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { ::operator delete(pointer); }
void operator delete(void* pointer) noexcept {
    // Must come before the free, since the size can only be read from a live block. The other
    // delete forms end here, so each block is subtracted once.
    noteRelease(pointer);
    std::free(pointer);
}
void operator delete[](void* pointer) noexcept { ::operator delete(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { ::operator delete(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { ::operator delete(pointer); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

// A log as the platform's logging call writes it: one stamped line per
// entry, every twentieth entry with a second, indented line.
const std::string& errorLog() {
    // Built on the first call, which measure makes before its loop. That keeps the construction
    // out of the timing and the text's own memory out of the peak.
    static const std::string log = [] {
        std::string text;
        const std::size_t target = 50u * 1024u * 1024u;
        // The loop tests the size before each entry, so the last may overshoot: a 45-byte stamp,
        // up to 139 letters, 16 bytes of tail and a 35-byte second line make 235, within the spare
        // 256.
        text.reserve(target + 256);
        text += "Quantelo starting\n";
        unsigned seed = 12345;
        for (std::size_t i = 0; text.size() < target; ++i) {
            seed = seed * 1103515245u + 12345u;
            char stamp[64];
            // One second per entry, so entry 3661 reads 01:01:01. The clock wraps after 86,400
            // entries, so stamps don't ascend over the whole log.
            std::snprintf(stamp, sizeof stamp, "2026-12-17 %02zu:%02zu:%02zu.%03u Quantelo[4242:%u] ",
                          (i / 3600) % 24, (i / 60) % 60, i % 60, seed % 1000, 10000 + seed % 50);
            text += stamp;
            text.append(20 + seed % 120, static_cast<char>('a' + seed % 26));
            text += " \"detail\" value\n";
            if (i % 20 == 0) {
                text += "\tat frame 1 (QLConnection.cpp:211)\n";
            }
        }
        return text;
    }();
    return log;
}

// ---- the anchor: the same stamps found byte by byte, the JSON written by hand

bool anchorDigit(char c) { return c >= '0' && c <= '9'; }

// Reads 19 bytes, which the caller must guarantee. Only the shape counts: 99:99:99 passes as a
// time, and the fraction after the seconds isn't looked at.
bool anchorStampAt(const char* p) {
    return anchorDigit(p[0]) && anchorDigit(p[1]) && anchorDigit(p[2]) && anchorDigit(p[3]) && p[4] == '-' &&
           anchorDigit(p[5]) && anchorDigit(p[6]) && p[7] == '-' && anchorDigit(p[8]) && anchorDigit(p[9]) &&
           (p[10] == ' ' || p[10] == '\t' || p[10] == '\n' || p[10] == '\r' || p[10] == '\f' ||
            p[10] == '\v') &&
           anchorDigit(p[11]) && anchorDigit(p[12]) && p[13] == ':' && anchorDigit(p[14]) &&
           anchorDigit(p[15]) && p[16] == ':' && anchorDigit(p[17]) && anchorDigit(p[18]);
}

std::vector<std::size_t> anchorStamps(std::string_view text) {
    std::vector<std::size_t> stamps;
    if (text.size() < 19) {
        return stamps;
    }
    for (std::size_t i = 0; i + 19 <= text.size();) {
        if (anchorStampAt(text.data() + i)) {
            stamps.push_back(i);
            i += 19;
        } else {
            ++i;
        }
    }
    return stamps;
}

void anchorEscape(std::string& out, std::string_view text) {
    static const char* const hex = "0123456789abcdef";
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            // char may be signed. Without the cast, bytes from 0x80 up would compare as negative
            // and be escaped, breaking UTF-8 sequences.
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += hex[(c >> 4) & 0xF];
                out += hex[c & 0xF];
            } else {
                out += c;
            }
        }
    }
}

std::vector<std::string> anchorRecords(std::string_view text, const std::string& version) {
    std::vector<std::string> records;
    const auto stamps = anchorStamps(text);
    records.reserve(stamps.size());
    for (std::size_t k = 0; k < stamps.size(); ++k) {
        // A record runs to the next stamp or the end of the text, taking unstamped lines along.
        // Text before the first stamp, such as errorLog's opening 18 bytes, goes into no record.
        const std::size_t end = k + 1 < stamps.size() ? stamps[k + 1] : text.size();
        std::string json;
        // The fixed JSON parts take 49 bytes and the version 1.0 another 3, leaving 12 for
        // escapes. An errorLog entry needs 3, or 5 with its second line, so the string doesn't
        // regrow.
        json.reserve(end - stamps[k] + 64);
        json += "{\"version\":\"";
        anchorEscape(json, version);
        json += "\",\"code\":\"\",\"header\":\"\",\"msgBody\":\"";
        anchorEscape(json, text.substr(stamps[k], end - stamps[k]));
        json += "\"}";
        records.push_back(std::move(json));
    }
    return records;
}

template <typename Split>
void measure(benchmark::State& state, Split split) {
    const std::string& log = errorLog();
    std::size_t peak = 0;
    std::size_t records = 0;
    for (auto _ : state) {
        // Lowers the peak to what is held now. Otherwise a higher peak left by earlier work would
        // be charged to this call.
        g_peakBytes.store(g_heldBytes.load());
        const std::size_t before = g_heldBytes.load();
        auto result = split(log, std::string("1.0"));
        // Read while result is alive, so it covers the finished records as well as temporary
        // memory. The last pass's figure is reported.
        peak = g_peakBytes.load() - before;
        records = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.size()));
    state.counters["records"] = static_cast<double>(records);
    state.counters["peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
    state.counters["peak_x_file"] = static_cast<double>(peak) / static_cast<double>(log.size());
}

void BM_SplitLogRecords(benchmark::State& state) {
    measure(state, [](std::string_view text, const std::string& version) {
        return quantelo::LogBox::splitLogRecords(text, version);
    });
}
BENCHMARK(BM_SplitLogRecords)->Unit(benchmark::kMillisecond);

void BM_HandWrittenScanner(benchmark::State& state) {
    measure(state,
            [](std::string_view text, const std::string& version) { return anchorRecords(text, version); });
}
BENCHMARK(BM_HandWrittenScanner)->Unit(benchmark::kMillisecond);

const std::vector<quantelo::bench::RatioPair> kLogRecordsRatios = {
    {"BM_SplitLogRecords", "BM_HandWrittenScanner"},
};

} // namespace

QUANTELO_BENCH_MAIN_WITH_RATIOS(kLogRecordsRatios)

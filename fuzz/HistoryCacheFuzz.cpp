// libFuzzer target of the history cache's files: the input's first byte picks
// the series' kind (bars, trade ticks, quote ticks), the bytes up to the next
// zero byte are the series' index ("<series>.map") and the rest the data file
// its seeds name "d". The cache is opened on them and every interval it claims
// is read whole and in part: a damaged index or data file resets the series,
// and what is read never holds more records than the index names.
#include "ScratchFolder.h"
#include "history/cache/FileSavingWrapper.h"
#include "history/cache/HistoryFilesSavingMaster.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path& folder() {
    static const quantelo::fuzz::ScratchFolder scratch("history");
    return scratch.path();
}

void writeFile(const fs::path& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quantelo;
    if (size < 1) {
        return 0;
    }
    struct Series {
        std::int64_t period;
        QuoteBarType type;
    };
    static constexpr Series kSeries[] = {
        {1, QuoteBarType::trade}, {0, QuoteBarType::trade}, {0, QuoteBarType::bid}};
    const Series series = kSeries[data[0] % 3];
    ++data;
    --size;
    const auto* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t indexSize = zero != nullptr ? static_cast<size_t>(zero - data) : size;

    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder(), ignored)) {
        fs::remove_all(entry.path(), ignored);
    }
    const SymbolID symbol{5, 77};
    const std::string name = FileSavingWrapper::makeNamePrefix("Fuzz", series.period, series.type, symbol);
    writeFile(folder() / (name + ".map"), data, indexSize);
    if (zero != nullptr) {
        writeFile(folder() / "d", zero + 1, size - indexSize - 1);
    }

    auto master =
        std::make_shared<HistoryFilesSavingMaster>(folder(), [] { return std::int64_t{1'700'000'000'000}; });
    FileSavingWrapper cache(symbol, series.period, series.type, "Fuzz", master);
    std::int64_t named = 0;
    for (const FileDescription& file : cache.filesMap().files) {
        named += file.countOfQuotes;
    }
    for (const HistoryRequestedInterval& interval : cache.cachedIntervals()) {
        const BarRecords whole = cache.readBars(interval.from, interval.to);
        if (static_cast<std::int64_t>(whole.size()) > named) {
            __builtin_trap();
        }
        const std::int64_t middle = interval.from + (interval.to - interval.from) / 2;
        (void)cache.readBars(middle, interval.to);
    }
    return 0;
}

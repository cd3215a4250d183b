/*
 * Refreshes the per-bar columns by reading only what may have changed. For each wanted column,
 * renew takes the first bar to read from prepare, fills the columns together block by block, then
 * has settle record the revision and tick rule they were read under. The fill writes through raw
 * pointers, so prepare must have sized the vectors before it.
 */
#include "history/series/BarColumns.h"

#include <algorithm>

namespace quantelo {

template <typename T>
std::size_t BarColumns::Column<T>::prepare(const BaseIntervalHolder& bars) {
    const auto n = static_cast<std::size_t>(bars.count());
    // Revision 0 marks a column never read, so its first use starts at bar 0. A series now shorter
    // than the settled part also forces a full read.
    const bool kept =
        revision != 0 && revision == bars.revision() && tickHolder == (bars.period == 0) && settled <= n;
    if (!kept)
        values.clear();
    // With 5 bars read before, settled is 4; at 7 bars the column grows to 7 and reading resumes
    // at index 4.
    values.resize(n);
    return kept ? settled : 0;
}

template <typename T>
void BarColumns::Column<T>::settle(const BaseIntervalHolder& bars) {
    const auto n = static_cast<std::size_t>(bars.count());
    revision = bars.revision();
    tickHolder = bars.period == 0;
    // The last bar may still grow: it is read again next time.
    settled = n == 0 ? 0 : n - 1;
}

void BarColumns::renew(const BaseIntervalHolder& bars, std::span<const EPriceType> types, bool volumes,
                       bool times) {
    const auto n = static_cast<std::size_t>(bars.count());
    // Each asked column once, with the first bar it reads.
    struct Asked {
        EPriceType type;
        std::size_t from;
    };
    std::array<Asked, allPriceTypes.size()> asked{};
    std::size_t askedCount = 0;
    std::size_t first = n;
    for (const EPriceType type : types) {
        const bool already =
            std::any_of(asked.begin(), asked.begin() + static_cast<std::ptrdiff_t>(askedCount),
                        [type](const Asked& a) { return a.type == type; });
        if (already)
            continue;
        const std::size_t from = prices_[slot(type)].prepare(bars);
        asked[askedCount++] = {type, from};
        first = std::min(first, from);
    }
    // Starting at n keeps an unasked column out of every block, as its start is never below the
    // block's end.
    const std::size_t volumesFrom = volumes ? volumes_.prepare(bars) : n;
    const std::size_t timesFrom = times ? times_.prepare(bars) : n;
    first = std::min({first, volumesFrom, timesFrom});

    const BaseIntervalHolder::BarPtr* array = bars.array().data();
    // A block's bars stay in the second-level cache between its reads.
    constexpr std::size_t kBlock = 1024;
    // With first = 1000 and n = 3000 the blocks are 1000 to 2024 and 2024 to 3000; a column
    // starting at 2999 is read only in the second.
    for (std::size_t at = first; at < n; at += kBlock) {
        const std::size_t to = std::min(n, at + kBlock);
        for (std::size_t k = 0; k < askedCount; ++k) {
            const std::size_t from = std::max(at, asked[k].from);
            if (from < to)
                bars.readPrices(from, to, asked[k].type, prices_[slot(asked[k].type)].values.data() + from);
        }
        if (volumesFrom < to) {
            double* v = volumes_.values.data();
            for (std::size_t i = std::max(at, volumesFrom); i < to; ++i)
                v[i] = array[i]->volume;
        }
        if (timesFrom < to) {
            std::int64_t* t = times_.values.data();
            for (std::size_t i = std::max(at, timesFrom); i < to; ++i)
                t[i] = array[i]->leftTimeTicks;
        }
    }
    for (std::size_t k = 0; k < askedCount; ++k)
        prices_[slot(asked[k].type)].settle(bars);
    if (volumes)
        volumes_.settle(bars);
    if (times)
        times_.settle(bars);
}

} // namespace quantelo

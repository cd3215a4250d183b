#pragma once

#include "history/bars/BaseIntervalHolder.h"
#include "history/bars/EPriceType.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quantelo {

// Prices of a series' bars as plain columns, one value a bar, read once for
// every calculator of the series: a calculator made for a series whose
// columns are read already (another indicator on the same chart, or one put
// in the place of an old one) reads again only the bars that may have
// changed since (the last one read and those appended), while the holder's
// revision and tick rule are the ones a column was read under. Columns are
// read on demand; one not asked for is neither read nor kept current.
//
// Threads: on the series' queue only, like the bars it reads. Spans handed
// out stay valid within the task that asked for them.
class BarColumns {
public:
    // Brings the columns of `types` (and the volumes, and the bars' left
    // times, when asked) to the bars as they stand: a block of bars at a
    // time, every column of a block read while its bars are still in the
    // cache.
    void renew(const BaseIntervalHolder& bars, std::span<const EPriceType> types, bool volumes, bool times);

    // As renewed last: one price of every bar as BaseIntervalHolder::price
    // reads it, the volumes, the left times.
    std::span<const double> prices(EPriceType type) const { return prices_[slot(type)].values; }
    std::span<const double> volumes() const { return volumes_.values; }
    std::span<const std::int64_t> times() const { return times_.values; }

private:
    template <typename T>
    struct Column {
        std::vector<T> values;
        // The holder revision the values were read under; 0 names none.
        std::uint64_t revision = 0;
        bool tickHolder = false;
        // The bars read that cannot have changed under the same revision.
        std::size_t settled = 0;

        // The first bar to read for the bars as they stand; the column made
        // their length (emptied first when none of it holds).
        std::size_t prepare(const BaseIntervalHolder& bars);
        void settle(const BaseIntervalHolder& bars);
    };
    static std::size_t slot(EPriceType type) { return static_cast<std::size_t>(type); }

    std::array<Column<double>, allPriceTypes.size()> prices_;
    Column<double> volumes_;
    Column<std::int64_t> times_;
};

} // namespace quantelo

#pragma once

#include "history/bars/BarRecords.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace quantelo {

// The bars of one history load, handed from the loader to its series whole:
// the records of the requested price side and, when bid and ask were both
// asked for, of the ask side, with one row per bar time naming the record of
// each side present. A bar is read out of its record when the series takes it.
class LoadedHistory {
public:
    // Record indexes of one row; -1 where the side has no bar.
    struct Row {
        std::int32_t info = -1;
        std::int32_t askInfo = -1;
    };

    LoadedHistory() = default;
    LoadedHistory(BarRecords info, BarRecords askInfo, std::vector<Row> rows);
    // The bars of one side, one row each: in the ask slot with `intoAsk`.
    static LoadedHistory oneSide(BarRecords bars, bool intoAsk);

    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    const Row& row(std::size_t index) const { return rows_[index]; }
    const BarRecords& infoRecords() const { return info_; }
    const BarRecords& askRecords() const { return askInfo_; }

    // The bar of each slot of a row, when it has one.
    std::optional<BaseInterval> info(std::size_t index) const { return barOf(info_, rows_[index].info); }
    std::optional<BaseInterval> askInfo(std::size_t index) const {
        return barOf(askInfo_, rows_[index].askInfo);
    }

private:
    static std::optional<BaseInterval> barOf(const BarRecords& records, std::int32_t index) {
        if (index < 0)
            return std::nullopt;
        return records.bar(static_cast<std::size_t>(index));
    }

    BarRecords info_;
    BarRecords askInfo_;
    std::vector<Row> rows_;
};

} // namespace quantelo

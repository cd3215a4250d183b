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
    // Every row names records the sides hold (checked in debug builds).
    LoadedHistory(BarRecords info, BarRecords askInfo, std::vector<Row> rows);
    // The bars of one side, one row each: in the ask slot with `intoAsk`.
    static LoadedHistory oneSide(BarRecords bars, bool intoAsk);

    std::size_t size() const {
        switch (layout_) {
        case Layout::rows: return rows_.size();
        case Layout::infoOnly: return info_.size();
        case Layout::askOnly: return askInfo_.size();
        }
        return 0;
    }
    bool empty() const { return size() == 0; }

    // The bar of each slot of a row, when it has one.
    std::optional<BaseInterval> info(std::size_t index) const {
        switch (layout_) {
        case Layout::rows: return barOf(info_, rows_[index].info);
        case Layout::infoOnly: return info_.bar(index);
        case Layout::askOnly: return std::nullopt;
        }
        return std::nullopt;
    }
    // The ask-side volume of the row's requested-side record (of a quote tick
    // its own, of any other record its volume); none without that record.
    std::optional<double> infoAskVolume(std::size_t index) const {
        switch (layout_) {
        case Layout::rows:
            if (rows_[index].info < 0)
                return std::nullopt;
            return info_.askVolume(static_cast<std::size_t>(rows_[index].info));
        case Layout::infoOnly: return info_.askVolume(index);
        case Layout::askOnly: return std::nullopt;
        }
        return std::nullopt;
    }
    std::optional<BaseInterval> askInfo(std::size_t index) const {
        switch (layout_) {
        case Layout::rows: return barOf(askInfo_, rows_[index].askInfo);
        case Layout::infoOnly: return std::nullopt;
        case Layout::askOnly: return askInfo_.bar(index);
        }
        return std::nullopt;
    }

private:
    // How a row's records are found: through `rows_`, or, for a load of one
    // side, the row's own index in that side's records (no rows are kept).
    enum class Layout : std::uint8_t { rows, infoOnly, askOnly };

    static std::optional<BaseInterval> barOf(const BarRecords& records, std::int32_t index) {
        if (index < 0)
            return std::nullopt;
        return records.bar(static_cast<std::size_t>(index));
    }

    BarRecords info_;
    BarRecords askInfo_;
    std::vector<Row> rows_;
    Layout layout_ = Layout::rows;
};

} // namespace quantelo

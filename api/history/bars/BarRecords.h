#pragma once

#include "history/bars/BaseInterval.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace quantelo {

// History bars of one series kept as the fixed-size little-endian records of
// the History data files, one after another in one block of memory: a bar
// record (64 bytes) for periods above 0, a trade tick record (64 bytes) for
// trade ticks and a quote tick record (40 bytes) for bid and ask ticks. The
// disk cache reads and writes the block as it stands; a bar is read out of
// its record only where a caller needs one.
//
// Bar record: open, high, low, close, left time, volume, ticks, session
// period. Trade tick record: price, volume, left time, open interest, buyer,
// seller, trade operation, session period. Quote tick record: bid (open), ask
// (close), left time, volume, session period. Every field takes 8 bytes.
//
// A quote tick's ask-side volume has no field in its record: it is kept
// beside the records, in memory only (0 for records read from a file).
class BarRecords {
public:
    enum class Kind { bar, tradeTick, quoteTick };

    // Empty records of minute bars.
    BarRecords() : BarRecords(1, QuoteBarType::trade) {}
    // Empty records of the series' kind: bars for periods above 0, else
    // ticks of the price kind.
    BarRecords(std::int64_t period, QuoteBarType barType);
    BarRecords(const BarRecords& other);
    BarRecords& operator=(const BarRecords& other);
    BarRecords(BarRecords&& other) noexcept;
    BarRecords& operator=(BarRecords&& other) noexcept;
    ~BarRecords() = default;

    // Empty records of the same kind and period.
    BarRecords emptyLike() const;

    static Kind kindOf(std::int64_t period, QuoteBarType barType) {
        return period > 0 ? Kind::bar : barType == QuoteBarType::trade ? Kind::tradeTick : Kind::quoteTick;
    }
    static std::size_t recordSize(Kind kind) { return kind == Kind::quoteTick ? 40 : 64; }

    Kind kind() const { return kind_; }
    std::size_t recordSize() const { return recordSize(kind_); }
    std::size_t size() const { return bytes_ / recordSize(); }
    bool empty() const { return bytes_ == 0; }

    // The records as they are stored.
    std::string_view bytes() const { return {data_.get(), bytes_}; }
    // `count` records from `first`.
    std::string_view bytes(std::size_t first, std::size_t count) const {
        return {data_.get() + first * recordSize(), count * recordSize()};
    }

    void reserve(std::size_t records);
    // Room for `count` more records at the end, to be written by the caller
    // (whole records only).
    char* extend(std::size_t count);
    // Keeps the records [first, first + count).
    void keep(std::size_t first, std::size_t count);

    // Appends the record of a bar; what the record has no field for is lost
    // (a quote tick keeps the bar's askVolume beside it).
    void append(const BaseInterval& bar);
    // The same with the ask-side volume of a quote tick given apart.
    void append(const BaseInterval& bar, double askVolume);
    // Appends `count` records of `other` (which may be these records), from
    // `first`. Records of another kind are refused (std::invalid_argument):
    // their sizes and fields differ.
    void append(const BarRecords& other, std::size_t first, std::size_t count);
    void append(const BarRecords& other) { append(other, 0, other.size()); }

    std::int64_t leftTime(std::size_t index) const;
    // The ask-side volume of a quote tick; the volume of any other record.
    double askVolume(std::size_t index) const;
    // The bar of a record. Its range is [left, left + the period's length);
    // a tick holds one quote or trade. A session period, trade operation or
    // party id no bar can have (a damaged file) reads as the main session,
    // no operation and no party.
    BaseInterval bar(std::size_t index) const;
    // The first record whose left time is `time` or later (records in time order).
    std::size_t indexAfter(std::int64_t time) const;

private:
    void grow(std::size_t bytes);

    std::int64_t length_;
    Kind kind_;
    // Memory of malloc, so that growing a large block can move its pages
    // instead of copying them.
    struct FreeRecords {
        void operator()(char* data) const noexcept;
    };
    std::unique_ptr<char, FreeRecords> data_;
    std::size_t bytes_ = 0;
    std::size_t capacity_ = 0;
    // One per record of quote ticks; empty for the other kinds.
    std::vector<double> askVolumes_;
};

} // namespace quantelo

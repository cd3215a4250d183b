#pragma once

#include "history/bars/BaseInterval.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

// The fixed-size little-endian records of the history data files: a bar
// record (64 bytes) for periods above 0, a trade tick record (64 bytes) for
// trade ticks and a quote tick record (40 bytes) for bid and ask ticks.
class BarRecordCoding {
public:
    enum class Kind { bar, tradeTick, quoteTick };

    BarRecordCoding(std::int64_t period, QuoteBarType barType);

    Kind kind() const { return kind_; }
    std::size_t recordSize() const { return kind_ == Kind::quoteTick ? 40 : 64; }
    static std::size_t recordSize(std::int64_t period, QuoteBarType barType) {
        return BarRecordCoding(period, barType).recordSize();
    }

    // Appends the records of `bars` to `out`, in list order.
    void encode(std::span<const std::shared_ptr<BaseInterval>> bars, std::string& out) const;
    // Writes the records of `bars` at `out`, which holds room for them, in list
    // order; answers the bytes written.
    std::size_t encode(std::span<const std::shared_ptr<BaseInterval>> bars, char* out) const;
    // The bars of whole records; nothing when `bytes` is not a whole number of records.
    std::optional<std::vector<std::shared_ptr<BaseInterval>>> decode(std::string_view bytes) const;
    // Appends the bars of whole records to `bars`; false (nothing appended)
    // when `bytes` is not a whole number of records.
    bool decodeAppending(std::string_view bytes, std::vector<std::shared_ptr<BaseInterval>>& bars) const;

private:
    std::int64_t period_;
    Kind kind_;
};

} // namespace quantelo

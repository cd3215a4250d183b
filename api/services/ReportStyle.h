#pragma once

#include <cstdint>
#include <optional>

namespace quantelo {

// Which dates a report takes.
enum class ReportStyle : std::int32_t {
    // No dates.
    noDate = 0,
    // A from and a to date.
    dateFromTo = 1,
};

// The style of a raw value; none for a value that names no style.
constexpr std::optional<ReportStyle> reportStyleFromRaw(std::int64_t raw) {
    switch (raw) {
    case 0: return ReportStyle::noDate;
    case 1: return ReportStyle::dateFromTo;
    default: return std::nullopt;
    }
}

} // namespace quantelo

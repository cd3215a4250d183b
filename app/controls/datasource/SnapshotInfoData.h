#pragma once

#include <array>
#include <cstdint>

namespace quantelo {

// The values of a market snapshot, in their display order.
enum class SnapshotInfoData : std::uint8_t {
    lastPrice,
    bidPrice,
    askPrice,
    lastSize,
    bidSize,
    askSize,
    change,
    changePercent,
    high,
    low,
    volume,
};

// Every case in declaration order.
inline constexpr std::array<SnapshotInfoData, 11> kSnapshotInfoData = {
    SnapshotInfoData::lastPrice, SnapshotInfoData::bidPrice,      SnapshotInfoData::askPrice,
    SnapshotInfoData::lastSize,  SnapshotInfoData::bidSize,       SnapshotInfoData::askSize,
    SnapshotInfoData::change,    SnapshotInfoData::changePercent, SnapshotInfoData::high,
    SnapshotInfoData::low,       SnapshotInfoData::volume,
};

} // namespace quantelo

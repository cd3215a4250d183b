#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace quantelo {

// The volume profile of a bar or any span of trades: buy, sell and total
// counts and volumes, trade counts by price and, one level down, a full
// profile per price. Records add up; a copy (and every added level) is deep,
// so a sum never shares a level with its sources.
class VolumeInfo {
public:
    using Levels = std::map<double, std::shared_ptr<VolumeInfo>>;
    using Counts = std::map<double, std::int64_t>;

    VolumeInfo() = default;
    // A new record with `other` added; none gives an empty record.
    explicit VolumeInfo(const VolumeInfo* other) { add(other); }
    VolumeInfo(const VolumeInfo& other) { add(&other); }
    VolumeInfo& operator=(const VolumeInfo& other);
    VolumeInfo(VolumeInfo&&) noexcept = default;
    VolumeInfo& operator=(VolumeInfo&&) noexcept = default;
    ~VolumeInfo() = default;

    std::optional<Levels> levels;
    double openInterest = 0;
    std::int64_t buysCount = 0;
    std::int64_t sellsCount = 0;
    std::int64_t totalCount = 0;
    double buysVolume = 0;
    double sellsVolume = 0;
    double totalVolume = 0;
    Counts buyVolumes;
    Counts sellVolumes;
    Counts totalVolumes;
    double maxTickVolume = 0;

    // Adds another record into this one; nothing for none. Counts that would
    // pass the 64-bit range stay at its end.
    void add(const VolumeInfo* other);

    double delta() const { return buysVolume - sellsVolume; }
    double buyPercent() const;
    double sellPercent() const;
    double deltaPercent() const;
    double averageTradeSize() const;
    double averageBuySize() const;
    double averageSellSize() const;

    // The share of trades at prices strictly above `price`, in percent.
    double tradesAbovePercent(double price) const;
    double buysAbovePercent(double price) const;
    double sellsAbovePercent(double price) const;

    // other's total volume as a percentage of this record's.
    double volumePercent(const VolumeInfo& other) const;
};

} // namespace quantelo

/*
 * Sums volume records and derives percentages and averages from the sums. Copying is built on add,
 * which calls itself for the levels, so copies and sums follow the same rules. The ratios answer 0
 * for a zero divisor, so an empty record can be queried.
 */
#include "instruments/VolumeInfo.h"

#include <algorithm>
#include <limits>

namespace quantelo {

namespace {

// A sum can overflow only when both numbers have the same sign, so the sign of b alone tells which
// end was passed.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

void addCounts(VolumeInfo::Counts& into, const VolumeInfo::Counts& from) {
    for (const auto& [price, count] : from) {
        // A price not held yet starts at 0.
        std::int64_t& held = into[price];
        held = saturatingAdd(held, count);
    }
}

// Buys of 30 and sells of 10 in a total of 40 give a delta of 20 * 100 / 40 = 50 percent.
double share(double part, double whole) { return whole == 0 ? 0 : part * 100 / whole; }

double above(const VolumeInfo::Counts& counts, double price, std::int64_t whole) {
    if (whole == 0)
        return 0;
    double sum = 0;
    // upper_bound skips the price itself. With counts of 3 at 100, 5 at 101 and 2 at 102 and a
    // whole of 10, the share above 100 is 70 percent.
    for (auto it = counts.upper_bound(price); it != counts.end(); ++it)
        sum += static_cast<double>(it->second);
    return sum * 100 / static_cast<double>(whole);
}

} // namespace

VolumeInfo& VolumeInfo::operator=(const VolumeInfo& other) {
    if (this != &other) {
        // The full copy comes before the old content is released, so other may be a level inside
        // this record.
        VolumeInfo copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void VolumeInfo::add(const VolumeInfo* other) {
    // Adding a record to itself also changes nothing.
    if (!other || other == this)
        return;
    buysCount = saturatingAdd(buysCount, other->buysCount);
    sellsCount = saturatingAdd(sellsCount, other->sellsCount);
    totalCount = saturatingAdd(totalCount, other->totalCount);
    buysVolume += other->buysVolume;
    sellsVolume += other->sellsVolume;
    totalVolume += other->totalVolume;
    openInterest += other->openInterest;
    // A peak, not a sum: the larger of the two is kept.
    maxTickVolume = std::max(maxTickVolume, other->maxTickVolume);
    if (other->levels) {
        if (!levels)
            levels.emplace();
        for (const auto& [price, level] : *other->levels) {
            if (!level)
                continue;
            // Inserts a null level for a new price, filled below with a deep copy.
            auto& held = (*levels)[price];
            if (held)
                held->add(level.get());
            else
                held = std::make_shared<VolumeInfo>(level.get());
        }
    }
    addCounts(buyVolumes, other->buyVolumes);
    addCounts(sellVolumes, other->sellVolumes);
    addCounts(totalVolumes, other->totalVolumes);
}

double VolumeInfo::buyPercent() const { return share(buysVolume, totalVolume); }
double VolumeInfo::sellPercent() const { return share(sellsVolume, totalVolume); }
double VolumeInfo::deltaPercent() const { return share(buysVolume - sellsVolume, totalVolume); }

double VolumeInfo::averageTradeSize() const {
    return totalCount == 0 ? 0 : totalVolume / static_cast<double>(totalCount);
}
double VolumeInfo::averageBuySize() const {
    return buysCount == 0 ? 0 : buysVolume / static_cast<double>(buysCount);
}
double VolumeInfo::averageSellSize() const {
    return sellsCount == 0 ? 0 : sellsVolume / static_cast<double>(sellsCount);
}

double VolumeInfo::tradesAbovePercent(double price) const { return above(totalVolumes, price, totalCount); }
double VolumeInfo::buysAbovePercent(double price) const { return above(buyVolumes, price, buysCount); }
double VolumeInfo::sellsAbovePercent(double price) const { return above(sellVolumes, price, sellsCount); }

double VolumeInfo::volumePercent(const VolumeInfo& other) const {
    return share(other.totalVolume, totalVolume);
}

} // namespace quantelo

/*
 * Values are implicit, running from 0 for delta to 17 for customPair, so inserting or reordering
 * an enumerator changes the numbers of those after it.
 */
#pragma once

namespace quantelo {

// What the chart's volume bars show.
enum class VolumeMode {
    delta,
    deltaPercent,
    totalVolume,
    buyVolume,
    sellVolume,
    averageTotalSize,
    averageBuySize,
    averageSellSize,
    customTotalVolumePercent,
    customBuyVolumePercent,
    customSellVolumePercent,
    trades,
    openInterest,
    buyVolumePercent,
    sellVolumePercent,
    maxTickVolume,
    levelVolumePercent,
    customPair,
};

} // namespace quantelo

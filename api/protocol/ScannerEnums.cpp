#include "protocol/ScannerEnums.h"

#include "protocol/EnumTable.h"

namespace quantelo {

namespace {

constexpr EnumCase<AlgorithmType> kAlgorithmTypeCases[] = {
    {AlgorithmType::none, "none"},
    {AlgorithmType::highLow, "highLow"},
    {AlgorithmType::gainersLosers, "gainersLosers"},
    {AlgorithmType::marketConsensus, "marketConsensus"},
    {AlgorithmType::topVolume, "topVolume"},
    {AlgorithmType::historicalGainersLosers, "historicalGainersLosers"},
    {AlgorithmType::mostTraded, "mostTraded"},
    {AlgorithmType::heatmap, "heatmap"},
};

constexpr EnumCase<AlgorithmStatus> kAlgorithmStatusCases[] = {
    {AlgorithmStatus::running, "running"},
    {AlgorithmStatus::stopped, "stopped"},
    {AlgorithmStatus::inactive, "inactive"},
};

constexpr EnumCase<AlgorithmContainerType> kAlgorithmContainerTypeCases[] = {
    {AlgorithmContainerType::none, "none"},
    {AlgorithmContainerType::country, "country"},
    {AlgorithmContainerType::custom, "custom"},
};

constexpr EnumCase<AlgorithmTimeRangeType> kAlgorithmTimeRangeTypeCases[] = {
    {AlgorithmTimeRangeType::none, "none"},
    {AlgorithmTimeRangeType::day, "day"},
    {AlgorithmTimeRangeType::week, "week"},
    {AlgorithmTimeRangeType::month, "month"},
};

} // namespace

QUANTELO_DEFINE_PROTOCOL_ENUM(AlgorithmType, kAlgorithmTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(AlgorithmStatus, kAlgorithmStatusCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(AlgorithmContainerType, kAlgorithmContainerTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(AlgorithmTimeRangeType, kAlgorithmTimeRangeTypeCases)

} // namespace quantelo
